#include "drawing_budget.h"

#include <algorithm>
#include <cmath>

namespace pdfium_standin {

void DrawingBudget::begin_page(double area) noexcept {
  const double by_area = std::isfinite(area) && area > 0 ? area / 2 : 0;
  page_glyph_limit_ = by_area >= static_cast<double>(limits_.glyphs_per_page_ceiling)
                          ? limits_.glyphs_per_page_ceiling
                          : std::max(limits_.glyphs_per_page, static_cast<std::uint64_t>(by_area));
  const auto now = std::chrono::steady_clock::now();
  if (page_start_ != std::chrono::steady_clock::time_point{}) drawn_ += now - page_start_;
  page_start_ = now;
  page_steps_ = page_glyphs_ = page_bytes_ = page_forms_ = 0;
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

void DrawingBudget::leave_form() noexcept {
  if (depth_ > 0) --depth_;
}

}  // namespace pdfium_standin
