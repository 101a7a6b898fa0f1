# Whether the introduction is due, and its completion.
target_sources(pellorin_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/onboarding_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/onboarding_status.h
)
