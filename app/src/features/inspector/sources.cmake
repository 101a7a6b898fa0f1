# The inspector: its state and notifier, the result views, the option cards,
# the token card, the findings sheets and the screen.
target_sources(pellorin_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/inspector_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/inspector_engine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/inspector_notifier.h
  ${CMAKE_CURRENT_LIST_DIR}/inspector_notifier.cpp
  ${CMAKE_CURRENT_LIST_DIR}/inspector_providers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sample_document.cpp
  ${CMAKE_CURRENT_LIST_DIR}/token_metrics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/findings_review.cpp
  ${CMAKE_CURRENT_LIST_DIR}/findings_model.h
  ${CMAKE_CURRENT_LIST_DIR}/findings_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sanitize_profile_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/sanitize_profile_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/token_metrics_card.h
  ${CMAKE_CURRENT_LIST_DIR}/token_metrics_card.cpp
  ${CMAKE_CURRENT_LIST_DIR}/options_cards.h
  ${CMAKE_CURRENT_LIST_DIR}/options_cards.cpp
  ${CMAKE_CURRENT_LIST_DIR}/preview_excerpt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/preview_views.h
  ${CMAKE_CURRENT_LIST_DIR}/preview_views.cpp
  ${CMAKE_CURRENT_LIST_DIR}/success_body.h
  ${CMAKE_CURRENT_LIST_DIR}/success_body.cpp
  ${CMAKE_CURRENT_LIST_DIR}/findings_sheets.h
  ${CMAKE_CURRENT_LIST_DIR}/findings_sheets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/inspector_host.h
  ${CMAKE_CURRENT_LIST_DIR}/state_bodies.h
  ${CMAKE_CURRENT_LIST_DIR}/state_bodies.cpp
  ${CMAKE_CURRENT_LIST_DIR}/inspector_screen.h
  ${CMAKE_CURRENT_LIST_DIR}/inspector_screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/inspector_screenshot_scenes.cpp
)
# The engine door (core/bridge) names the engine's public C header.
target_include_directories(pellorin_ui PRIVATE ${PROJECT_SOURCE_DIR}/native/include)
