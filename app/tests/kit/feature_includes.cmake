# Fails when a screen's folder includes another screen's folder or the
# shell: screens build on the kit, core and shared only, and the shell
# wires them together. Screenshot scenes are exempt (they stage several
# screens at once).
#
# Usage: cmake -DSRC=<app/src> -P feature_includes.cmake
cmake_minimum_required(VERSION 3.24)
file(GLOB_RECURSE sources ${SRC}/features/*.h ${SRC}/features/*.cpp)
# "<file under features/>|<included path>": known reaches still to be cut.
set(allowed
  "export_sheets/sheet_parts.cpp|shell/crash_zone.h"
  "settings/licenses_page.h|shell/third_party_licenses.h")
set(reaches)
foreach(file IN LISTS sources)
  file(RELATIVE_PATH rel ${SRC}/features ${file})
  if(rel MATCHES "screenshot_scenes|settings_scenes")
    continue()
  endif()
  string(REGEX REPLACE "/.*" "" feature ${rel})
  file(STRINGS ${file} lines REGEX "^#include \"(features|shell)/")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
    set(pair "${rel}|${included}")
    if(included MATCHES "^features/${feature}/" OR pair IN_LIST allowed)
      continue()
    endif()
    list(APPEND reaches "features/${rel} includes ${included}")
  endforeach()
endforeach()
if(reaches)
  list(JOIN reaches "\n  " shown)
  message(FATAL_ERROR "screens reach outside the kit, core and shared:\n  ${shown}")
endif()
