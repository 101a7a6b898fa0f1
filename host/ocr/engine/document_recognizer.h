// The recognition engine: the text of an image file or of the pages of a
// PDF file, read by Tesseract in the given languages.
//
// Usage:
//   std::string text = recognizeDocument({"/tmp/x/scan.pdf", true, {"eng", "heb"}}, CancelFlag());
//
// PDF: at most the first 50 pages, each drawn by the size rule of
// pdf_page_renderer.h, recognised one after the other (each page's bitmap is
// released before the next is drawn); the texts of the pages that have any
// are joined with one blank line between them. Image (PNG, JPEG, WEBP,
// TIFF, ...): the first frame only.
//
// Every failure is the empty text: a file that cannot be read as a PDF or
// an image, a locked PDF, an image of more than 100,000,000 pixels, language
// data that cannot be loaded, a failed or cancelled recognition.
//
// Languages: only those installed (tessdata_languages.h) are used; none of
// them installed leaves Tesseract on its default. The caller checks that
// the codes are language codes at all (they name files).
//
// Thread-safe: each call uses its own Tesseract, Leptonica and Poppler
// objects; calls run in parallel, each on its calling thread only (OpenMP
// parallelism is switched off for the calling thread). A raised `cancel` stops a call
// between pages and inside Tesseract's word loop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cancel_flag.h"
#include "ocr_handles.h"

namespace pellorin::ocr {

inline constexpr int kMaxPdfPages = 50;
inline constexpr std::int64_t kMaxImagePixels = 100'000'000;

struct RecognitionRequest {
  std::string path;
  bool isPdf = false;
  std::vector<std::string> languages;
};

[[nodiscard]] std::string recognizeDocument(const RecognitionRequest& request, const CancelFlag& cancel);
[[nodiscard]] std::string recognizePdf(const std::string& path, const std::vector<std::string>& languages,
                                       const CancelFlag& cancel);
[[nodiscard]] std::string recognizeImageFile(const std::string& path, const std::vector<std::string>& languages,
                                             const CancelFlag& cancel);

// The first frame of an image file; null when it cannot be read or is
// larger than kMaxImagePixels.
[[nodiscard]] PixPtr loadImage(const std::string& path);

// Once per process: routes Leptonica's and Poppler's complaints about
// broken files away from stderr (a broken file is an ordinary outcome
// here). Called by every entry above.
void quietLibraries();

}  // namespace pellorin::ocr
