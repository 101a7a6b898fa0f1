target_sources(pellorin_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ecma_regex.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stub_validators.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stub_detectors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stub_line_breaks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stub_pseudonyms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stub_chunker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ffi_stub.cpp
)
