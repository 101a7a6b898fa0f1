# The inspector's widgets: the result views, the option cards, the token
# card, the findings sheets and the screen (its state, notifier and engine
# live in core/screens/inspector).
target_sources(pellorin_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/findings_model.h
  ${CMAKE_CURRENT_LIST_DIR}/findings_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/token_metrics_card.h
  ${CMAKE_CURRENT_LIST_DIR}/token_metrics_card.cpp
  ${CMAKE_CURRENT_LIST_DIR}/options_cards.h
  ${CMAKE_CURRENT_LIST_DIR}/options_cards.cpp
  ${CMAKE_CURRENT_LIST_DIR}/preview_views.h
  ${CMAKE_CURRENT_LIST_DIR}/preview_views.cpp
  ${CMAKE_CURRENT_LIST_DIR}/success_body.h
  ${CMAKE_CURRENT_LIST_DIR}/success_body.cpp
  ${CMAKE_CURRENT_LIST_DIR}/unread_pages_notice.h
  ${CMAKE_CURRENT_LIST_DIR}/unread_pages_notice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/findings_sheets.h
  ${CMAKE_CURRENT_LIST_DIR}/findings_sheets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/inspector_host.h
  ${CMAKE_CURRENT_LIST_DIR}/state_bodies.h
  ${CMAKE_CURRENT_LIST_DIR}/state_bodies.cpp
  ${CMAKE_CURRENT_LIST_DIR}/inspector_screen.h
  ${CMAKE_CURRENT_LIST_DIR}/inspector_screen.cpp
)
