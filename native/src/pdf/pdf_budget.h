// PdfBudget: what reading one PDF may produce and how long it may take,
// for the whole document.
//
// A PDF of a few hundred kilobytes can ask for unbounded text: a content
// stream that inflates to 200 MB of text operators, pages that draw the
// same forms again and again. The PDFium this build provides bounds each
// page's drawing itself (and reports a page it cut short, see
// pdfium_api.h); this budget bounds the document: the characters kept from
// all pages together, and the time spent reading them. A document that
// goes over it is refused as too complex (EngineErrorKind::
// DocumentTooComplex) rather than read for minutes, or cut short without
// saying so.
//
// The character limit grows with the file: Flate packs ordinary text about
// four to one, so a real document holds a few characters per byte of file
// at most, while a bomb holds hundreds. Eight characters per byte, and never
// less than 4 Mi characters (over a thousand dense pages) nor more than
// 64 Mi, so a small file may still hold a long text. Time is a backstop for
// work the counts do not see: a minute, where the 265-page benchmark
// document takes about a second on a loaded machine.
//
// Thread safety: a value per call, used by one thread.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>

namespace pellorin {

struct PdfBudgetLimits {
  std::size_t max_chars = 0;
  std::chrono::milliseconds max_time{0};
};

// The limits for a PDF of `input_bytes` bytes.
[[nodiscard]] inline PdfBudgetLimits pdf_budget_limits(std::size_t input_bytes) noexcept {
  constexpr std::size_t kFloor = std::size_t{4} << 20;
  constexpr std::size_t kCeiling = std::size_t{64} << 20;
  const std::size_t by_size = input_bytes > kCeiling / 8 ? kCeiling : input_bytes * 8;
  return {std::clamp(by_size, kFloor, kCeiling), std::chrono::minutes(1)};
}

class PdfBudget {
 public:
  explicit PdfBudget(PdfBudgetLimits limits) noexcept
      : limits_(limits), start_(std::chrono::steady_clock::now()) {}

  // Counts `n` more characters; false once the document is over either
  // limit (the time is read here too, once per page).
  [[nodiscard]] bool spend_chars(std::size_t n) noexcept {
    chars_ += n;
    return chars_ <= limits_.max_chars && std::chrono::steady_clock::now() - start_ <= limits_.max_time;
  }

 private:
  PdfBudgetLimits limits_;
  std::chrono::steady_clock::time_point start_;
  std::size_t chars_ = 0;
};

}  // namespace pellorin
