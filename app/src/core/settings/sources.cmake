# What the settings pages decide, without widgets: the pattern-library
# overrides, the custom-rule pattern check and tester, allowlist edits.
target_sources(pellorin_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/pattern_library_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pattern_library_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/custom_rule_pattern.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pattern_error_words.cpp
  ${CMAKE_CURRENT_LIST_DIR}/allowlist_entries.cpp
)
