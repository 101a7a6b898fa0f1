target_sources(pellorin_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/pattern_library_screen.cpp
)
