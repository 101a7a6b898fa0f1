# Writes the licence notices of the libraries the build links into one text
# file for the licence page: entries "<name>\n<source>\n\n<text>", each
# after a line "@@notice@@". Run at build time, so the notices are those of the
# installed packages; the output lives in the build tree only.
#
#   cmake -DOUTPUT=<file> -DNOTICES="Name|path^^Name|path" -P make_license_notices.cmake
cmake_minimum_required(VERSION 3.25)
set(text "")
string(REPLACE "^^" ";" NOTICES "${NOTICES}")
foreach(entry IN LISTS NOTICES)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 path)
  if(NOT EXISTS "${path}")
    message(WARNING "licence notice of ${name} not found: ${path}")
    continue()
  endif()
  file(READ "${path}" body)
  string(APPEND text "@@notice@@\n${name}\n${path}\n\n${body}\n")
endforeach()
file(WRITE "${OUTPUT}.tmp" "${text}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
