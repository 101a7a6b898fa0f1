// Renders PDF pages to 8-bit grey images for recognition.
//
// Size rule: a page is drawn at least 1700 pixels wide (narrow pages are
// enlarged, wide pages keep one pixel per point), as it is shown, that is
// after its /Rotate, and a bitmap never holds more than 40,000,000 pixels:
// a larger page is scaled down evenly to fit. 612 x 792 points gives
// 1700 x 2200 pixels; 20,000 x 20,000 points 6324 x 6324.
//
// Thread-safe for distinct documents.
#pragma once

#include <poppler/cpp/poppler-image.h>

#include <cstdint>
#include <optional>

#include "ocr_handles.h"

namespace pellorin::ocr {

inline constexpr double kMinPageWidthPixels = 1700;
inline constexpr std::int64_t kMaxPagePixels = 40'000'000;

struct PageRenderSize {
  int width = 0;
  int height = 0;
  double pixelsPerPoint = 0;  // the even scale the page is drawn at

  friend bool operator==(const PageRenderSize&, const PageRenderSize&) = default;
};

// The bitmap size for a page shown `width` x `height` points; nullopt when
// either is not positive (or not a number).
[[nodiscard]] std::optional<PageRenderSize> pageRenderSize(double width, double height);

struct GreyPage {
  poppler::image image;  // format gray8, white where the page is blank
  int dpi = 0;           // the resolution it was drawn at, rounded
};

// The page drawn by the size rule; nullopt for a page without a usable
// media box or when rendering fails.
[[nodiscard]] std::optional<GreyPage> renderPage(const poppler::page& page);

}  // namespace pellorin::ocr
