# The PDF reader: PDFium loading, reading order, Hebrew repair. Listed in a
# variable too, so the fuzz target can build them on their own.
set(PELLORIN_PDF_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/pdf_extract.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pdf_page_break_rows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pdf_page_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pdf_table_rows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pdfium_loader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rtl_repair.cpp
)
target_sources(pellorin_engine PRIVATE ${PELLORIN_PDF_SOURCES})
