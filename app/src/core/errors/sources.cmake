target_sources(pellorin_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/exception_message.h
  ${CMAKE_CURRENT_LIST_DIR}/exception_message.cpp
)
