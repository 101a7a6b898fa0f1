target_sources(pellorin_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/crash_log_entry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/crash_log_service.h
  ${CMAKE_CURRENT_LIST_DIR}/crash_log_service.cpp
)
