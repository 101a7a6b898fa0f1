# Pieces the settings pages share: the page frame with its app bar and the
# snack bar (the switch is the inspector's ToggleSwitch, options_cards.h).
target_sources(pellorin_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/settings_page_frame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/snack_bar.cpp
)
