/*
 * Turns the C arguments into a RecognitionRequest, runs recognizeDocument, and returns a malloc'd
 * copy that pellorin_ocr_free_text frees.
 */
#include "ocr_engine_module.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "document_recognizer.h"

extern "C" {

int pellorin_ocr_engine_abi(void) { return PELLORIN_OCR_ENGINE_ABI; }

char* pellorin_ocr_recognize(const char* path, int is_pdf, const char* const* languages, size_t language_count,
                             const int* cancel) {
  std::string text;
  try {
    // A null path becomes the empty string; null entries in languages are skipped below.
    pellorin::ocr::RecognitionRequest request{path ? path : "", is_pdf != 0, {}};
    for (size_t i = 0; languages && i < language_count; ++i)
      if (languages[i]) request.languages.emplace_back(languages[i]);
    text = pellorin::ocr::recognizeDocument(request, pellorin::ocr::CancelFlag(cancel));
  } catch (...) {
    // A recognition that throws has found no text.
    text.clear();
  }
  // The extra byte holds the terminator, so an empty result is a one-byte string; null comes only
  // from a failed malloc.
  char* out = static_cast<char*>(std::malloc(text.size() + 1));
  if (out) std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

void pellorin_ocr_free_text(char* text) { std::free(text); }

}  // extern "C"
