target_sources(pellorin_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/app_log.h
  ${CMAKE_CURRENT_LIST_DIR}/app_log.cpp
)
