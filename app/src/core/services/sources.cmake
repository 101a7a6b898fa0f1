target_sources(pellorin_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/crash_log_entry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/crash_log_service.h
  ${CMAKE_CURRENT_LIST_DIR}/crash_log_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/document_intake_service.h
  ${CMAKE_CURRENT_LIST_DIR}/document_intake_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/document_export_service.h
  ${CMAKE_CURRENT_LIST_DIR}/document_export_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clipboard_service.h
  ${CMAKE_CURRENT_LIST_DIR}/clipboard_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/deep_link_service.h
  ${CMAKE_CURRENT_LIST_DIR}/deep_link_service.cpp
)
