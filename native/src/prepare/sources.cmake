target_sources(pellorin_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/normalize_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sanitizer_output.cpp
  ${CMAKE_CURRENT_LIST_DIR}/span_copy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/strip_headers_footers.cpp
)
