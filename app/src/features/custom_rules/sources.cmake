target_sources(pellorin_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/custom_pii_rules_screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rule_card.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rule_editor_sheet.cpp
)
