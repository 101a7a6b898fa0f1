target_sources(pellorin_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/home_page.h
  ${CMAKE_CURRENT_LIST_DIR}/home_page.cpp
)
