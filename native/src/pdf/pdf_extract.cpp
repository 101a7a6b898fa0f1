#include "pdf/pdf_extract.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/utf8.h"
#include "pdf/pdf_budget.h"
#include "pdf/pdf_page_break_rows.h"
#include "pdf/pdf_page_layout.h"
#include "pdf/rtl_repair.h"

namespace pellorin {
namespace {

template <typename T>
struct Closer {
  void (*close)(T*);
  void operator()(T* p) const noexcept {
    if (p != nullptr) close(p);
  }
};
template <typename T>
using Handle = std::unique_ptr<T, Closer<T>>;

std::string load_error_text(unsigned long code) {
  switch (code) {
    case 0: return "no error reported";
    case 1: return "unknown error";
    case 2: return "file not found or could not be opened";
    case 3: return "file not in PDF format or corrupted";
    case 4: return "password required or incorrect password";
    case 5: return "unsupported security scheme";
    case 6: return "page not found or content error";
    default: return "error " + std::to_string(code);
  }
}

bool is_scalar(std::uint32_t cp) noexcept { return cp < 0xD800 || (cp > 0xDFFF && cp <= 0x10FFFF); }

// Negative and not-a-number distances from the top count as the top edge.
float clamp_top(float top) noexcept { return top > 0 ? top : 0; }

// Appends the characters of one text page to `out`.
void read_chars(const pdfium::Functions& fn, pdfium::TextPage* text, float height, std::vector<PdfChar>& out) {
  const int count = fn.text_count_chars(text);
  float prev_right = 0, prev_top = 0, prev_bottom = 0;
  for (int i = 0; i < count; ++i) {
    const std::uint32_t cp = fn.text_get_unicode(text, i);
    if (!is_scalar(cp)) continue;
    // Line breaks PDFium generates between lines are structure, not text:
    // the reader builds its own lines, and a break inside a line's text
    // would split it behind the back of everything that counts lines. The
    // same holds for a glyph a producer mapped to CR or LF, so both go
    // whether they carry a box or not; the gap such a glyph leaves still
    // reads as a word gap.
    if (cp == '\r' || cp == '\n') continue;
    PdfChar c;
    c.code_point = cp;
    pdfium::RectF box{};
    if (fn.text_get_loose_char_box(text, i, &box) != 0) {
      c.left = std::min(box.left, box.right);
      c.right = std::max(box.left, box.right);
      c.top = clamp_top(height - std::max(box.top, box.bottom));
      c.bottom = height - std::min(box.top, box.bottom);
    } else if (cp == ' ') {
      // A space without a box sits right after the character before it.
      c.left = prev_right;
      c.right = prev_right + 0.01f;
      c.top = prev_top;
      c.bottom = prev_bottom;
    } else {
      continue;
    }
    prev_right = c.right;
    prev_top = c.top;
    prev_bottom = c.bottom;
    out.push_back(c);
  }
}

std::string join_lines(const std::vector<PdfLine>& lines) {
  std::size_t size = lines.size();
  for (const PdfLine& l : lines) size += l.text.size();
  std::string text;
  text.reserve(size);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i].text;
  }
  return text;
}

std::size_t visible_chars(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t pos = 0; pos < text.size();) n += !utf8::is_white_space(utf8::next(text, pos));
  return n;
}

