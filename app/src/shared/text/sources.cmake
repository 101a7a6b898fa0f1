target_sources(pellorin_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/secure_wipe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/valid_utf16.cpp
  ${CMAKE_CURRENT_LIST_DIR}/freed_memory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/inert_text_document.cpp
)
