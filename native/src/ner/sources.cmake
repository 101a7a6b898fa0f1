target_sources(pellorin_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ner_detect.cpp
)
