/*
 * Picks a bitmap size for a PDF page and draws the page at it in 8-bit grey on white.
 * pageRenderSize() enlarges narrow pages to 1700 pixels wide, then shrinks any bitmap over
 * 40,000,000 pixels; renderPage() gives it the page size as shown and turns the chosen scale into
 * a resolution.
 */
#include "pdf_page_renderer.h"

#include <poppler/cpp/poppler-page-renderer.h>

#include <algorithm>
#include <cmath>

namespace pellorin::ocr {

std::optional<PageRenderSize> pageRenderSize(double width, double height) {
  if (!(width > 0) || !(height > 0)) return std::nullopt;
  // Example: a page 612 points wide gets 1700 / 612 ≈ 2.78; a page 2000 points wide keeps 1.0.
  const double scale = std::max(kMinPageWidthPixels / width, 1.0);
  // std::round rounds halves away from zero.
  double w = std::round(width * scale);
  double h = std::round(height * scale);
  if (w * h > double(kMaxPagePixels)) {
    // Rounded down: rounding to the nearest could pass the cap (6325 x 6325
    // is 40,005,625 pixels).
    const double f = std::sqrt(double(kMaxPagePixels) / (w * h));
    w = std::max(1.0, std::floor(w * f));
    h = std::max(1.0, std::floor(h * f));
  }
  // Rejects sizes too large for int(w) and int(h).
  if (!(w > 0) || !(h > 0) || w > 1e9 || h > 1e9) return std::nullopt;
  // The smallest of the three ratios, so after rounding the drawn page fits the bitmap on both
  // axes; 612 x 792 gives 1700 x 2200 at about 2.78.
  return PageRenderSize{int(w), int(h), std::min({w / width, scale, h / height})};
}

std::optional<GreyPage> renderPage(const poppler::page& page) {
  const poppler::rectf box = page.page_rect(poppler::media_box);
  double width = std::abs(box.width());
  double height = std::abs(box.height());
  // Poppler draws the page as it is shown, turned by its /Rotate.
  const poppler::page::orientation_enum turn = page.orientation();
  if (turn == poppler::page::landscape || turn == poppler::page::seascape) std::swap(width, height);
  const std::optional<PageRenderSize> size = pageRenderSize(width, height);
  if (!size) return std::nullopt;

  poppler::page_renderer renderer;
  renderer.set_image_format(poppler::image::format_gray8);
  renderer.set_paper_color(0xffffffff);
  renderer.set_render_hints(poppler::page_renderer::antialiasing | poppler::page_renderer::text_antialiasing);
  // A point is 1/72 inch, so 2.78 pixels per point is 200 dpi.
  const double dpi = 72.0 * size->pixelsPerPoint;
  poppler::image image = renderer.render_page(&page, dpi, dpi, 0, 0, size->width, size->height);
  if (!image.is_valid() || image.format() != poppler::image::format_gray8) return std::nullopt;
  return GreyPage{std::move(image), int(std::lround(dpi))};
}

}  // namespace pellorin::ocr
