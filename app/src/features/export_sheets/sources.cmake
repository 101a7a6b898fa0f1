# The export sheets over a result: the privacy audit report and the
# NotebookLM sources.
target_sources(pellorin_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/sheet_parts.h
  ${CMAKE_CURRENT_LIST_DIR}/sheet_parts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audit_report_sheet.h
  ${CMAKE_CURRENT_LIST_DIR}/audit_report_sheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notebooklm_export_sheet.h
  ${CMAKE_CURRENT_LIST_DIR}/notebooklm_export_sheet.cpp
)
