# Pieces the settings pages share: the page frame with its app bar, the
# switch and the snack bar.
target_sources(pellorin_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/settings_page_frame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/toggle_switch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/snack_bar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings_screenshot_scenes.cpp
)
