target_sources(pellorin_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/theme_mode_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/theme_mode_controller.cpp
)
