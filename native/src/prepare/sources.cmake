target_sources(pellorin_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/text_preparation.cpp
)
