# The seams the document screens reach intake, the engine and text
# recognition through, with the providers of the real ones.
target_sources(pellorin_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/document_sanitizer.h
  ${CMAKE_CURRENT_LIST_DIR}/document_sanitizer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/document_seams.h
  ${CMAKE_CURRENT_LIST_DIR}/document_seams.cpp
  ${CMAKE_CURRENT_LIST_DIR}/document_source.h
  ${CMAKE_CURRENT_LIST_DIR}/document_source.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_recognizer.h
  ${CMAKE_CURRENT_LIST_DIR}/text_recognizer.cpp)
