// TesseractRecognizer: one Tesseract API object with its language data
// loaded, for the pages of one recognition call.
//
// Usage:
//   auto recognizer = TesseractRecognizer::open("eng+heb");
//   if (recognizer) text = recognizer->recognizeGrey(pixels, w, h, stride, dpi, cancel);
//
// Not thread-safe: one call, one thread, one object. Several objects may
// work in parallel threads. Failures (language data that cannot be loaded,
// a recognition that fails or is cancelled) give nullopt or the empty text.
#pragma once

#include <optional>
#include <string>

#include "cancel_flag.h"
#include "ocr_handles.h"

namespace pellorin::ocr {

class TesseractRecognizer {
 public:
  // `languages` as Tesseract writes them ("eng+heb"); empty for its default.
  [[nodiscard]] static std::optional<TesseractRecognizer> open(const std::string& languages);

  // An 8-bit grey image, rows `stride` bytes apart, rendered at `dpi`.
  [[nodiscard]] std::string recognizeGrey(const unsigned char* pixels, int width, int height, int stride, int dpi,
                                          const CancelFlag& cancel);
  [[nodiscard]] std::string recognizePix(Pix* image, const CancelFlag& cancel);

 private:
  explicit TesseractRecognizer(TessBaseApiPtr api) : api_(std::move(api)) {}
  std::string recognizeCurrentImage(const CancelFlag& cancel);

  TessBaseApiPtr api_;
};

}  // namespace pellorin::ocr
