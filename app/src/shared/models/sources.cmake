target_sources(pellorin_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/instant_sanitize_payload.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tokenizer_type.cpp
  ${CMAKE_CURRENT_LIST_DIR}/custom_pii_rule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sanitize_config.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sanitize_response.cpp
  ${CMAKE_CURRENT_LIST_DIR}/redaction_findings_restore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/source_document.cpp
  ${CMAKE_CURRENT_LIST_DIR}/source_document_content.cpp
  ${CMAKE_CURRENT_LIST_DIR}/text_encoding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/document_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sanitize_profile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/chunk_splitter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pattern_catalog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notebooklm_splitter.cpp
)
