target_sources(pellorin_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ffi_log.cpp
  ${CMAKE_CURRENT_LIST_DIR}/native_bindings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sanitize_request.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sanitize_response_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ffi_bridge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ecma_regex.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stub_validators.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stub_detectors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stub_pseudonyms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stub_chunker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ffi_stub.cpp
)
