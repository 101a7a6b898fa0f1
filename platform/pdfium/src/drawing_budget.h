// DrawingBudget: how much work reading the text of a document's pages may
// cost, counted while Poppler draws them, and whether it has run out.
//
// A page's drawing runs its content stream, every form it draws (forms
// within forms included) and the groups of its soft masks; patterns,
// images, shadings, type-3 glyph programs and annotations are never run
// for text. A few hundred bytes can still ask for unbounded work: forms
// that draw each other twice at every level (2^30 draws from 30 forms), a
// content stream that inflates to hundreds of megabytes of text operators,
// a font program that inflates to as much. Each page gets its own share
// and the document a total; the first limit reached stops the drawing
// (the document's streams then go dry, guarded_mem_stream.h) and the page
// reports that the document is too complex.
//
// A page's limits are fixed, set far above what real pages use (a dense
// text page runs some ten thousand operators, draws a few thousand glyphs
// and a few dozen forms from well under a megabyte of content; a technical
// drawing runs a few hundred thousand operators) and low enough that a page
// ends in well under a second on an idle machine and its glyphs stay within
// tens of MB.
//
// The document's limits grow with the file (drawing_limits_for): an honest
// long document stores what it draws, so its work grows with its bytes (a
// LibreOffice printout of 2,265 pages, 9.4 MB, parses 90 MB of content in
// 1.5 million steps and draws 7.5 million glyphs), while a bomb, a form
// loop or a page tree whose thousands of pages share one content stream
// asks for work out of all proportion to the bytes it stores. Below a
// megabyte every document gets the floors, which end a document in a few
// seconds on an idle machine (and within the fuzzer's ten seconds in a
// sanitizer build); above it the work allowed is a fixed multiple of what
// the largest honest documents need per byte, so no file costs more than a
// few times what an honest one of its size costs.
//
// One per document, used by one thread at a time (the library's callers
// serialise their calls).
#pragma once

#include <chrono>
#include <cstdint>

