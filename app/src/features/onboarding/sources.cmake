target_sources(pellorin_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/onboarding_screen.h
  ${CMAKE_CURRENT_LIST_DIR}/onboarding_screen.cpp
)
