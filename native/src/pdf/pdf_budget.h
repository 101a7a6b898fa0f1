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
// Both limits grow with the file, without a ceiling, so that a printout or
// a book of any length reads whole: an honest document stores the text it
// yields, while a bomb yields hundreds of characters per byte it stores.
// Flate packs ordinary text about four to one, so a real document holds a
// few characters per byte of file at most (LibreOffice's printout of a
// 120,000-row ledger, 9.4 MB, holds 7.5 M); eight characters per byte are
// allowed, and never less than 4 Mi characters (over a thousand dense
// pages), so a small file may still hold a long text. Time is a backstop
// for work the counts do not see: a minute, and ten seconds more per
// megabyte, where pdftotext reads that ledger in 19 s on a loaded machine.
//
// Thread safety: a value per call, used by one thread.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <limits>

namespace pellorin {

struct PdfBudgetLimits {
  std::size_t max_chars = 0;
  std::chrono::milliseconds max_time{0};
};

// The limits for a PDF of `input_bytes` bytes.
[[nodiscard]] inline PdfBudgetLimits pdf_budget_limits(std::size_t input_bytes) noexcept {
  constexpr std::size_t kFloor = std::size_t{4} << 20;
  constexpr std::size_t kPerByte = 8;
  const std::size_t chars =
      input_bytes > std::numeric_limits<std::size_t>::max() / kPerByte ? std::numeric_limits<std::size_t>::max()
                                                                        : input_bytes * kPerByte;
  // Ten seconds per megabyte, as milliseconds per hundred bytes; capped
  // far beyond any run so that the sum cannot overflow.
  const auto extra_ms = static_cast<std::chrono::milliseconds::rep>(
      std::min<std::size_t>(input_bytes / 100, std::size_t{1} << 40));
  return {std::max(chars, kFloor), std::chrono::minutes(1) + std::chrono::milliseconds(extra_ms)};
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
