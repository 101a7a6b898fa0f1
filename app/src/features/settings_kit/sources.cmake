# The settings-like pages' screenshot scenes.
target_sources(pellorin_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/settings_screenshot_scenes.cpp
)
