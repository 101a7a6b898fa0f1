target_sources(pellorin_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/listenable.h
  ${CMAKE_CURRENT_LIST_DIR}/provider_scope.h
  ${CMAKE_CURRENT_LIST_DIR}/provider_scope.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app_providers.cpp
)
