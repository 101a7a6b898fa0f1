target_sources(pellorin_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/instant_sanitize_popup_page.h
  ${CMAKE_CURRENT_LIST_DIR}/instant_sanitize_popup_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/instant_popup_window.h
  ${CMAKE_CURRENT_LIST_DIR}/instant_popup_window.cpp
)