namespace pdfium_standin {

struct DrawingLimits {
  // Poppler asks whether to stop after about every eleventh operator it
  // runs; each ask is a step, and so is each saved graphics state (every
  // "q" and every nested drawing). 200,000 steps are some 2 million
  // operators. The document's limits here are floors (see
  // drawing_limits_for).
  std::uint64_t steps_per_page = 200'000;
  std::uint64_t steps_per_document = 1'000'000;
  // A page may hold a glyph per two square points of its area (glyphs
  // smaller than that are unreadable, and two layers of text, as under a
  // scan's recognised text, still fit), at least this many: forty times
  // the densest letter-size page. Large sheets (a plan, a spreadsheet
  // fitted onto one page) get more, up to the ceiling.
  std::uint64_t glyphs_per_page = 250'000;
  std::uint64_t glyphs_per_page_ceiling = 4'000'000;
  std::uint64_t glyphs_per_document = 32'000'000;
  // Bytes of page content (after decompression) one page may parse.
  std::uint64_t content_bytes_per_page = 32ull << 20;
  std::uint64_t content_bytes_per_document = 128ull << 20;
  // Embedded font programs, after decompression: one (the largest fonts
  // of Chinese or Japanese, embedded whole, are about 20 MB), and all the
  // document's together.
  std::uint64_t font_program_bytes = 64ull << 20;
  std::uint64_t font_bytes_per_document = 256ull << 20;
  // Form drawings, and forms open inside each other.
  std::uint64_t forms_per_page = 20'000;
  std::uint64_t forms_per_document = 100'000;
  std::uint32_t form_depth = 28;
  // Wall time of drawing: a backstop for work the counts above do not see
  // (a form whose stream inflates to gigabytes of white space runs no
  // operator). Read at every form, every 1024th glyph, every 64th step and
  // every 64 KiB of page content.
  // Generous, as a loaded machine runs four or five times slower than an
  // idle one and a refusal by the clock depends on the machine.
  std::chrono::milliseconds time_per_page{5'000};
  std::chrono::milliseconds time_per_document{30'000};
  // The work of parsing the fonts' ToUnicode maps, and of reading the
  // Type 1 and CFF programs of simple fonts, counted each time Poppler
  // loads a font (to_unicode_guard.h), in units of about 5 ns on an idle
  // machine: a page's share is some 40 ms, the document's floor some
  // 0.35 s. A map of a whole two-byte code space costs 65,536 units; the
  // maps of LibreOffice, pdfTeX and Word cost a few thousand to a few tens
  // of thousands, those of a font of every CJK ideograph about a million.
  std::uint64_t to_unicode_units_per_page = 8ull << 20;
  std::uint64_t to_unicode_units_per_document = 64ull << 20;
  // Bytes of font programs Poppler decodes again, or copies into buffers
  // it maps afresh, each time it loads a font (font_program_store.h), at
  // some 13 ns a byte on an idle machine: a page's share is some 0.1 s
  // (a page of five fonts whose 300 KB programs are embedded whole loads
  // 1.5 MB), the document's floor some 1.3 s. A book of 600 pages whose
  // font's 120 KB program is embedded whole loads 72 MB.
  std::uint64_t font_load_bytes_per_page = 8ull << 20;
  std::uint64_t font_load_bytes_per_document = 96ull << 20;
  // The text of one ToUnicode map, after decompression: Poppler reads it
  // whole into memory. A map of every CJK ideograph is well under 1 MB.
  std::uint64_t to_unicode_map_bytes = 4ull << 20;
};

// The limits for a document of `file_bytes` bytes: the document's totals
// grow with the bytes at rates some four times what the densest honest
// documents measured need (up to 64 bytes of content inflated from a byte
// of file, where LibreOffice's and pdfTeX's text pages inflate ten), never
// below the floors of DrawingLimits{}. The page's limits stay as they are.
[[nodiscard]] DrawingLimits drawing_limits_for(std::uint64_t file_bytes) noexcept;

class DrawingBudget {
 public:
  explicit DrawingBudget(DrawingLimits limits = {}) : limits_(limits) {}

  // Starts a page's share; `area` is the page's in square points.
  void begin_page(double area) noexcept;
  // Each returns false (and marks the budget spent) once its limit is
  // passed, or the page's or the document's time is up.
  bool step() noexcept;
  bool glyph() noexcept;
  bool content_bytes(std::uint64_t n) noexcept;
  // Whether one more form may be drawn now; the device answers Poppler's
  // "draw this form yourself?" with its negation, so a refused form is
  // skipped whole (refuse_form) instead of run.
  [[nodiscard]] bool form_allowed() const noexcept;
  void enter_form() noexcept;
  void leave_form() noexcept;
  void refuse_form() noexcept { spent_ = true; }
  // A group drawn inside the page (a soft mask), counted with the forms.
  void count_group() noexcept;
  // `n` more bytes of a font program, of which `program` have now been
  // read: false past the limit for one program or for the document.
  bool font_bytes(std::uint64_t n, std::uint64_t program) noexcept;
  // `units` more work of ToUnicode maps about to be parsed
  // (cmap_cost): false past the page's or the document's limit.
  bool to_unicode_work(std::uint64_t units) noexcept;
  // `bytes` more of font programs about to be decoded or copied again
  // (font_load_bytes_per_page): false past the page's or the document's
  // limit.
  bool font_loads(std::uint64_t bytes) noexcept;

  [[nodiscard]] bool spent() const noexcept { return spent_; }
  [[nodiscard]] const DrawingLimits& limits() const noexcept { return limits_; }

 private:
  bool fail() noexcept {
    spent_ = true;
    return false;
  }
  [[nodiscard]] bool out_of_time() const noexcept;

  DrawingLimits limits_;
  bool spent_ = false;
  std::uint64_t page_steps_ = 0, doc_steps_ = 0;
  std::uint64_t page_glyphs_ = 0, doc_glyphs_ = 0;
  std::uint64_t page_glyph_limit_ = 0;
  std::uint64_t page_bytes_ = 0, doc_bytes_ = 0;
  std::uint64_t page_forms_ = 0, doc_forms_ = 0;
  std::uint64_t font_bytes_ = 0;
  std::uint64_t page_units_ = 0, doc_units_ = 0;
  std::uint64_t page_load_bytes_ = 0, doc_load_bytes_ = 0;
  std::uint32_t depth_ = 0;
  std::chrono::steady_clock::duration drawn_{};  // by the pages before this one
  std::chrono::steady_clock::time_point page_start_{};
};

}  // namespace pdfium_standin
