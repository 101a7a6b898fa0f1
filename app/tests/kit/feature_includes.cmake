# Fails when a screen's folder includes another screen's folder or the
# shell, or when the kit includes a screen or the shell: screens build on
# the kit, core and shared only, the kit on core and shared, and the shell
# wires them together. (The screenshot scenes, which stage several screens
# at once, live outside src/ and are not looked at.)
#
# Usage: cmake -DSRC=<app/src> -P feature_includes.cmake
cmake_minimum_required(VERSION 3.24)
file(GLOB_RECURSE sources ${SRC}/features/*.h ${SRC}/features/*.cpp ${SRC}/kit/*.h ${SRC}/kit/*.cpp)
# "<file under src/>|<included path>": reaches let through by name; none at
# present.
set(allowed)
set(reaches)
foreach(file IN LISTS sources)
  file(RELATIVE_PATH rel ${SRC} ${file})
  # A screen may include its own folder; the kit no screen at all.
  set(own "")
  if(rel MATCHES "^features/")
    string(REGEX REPLACE "^(features/[^/]+/).*" "\\1" own ${rel})
  endif()
  file(STRINGS ${file} lines REGEX "^#include \"(features|shell)/")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
    set(pair "${rel}|${included}")
    if((own AND included MATCHES "^${own}") OR pair IN_LIST allowed)
      continue()
    endif()
    list(APPEND reaches "${rel} includes ${included}")
  endforeach()
endforeach()
if(reaches)
  list(JOIN reaches "\n  " shown)
  message(FATAL_ERROR "the kit or a screen reaches past the kit, core and shared:\n  ${shown}")
endif()
