# The licence notices of the linked libraries, read at build time from the
# Debian copyright files and the npm packages' licence files, embedded as
# the resource ":/pellorin/licenses/third_party_notices.txt".
set(pellorin_notice_dir ${CMAKE_BINARY_DIR}/generated/settings)
set(pellorin_notice_file ${pellorin_notice_dir}/third_party_notices.txt)
set(pellorin_npm ${PROJECT_SOURCE_DIR}/third_party/npm/node_modules)
set(pellorin_notices
  "Qt 6|/usr/share/doc/libqt6core6/copyright"
  "PCRE2|/usr/share/doc/libpcre2-8-0/copyright"
  "ICU|/usr/share/doc/libicu72/copyright"
  "libzip|/usr/share/doc/libzip4/copyright"
  "Poppler|/usr/share/doc/libpoppler126/copyright"
  "Tesseract OCR|/usr/share/doc/libtesseract5/copyright"
  "Leptonica|/usr/share/doc/liblept5/copyright"
  "ONNX Runtime|${pellorin_npm}/com.github.asus4.onnxruntime/LICENSE"
  "FreeXL|/usr/share/doc/libfreexl1/copyright"
  "libxml2|/usr/share/doc/libxml2/copyright"
  "Tokenizers|${pellorin_npm}/@anush008/tokenizers/LICENSE"
  "gpt-tokenizer|${pellorin_npm}/gpt-tokenizer/LICENSE"
  "lenml tokenizers|${pellorin_npm}/@lenml/tokenizers/LICENSE"
)
set(pellorin_notice_inputs "")
foreach(entry IN LISTS pellorin_notices)
  string(REGEX REPLACE "^[^|]*\\|" "" path "${entry}")
  if(EXISTS "${path}")
    list(APPEND pellorin_notice_inputs "${path}")
  endif()
endforeach()
string(REPLACE ";" "^^" pellorin_notices_arg "${pellorin_notices}")
add_custom_command(
  OUTPUT ${pellorin_notice_file}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${pellorin_notice_dir}
  COMMAND ${CMAKE_COMMAND} "-DOUTPUT=${pellorin_notice_file}" "-DNOTICES=${pellorin_notices_arg}"
          -P ${CMAKE_CURRENT_LIST_DIR}/make_license_notices.cmake
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make_license_notices.cmake ${pellorin_notice_inputs}
  COMMENT "Collecting third-party licence notices"
  VERBATIM)
set_source_files_properties(${pellorin_notice_file} PROPERTIES GENERATED TRUE)
qt_add_resources(pellorin_ui pellorin_third_party_notices
  PREFIX /pellorin/licenses
  BASE ${pellorin_notice_dir}
  FILES ${pellorin_notice_file})