// Everything PDFium is needed for, under its lock: every handle opened
// here is closed before the lock is released.
Expected<ExtractedDocument> read_document(const PdfiumLibrary& pdfium, std::string_view bytes,
                                          PdfBudgetLimits limits) {
  const pdfium::Functions& fn = pdfium.fn();
  std::lock_guard lock(pdfium.call_lock());

  Handle<pdfium::Document> doc(fn.load_mem_document64(bytes.data(), bytes.size(), nullptr), {fn.close_document});
  if (!doc) {
    const unsigned long error = fn.get_last_error();
    const std::string why = load_error_text(error);
    if (error == pdfium::kErrPassword || error == pdfium::kErrSecurity ||
        (bytes.size() >= 8 && bytes.find("/Encrypt") != std::string_view::npos))
      return engine_error(EngineErrorKind::EncryptedPdf, "password-protected PDF: " + why);
    return engine_error(EngineErrorKind::ParseFailed, "pdf: " + why);
  }

  ExtractedDocument out;
  out.format = DocumentFormat::Pdf;
  const int count = fn.get_page_count(doc.get());
  out.page_count = count < 0 ? 0u : static_cast<std::uint32_t>(count);

  PdfBudget budget(limits);
  std::vector<PdfChar> chars;
  // The walk ends at the first page PDFium cannot open, normally the one
  // after the last.
  for (int index = 0; index < std::numeric_limits<int>::max(); ++index) {
    Handle<pdfium::Page> page(fn.load_page(doc.get(), index), {fn.close_page});
    if (!page) break;
    const float height = fn.get_page_height_f(page.get());
    PdfPageText page_text;
    Handle<pdfium::TextPage> text(fn.text_load_page(page.get()), {fn.text_close_page});
    if (text) {
      read_chars(fn, text.get(), height, chars);
      if (!budget.spend_chars(chars.size()))
        return engine_error(EngineErrorKind::DocumentTooComplex,
                            "pdf: more text or time than one document may take, at page " + std::to_string(index + 1));
      page_text.lines = pdf_page_lines(chars, height);
      page_text.text = join_lines(page_text.lines);
    } else if (fn.get_last_error() == pdfium::kErrTooComplex) {
      return engine_error(EngineErrorKind::DocumentTooComplex,
                          "pdf: drawing page " + std::to_string(index + 1) + " needs more work than allowed");
    }
    out.pages.push_back(std::move(page_text));
  }
  pdf_join_page_break_rows(out.pages);
  for (const PdfPageText& page : out.pages) {
    if (page.text.empty()) continue;
    if (!out.text.empty()) out.text += "\n\n";
    out.text += page.text;
  }
  // Pages counted but none readable is a damaged document, not an empty
  // one.
  if (out.page_count > 0 && out.pages.empty())
    return engine_error(EngineErrorKind::ParseFailed, "pdf: none of its pages can be read");
  return out;
}

void repair_hebrew(ExtractedDocument& doc) {
  if (legacy_hebrew_encoded(doc.text)) {
    doc.text = latin1_to_hebrew(doc.text);
    for (PdfPageText& page : doc.pages) {
      page.text = latin1_to_hebrew(page.text);
      for (PdfLine& line : page.lines) line.text = latin1_to_hebrew(line.text);
    }
  }
  if (!hebrew_text_reversed(doc.text, false)) return;
  for (PdfPageText& page : doc.pages) {
    for (PdfLine& line : page.lines) line.text = rtl_line_to_logical(line.text);
    page.text = join_lines(page.lines);
  }
  std::string text;
  text.reserve(doc.text.size());
  std::size_t pos = 0;
  while (true) {
    const std::size_t nl = doc.text.find('\n', pos);
    text += rtl_line_to_logical(std::string_view(doc.text).substr(pos, nl == std::string::npos ? nl : nl - pos));
    if (nl == std::string::npos) break;
    text += '\n';
    pos = nl + 1;
  }
  doc.text = std::move(text);
}

}  // namespace

Expected<ExtractedDocument> pdf_extract(std::string_view bytes) {
  const PdfiumState& pdfium = pdfium_state();
  if (!pdfium.bound()) return engine_error(EngineErrorKind::ParseFailed, pdfium.failure());
  return pdf_extract_with(pdfium.library(), bytes);
}

Expected<ExtractedDocument> pdf_extract_with(const PdfiumLibrary& pdfium, std::string_view bytes) {
  return pdf_extract_with(pdfium, bytes, pdf_budget_limits(bytes.size()));
}

Expected<ExtractedDocument> pdf_extract_with(const PdfiumLibrary& pdfium, std::string_view bytes,
                                             PdfBudgetLimits limits) {
  auto doc = read_document(pdfium, bytes, limits);
  if (!doc) return doc;

  // A document whose pages hold (almost) no text is a scan: the
  // application sends its page images to text recognition instead.
  if (doc->page_count > 0 && (doc->text.empty() || visible_chars(doc->text) < doc->page_count))
    return engine_error(EngineErrorKind::ScannedPdfNeedsOcr, "PDF has pages but no extractable text");

  repair_hebrew(*doc);
  return doc;
}

}  // namespace pellorin
