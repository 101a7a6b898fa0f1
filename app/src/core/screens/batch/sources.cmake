# The batch's queue: its state and notifier.
target_sources(pellorin_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/batch_notifier.h
  ${CMAKE_CURRENT_LIST_DIR}/batch_notifier.cpp
  ${CMAKE_CURRENT_LIST_DIR}/batch_state.h
  ${CMAKE_CURRENT_LIST_DIR}/batch_state.cpp
)
