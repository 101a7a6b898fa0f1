target_sources(pellorin_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/chunk_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/count_tokens.cpp
)
