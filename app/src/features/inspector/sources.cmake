# The inspector's logic (state, notifier, metrics, profiles, review and
# restore): no widgets, part of the application library.
target_sources(pellorin_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/inspector_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/inspector_engine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/inspector_notifier.cpp
  ${CMAKE_CURRENT_LIST_DIR}/inspector_providers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sample_document.cpp
  ${CMAKE_CURRENT_LIST_DIR}/token_metrics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/findings_review.cpp
  ${CMAKE_CURRENT_LIST_DIR}/preference_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sanitize_profile_controller.cpp
)
