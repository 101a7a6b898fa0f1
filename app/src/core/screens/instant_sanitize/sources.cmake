# The hot key's arming for the instant-sanitize pop-up.
target_sources(pellorin_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/instant_sanitize_arming.h
  ${CMAKE_CURRENT_LIST_DIR}/instant_sanitize_arming.cpp
)
