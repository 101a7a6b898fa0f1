# Document readers. PELLORIN_READERS_SOURCES is also compiled on its own by
# the readers' fuzz targets (native/tests/readers/CMakeLists.txt).
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(LIBXML2 REQUIRED IMPORTED_TARGET libxml-2.0)
pkg_check_modules(FREEXL REQUIRED IMPORTED_TARGET freexl)

# Reading a legacy workbook with FreeXL: in the helper program
# pellorin_xls_reader, and in process for the tests and the fuzz target.
set(PELLORIN_XLS_READING_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/biff_scan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ole_compound_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pipe_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/workbook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xls_sheets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xls_wire.cpp
)

set(PELLORIN_READERS_SOURCES
  ${PELLORIN_XLS_READING_SOURCES}
  ${CMAKE_CURRENT_LIST_DIR}/helper_process.cpp
  ${CMAKE_CURRENT_LIST_DIR}/extract_document.cpp
  ${CMAKE_CURRENT_LIST_DIR}/html_renderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/libxml_silence.cpp
  ${CMAKE_CURRENT_LIST_DIR}/looks_delimited.cpp
  ${CMAKE_CURRENT_LIST_DIR}/package_path.cpp
  ${CMAKE_CURRENT_LIST_DIR}/parser_csv.cpp
  ${CMAKE_CURRENT_LIST_DIR}/parser_docx.cpp
  ${CMAKE_CURRENT_LIST_DIR}/parser_epub.cpp
  ${CMAKE_CURRENT_LIST_DIR}/parser_html.cpp
  ${CMAKE_CURRENT_LIST_DIR}/parser_xls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/parser_xlsx.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shared_strings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shared_strings_scan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sniff_format.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/xml_pull_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zip_archive.cpp
)
set(PELLORIN_READERS_LIBRARIES PkgConfig::LIBZIP PkgConfig::LIBXML2 PkgConfig::FREEXL)

target_sources(pellorin_engine PRIVATE ${PELLORIN_READERS_SOURCES})
target_link_libraries(pellorin_engine PUBLIC ${PELLORIN_READERS_LIBRARIES})

# The helper program lands beside libpellorin_native.so (build/<cfg>/lib),
# where xls_reader_path() looks first; building the engine builds it.
add_executable(pellorin_xls_reader ${CMAKE_CURRENT_LIST_DIR}/xls_reader_main.cpp ${PELLORIN_XLS_READING_SOURCES}
               ${CMAKE_CURRENT_LIST_DIR}/../core/utf8.cpp)
target_include_directories(pellorin_xls_reader PRIVATE ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(pellorin_xls_reader PRIVATE PkgConfig::FREEXL pellorin_common)
set_target_properties(pellorin_xls_reader PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_LIBRARY_OUTPUT_DIRECTORY})
add_dependencies(pellorin_engine pellorin_xls_reader)
if(PELLORIN_SANITIZE)
  # Sanitizer reports of the helper belong in the test log.
  target_compile_definitions(pellorin_engine PRIVATE PELLORIN_HELPERS_INHERIT_STDERR)
endif()
