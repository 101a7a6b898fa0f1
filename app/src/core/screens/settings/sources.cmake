# The settings screen's logic: the hot-key backend and the feedback message.
target_sources(pellorin_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/desktop_hotkey_backend.h
  ${CMAKE_CURRENT_LIST_DIR}/desktop_hotkey_backend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/feedback_message.h
  ${CMAKE_CURRENT_LIST_DIR}/feedback_message.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hotkey_backend.h
)
