# The batch: its queue (state, notifier, services) and its screen.
target_sources(pellorin_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/batch_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/batch_services.cpp
  ${CMAKE_CURRENT_LIST_DIR}/batch_notifier.h
  ${CMAKE_CURRENT_LIST_DIR}/batch_notifier.cpp
)
target_sources(pellorin_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/batch_screen.h
  ${CMAKE_CURRENT_LIST_DIR}/batch_screen.cpp
)
target_sources(pellorin_ui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/batch_screenshot_scenes.cpp)
