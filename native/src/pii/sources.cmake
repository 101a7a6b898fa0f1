target_sources(pellorin_engine PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/allowlist.cpp
  ${CMAKE_CURRENT_LIST_DIR}/byte_search.cpp
  ${CMAKE_CURRENT_LIST_DIR}/detect_pii.cpp
  ${CMAKE_CURRENT_LIST_DIR}/digit_clusters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/findings_json.cpp
  ${CMAKE_CURRENT_LIST_DIR}/line_break_values.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pii_catalog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pii_scan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/placeholder_protection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pseudonyms.cpp
  ${CMAKE_CURRENT_LIST_DIR}/redaction_scans.cpp
  ${CMAKE_CURRENT_LIST_DIR}/redactor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/region_filter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scan_seams.cpp
  ${CMAKE_CURRENT_LIST_DIR}/start_filter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/validators.cpp
)
