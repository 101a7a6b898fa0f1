# Document readers. PELLORIN_READERS_SOURCES is also compiled on its own by
# the readers' fuzz targets (native/tests/readers/CMakeLists.txt).
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
pkg_check_modules(LIBXML2 REQUIRED IMPORTED_TARGET libxml-2.0)
pkg_check_modules(FREEXL REQUIRED IMPORTED_TARGET freexl)

set(PELLORIN_READERS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/child_process.cpp
  ${CMAKE_CURRENT_LIST_DIR}/extract_document.cpp
  ${CMAKE_CURRENT_LIST_DIR}/html_renderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/looks_delimited.cpp
  ${CMAKE_CURRENT_LIST_DIR}/package_path.cpp
  ${CMAKE_CURRENT_LIST_DIR}/parser_csv.cpp
  ${CMAKE_CURRENT_LIST_DIR}/parser_docx.cpp
  ${CMAKE_CURRENT_LIST_DIR}/parser_epub.cpp
  ${CMAKE_CURRENT_LIST_DIR}/parser_html.cpp
  ${CMAKE_CURRENT_LIST_DIR}/parser_xls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/parser_xlsx.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pipe_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sniff_format.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/workbook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zip_archive.cpp
)
set(PELLORIN_READERS_LIBRARIES PkgConfig::LIBZIP PkgConfig::PUGIXML PkgConfig::LIBXML2 PkgConfig::FREEXL)

target_sources(pellorin_engine PRIVATE ${PELLORIN_READERS_SOURCES})
target_link_libraries(pellorin_engine PUBLIC ${PELLORIN_READERS_LIBRARIES})
