/* Compiled as C11: the public header must stand on its own in C. */
#include "pellorin/pellorin_native.h"

uint32_t header_c_check(const SanitizeRequestFfi* req) {
  SanitizeResponseFfi r = sanitize_document(req);
  free_string(r.markdown);
  return r.abiVersion + pellorin_abi_version() + pellorin_ml_ner_available();
}
