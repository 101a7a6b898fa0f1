target_sources(pellorin_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/method_result.cpp
  ${PROJECT_SOURCE_DIR}/app/include/pellorin/app/method_channel_registry.h
  ${PROJECT_SOURCE_DIR}/app/include/pellorin/app/host_contract.h
  ${CMAKE_CURRENT_LIST_DIR}/method_channel_registry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/method_channel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_channels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_message_hub.cpp
)
