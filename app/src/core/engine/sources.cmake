target_sources(pellorin_app PRIVATE
  ${PROJECT_SOURCE_DIR}/app/include/pellorin/app/app_engine.h
  ${PROJECT_SOURCE_DIR}/app/include/pellorin/app/platform_services.h
  ${CMAKE_CURRENT_LIST_DIR}/app_engine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/platform_services.cpp
)
