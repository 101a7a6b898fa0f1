# The batch screen (its queue lives in core/screens/batch).
target_sources(pellorin_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/batch_screen.h
  ${CMAKE_CURRENT_LIST_DIR}/batch_screen.cpp
)
