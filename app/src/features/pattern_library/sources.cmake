target_sources(pellorin_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/pattern_catalog_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pattern_library_screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pattern_search_proxy.cpp
)
