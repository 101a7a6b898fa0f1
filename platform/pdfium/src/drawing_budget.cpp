#include "drawing_budget.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pdfium_standin {
namespace {

std::uint64_t grown(std::uint64_t floor, std::uint64_t file_bytes, std::uint64_t per_byte) noexcept {
  const std::uint64_t by_size =
      file_bytes > std::numeric_limits<std::uint64_t>::max() / per_byte ? std::numeric_limits<std::uint64_t>::max()
                                                                          : file_bytes * per_byte;
  return std::max(floor, by_size);
}

}  // namespace

DrawingLimits drawing_limits_for(std::uint64_t file_bytes) noexcept {
  DrawingLimits l;
  // Per byte of file: a step (LibreOffice's printout of a ledger takes
  // one per six), 16 glyphs (it draws one per byte, prose a few), 64 bytes
  // of content, a form per 16 bytes (a form's dictionary alone is longer),
  // 64 bytes of font programs (they inflate two or three to one) and 128
  // units of ToUnicode work (Poppler parses a page's maps again on every
  // page: four fonts of a few hundred ranges each cost some 100,000 units
  // a page, 50 per byte of a page of 2 KB; a map of a whole two-byte code
  // space on every page of a 1 MB book of 1,000 pages is 66 per byte),
  // and 64 bytes of font programs loaded again (a whole 120 KB program on
  // every page of a 94 KB file of 600 pages is 760 per byte, one on every
  // page of a real book a few).
  l.steps_per_document = grown(l.steps_per_document, file_bytes, 1);
  l.glyphs_per_document = grown(l.glyphs_per_document, file_bytes, 16);
  l.content_bytes_per_document = grown(l.content_bytes_per_document, file_bytes, 64);
  l.forms_per_document = std::max(l.forms_per_document, file_bytes / 16);
  l.font_bytes_per_document = grown(l.font_bytes_per_document, file_bytes, 64);
  l.to_unicode_units_per_document = grown(l.to_unicode_units_per_document, file_bytes, 128);
  l.font_load_bytes_per_document = grown(l.font_load_bytes_per_document, file_bytes, 64);
  // Time is the backstop of work the counts do not see: ten seconds more
  // per megabyte, where pdftotext reads two a second on a loaded machine.
  const std::uint64_t extra_ms = file_bytes / 100;
  const auto cap = static_cast<std::uint64_t>(std::chrono::milliseconds::max().count() / 2);
  l.time_per_document += std::chrono::milliseconds(static_cast<std::int64_t>(std::min(extra_ms, cap)));
  return l;
}

void DrawingBudget::begin_page(double area) noexcept {
  const double by_area = std::isfinite(area) && area > 0 ? area / 2 : 0;
  page_glyph_limit_ = by_area >= static_cast<double>(limits_.glyphs_per_page_ceiling)
                          ? limits_.glyphs_per_page_ceiling
                          : std::max(limits_.glyphs_per_page, static_cast<std::uint64_t>(by_area));
  const auto now = std::chrono::steady_clock::now();
  if (page_start_ != std::chrono::steady_clock::time_point{}) drawn_ += now - page_start_;
  page_start_ = now;
  page_steps_ = page_glyphs_ = page_bytes_ = page_forms_ = page_units_ = page_load_bytes_ = 0;
  depth_ = 0;
}

bool DrawingBudget::out_of_time() const noexcept {
  const auto page = std::chrono::steady_clock::now() - page_start_;
  return page > limits_.time_per_page || drawn_ + page > limits_.time_per_document;
}

bool DrawingBudget::step() noexcept {
  if (spent_) return false;
  if (++page_steps_ > limits_.steps_per_page || ++doc_steps_ > limits_.steps_per_document) return fail();
  // The clock is read at every 64th step only: a step is cheap.
  if ((page_steps_ & 63) == 0 && out_of_time()) return fail();
  return true;
}

bool DrawingBudget::glyph() noexcept {
  if (spent_) return false;
  if (++page_glyphs_ > page_glyph_limit_ || ++doc_glyphs_ > limits_.glyphs_per_document) return fail();
  if ((page_glyphs_ & 1023) == 0 && out_of_time()) return fail();
  return true;
}

bool DrawingBudget::content_bytes(std::uint64_t n) noexcept {
  if (spent_) return false;
  page_bytes_ += n;
  doc_bytes_ += n;
  if (page_bytes_ > limits_.content_bytes_per_page || doc_bytes_ > limits_.content_bytes_per_document ||
      out_of_time())
    return fail();
  return true;
}

bool DrawingBudget::form_allowed() const noexcept {
  return !spent_ && page_forms_ < limits_.forms_per_page && doc_forms_ < limits_.forms_per_document &&
         depth_ < limits_.form_depth && !out_of_time();
}

void DrawingBudget::enter_form() noexcept {
  ++page_forms_;
  ++doc_forms_;
  ++depth_;
}

void DrawingBudget::count_group() noexcept {
  if (++page_forms_ > limits_.forms_per_page || ++doc_forms_ > limits_.forms_per_document) spent_ = true;
}

bool DrawingBudget::font_bytes(std::uint64_t n, std::uint64_t program) noexcept {
  font_bytes_ += n;
  if (program > limits_.font_program_bytes || font_bytes_ > limits_.font_bytes_per_document) return fail();
  return true;
}

bool DrawingBudget::to_unicode_work(std::uint64_t units) noexcept {
  if (spent_) return false;
  // Saturating: a map too long to measure costs nearly the whole range.
  page_units_ = units > UINT64_MAX - page_units_ ? UINT64_MAX : page_units_ + units;
  doc_units_ = units > UINT64_MAX - doc_units_ ? UINT64_MAX : doc_units_ + units;
  if (page_units_ > limits_.to_unicode_units_per_page || doc_units_ > limits_.to_unicode_units_per_document)
    return fail();
  return true;
}

bool DrawingBudget::font_loads(std::uint64_t bytes) noexcept {
  if (spent_) return false;
  page_load_bytes_ = bytes > UINT64_MAX - page_load_bytes_ ? UINT64_MAX : page_load_bytes_ + bytes;
  doc_load_bytes_ = bytes > UINT64_MAX - doc_load_bytes_ ? UINT64_MAX : doc_load_bytes_ + bytes;
  if (page_load_bytes_ > limits_.font_load_bytes_per_page || doc_load_bytes_ > limits_.font_load_bytes_per_document)
    return fail();
  return true;
}

void DrawingBudget::leave_form() noexcept {
  if (depth_ > 0) --depth_;
}

}  // namespace pdfium_standin
