target_sources(pellorin_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/native_bindings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sanitize_request.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sanitize_response_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ffi_bridge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/engine_facts.h
  ${CMAKE_CURRENT_LIST_DIR}/engine_facts.cpp
)
