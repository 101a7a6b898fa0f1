target_sources(pellorin_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/allowlist_row.cpp
  ${CMAKE_CURRENT_LIST_DIR}/allowlist_screen.cpp
)
