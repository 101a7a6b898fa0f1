target_sources(pellorin_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/crash_log_entry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/crash_log_service.h
  ${CMAKE_CURRENT_LIST_DIR}/crash_log_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ocr_log.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ocr_languages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ocr_language_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/ocr_language_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ocr_temp_folder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ocr_vision_channel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ocr_service.cpp
)
