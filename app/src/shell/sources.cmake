# The window shell: entry, the crash zone's hooks, route table, window root; it wires the
# screens together (the one place that may include several features).
target_sources(pellorin_ui PRIVATE
  ${PROJECT_SOURCE_DIR}/app/include/pellorin/app/run_app.h
  ${PROJECT_SOURCE_DIR}/app/assets/assets.qrc
  ${CMAKE_CURRENT_LIST_DIR}/application.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_app.cpp
  ${PROJECT_SOURCE_DIR}/app/include/pellorin/app/first_frame_exit.h
  ${CMAKE_CURRENT_LIST_DIR}/first_frame_exit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/first_paint.h
  ${CMAKE_CURRENT_LIST_DIR}/first_paint.cpp
  ${PROJECT_SOURCE_DIR}/app/include/pellorin/app/bench_open.h
  ${CMAKE_CURRENT_LIST_DIR}/bench_open.cpp
  ${CMAKE_CURRENT_LIST_DIR}/startup_hooks.h
  ${CMAKE_CURRENT_LIST_DIR}/startup_hooks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/desktop_window_service.h
  ${CMAKE_CURRENT_LIST_DIR}/desktop_window_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/desktop_menu_shell.h
  ${CMAKE_CURRENT_LIST_DIR}/desktop_menu_shell.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app_router.h
  ${CMAKE_CURRENT_LIST_DIR}/app_router.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pellorin_app.h
  ${CMAKE_CURRENT_LIST_DIR}/pellorin_app.cpp
  ${CMAKE_CURRENT_LIST_DIR}/default_inspector_host.h
  ${CMAKE_CURRENT_LIST_DIR}/default_inspector_host.cpp
  ${CMAKE_CURRENT_LIST_DIR}/home_gate.h
  ${CMAKE_CURRENT_LIST_DIR}/home_gate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/boot_placeholder.h
  ${CMAKE_CURRENT_LIST_DIR}/boot_placeholder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_theme.h
  ${CMAKE_CURRENT_LIST_DIR}/window_theme.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_title.h
  ${CMAKE_CURRENT_LIST_DIR}/window_title.cpp
)
