# The inspector's logic: its state, notifier and providers, the
# sanitize profiles, token figures, preview excerpts, the sample and the
# findings review.
target_sources(pellorin_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/findings_review.h
  ${CMAKE_CURRENT_LIST_DIR}/findings_review.cpp
  ${CMAKE_CURRENT_LIST_DIR}/inspector_notifier.h
  ${CMAKE_CURRENT_LIST_DIR}/inspector_notifier.cpp
  ${CMAKE_CURRENT_LIST_DIR}/inspector_providers.h
  ${CMAKE_CURRENT_LIST_DIR}/inspector_providers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/inspector_state.h
  ${CMAKE_CURRENT_LIST_DIR}/inspector_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/preview_excerpt.h
  ${CMAKE_CURRENT_LIST_DIR}/preview_excerpt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sample_document.h
  ${CMAKE_CURRENT_LIST_DIR}/sample_document.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sanitize_profile_controller.h
  ${CMAKE_CURRENT_LIST_DIR}/sanitize_profile_controller.cpp
  ${CMAKE_CURRENT_LIST_DIR}/token_metrics.h
  ${CMAKE_CURRENT_LIST_DIR}/token_metrics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/unread_pages.h
  ${CMAKE_CURRENT_LIST_DIR}/unread_pages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/unread_rows.h
  ${CMAKE_CURRENT_LIST_DIR}/unread_rows.cpp
)
