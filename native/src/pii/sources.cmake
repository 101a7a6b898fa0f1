target_sources(pellorin_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/findings_json.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pii_scan.cpp
)
