target_sources(pellorin_app PRIVATE
  ${PROJECT_SOURCE_DIR}/app/include/pellorin/app/exception_message.h
  ${CMAKE_CURRENT_LIST_DIR}/exception_message.cpp
)
