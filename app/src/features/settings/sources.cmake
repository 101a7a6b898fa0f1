target_sources(pellorin_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/settings_rules.h
  ${CMAKE_CURRENT_LIST_DIR}/settings_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/link_services.h
  ${CMAKE_CURRENT_LIST_DIR}/link_services.cpp
)
target_sources(pellorin_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/settings_widgets.h
  ${CMAKE_CURRENT_LIST_DIR}/settings_widgets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings_tiles.h
  ${CMAKE_CURRENT_LIST_DIR}/settings_tiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/feedback_dialog.h
  ${CMAKE_CURRENT_LIST_DIR}/feedback_dialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/licenses_page.h
  ${CMAKE_CURRENT_LIST_DIR}/licenses_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings_screen.h
  ${CMAKE_CURRENT_LIST_DIR}/settings_screen.cpp
)
include(${CMAKE_CURRENT_LIST_DIR}/license_notices.cmake)
