// A scripted PDFium for the reader's tests: the "document bytes" are a
// small text script that says what each call reports, so the tests can
// produce every case the reader must survive (characters without boxes,
// code points that are not scalar values, text pages that fail to open,
// each load error) without crafting PDFs. It also counts open handles and
// initialisations.
//
// Script, one item per line:
//   FAKE              first line; anything else fails to load (error 3)
//   error N           loading fails with last error N
//   pages N           FPDF_GetPageCount reports N (default: pages listed)
//   page H            a page of height H
//   page fail         a page that cannot be opened
//   notext            the current page's text page cannot be opened
//   toocomplex        the same, and the last error then says the drawing
//                     budget ran out (as the PDFium this build provides does)
//   c CP L B R T      a character (code point in hex) with a box
//   c CP -            a character without a box
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

// PDFium's handle tag names, as the engine declares them. A text page is
// its page seen through another handle type.
struct fpdf_textpage_t__;
struct FS_RECTF_ {
  float left, top, right, bottom;
};

struct FakeChar {
  unsigned code_point = 0;
  bool has_box = false;
  float left = 0, bottom = 0, right = 0, top = 0;
};
struct fpdf_page_t__ {
  bool opens = true;
  bool has_text = true;
  bool too_complex = false;
  float height = 0;
  std::vector<FakeChar> chars;
};
struct fpdf_document_t__ {
  int page_count = 0;
  std::vector<fpdf_page_t__> pages;
};
using FakePage = fpdf_page_t__;
using FakeDocument = fpdf_document_t__;

namespace {

int open_handles = 0;
int init_calls = 0;
unsigned long last_error = 0;

float number(const std::string& s) {
  if (s == "nan") return __builtin_nanf("");
  return std::stof(s);
}

FakeDocument* parse(const std::string& script) {
  std::istringstream in(script);
  std::string line;
  if (!std::getline(in, line) || line != "FAKE") {
    last_error = 3;
    return nullptr;
  }
  auto* doc = new FakeDocument;
  bool count_given = false;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string op;
    words >> op;
    if (op == "error") {
      words >> last_error;
      delete doc;
      return nullptr;
    } else if (op == "pages") {
      words >> doc->page_count;
      count_given = true;
    } else if (op == "page") {
      std::string h;
      words >> h;
      FakePage p;
      if (h == "fail")
        p.opens = false;
      else
        p.height = number(h);
      doc->pages.push_back(p);
    } else if (op == "notext") {
      doc->pages.back().has_text = false;
    } else if (op == "toocomplex") {
      doc->pages.back().has_text = false;
      doc->pages.back().too_complex = true;
    } else if (op == "c") {
      std::string cp, l, b, r, t;
      words >> cp >> l >> b >> r >> t;
      FakeChar c;
      c.code_point = static_cast<unsigned>(std::stoul(cp, nullptr, 16));
      if (l != "-") {
        c.has_box = true;
        c.left = number(l);
        c.bottom = number(b);
        c.right = number(r);
        c.top = number(t);
      }
      doc->pages.back().chars.push_back(c);
    }
  }
  if (!count_given) doc->page_count = static_cast<int>(doc->pages.size());
  return doc;
}

}  // namespace

FAKE_EXPORT void FPDF_InitLibrary() { ++init_calls; }

FAKE_EXPORT FakeDocument* FPDF_LoadMemDocument64(const void* data, std::size_t size, const char*) {
  last_error = 0;
  FakeDocument* doc = parse(std::string(static_cast<const char*>(data), size));
  if (doc != nullptr) ++open_handles;
  return doc;
}

FAKE_EXPORT unsigned long FPDF_GetLastError() { return last_error; }

FAKE_EXPORT int FPDF_GetPageCount(FakeDocument* doc) { return doc->page_count; }

FAKE_EXPORT FakePage* FPDF_LoadPage(FakeDocument* doc, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= doc->pages.size() || !doc->pages[index].opens) return nullptr;
  ++open_handles;
  return &doc->pages[index];
}

FAKE_EXPORT float FPDF_GetPageHeightF(FakePage* page) { return page->height; }

static FakePage* page_of(fpdf_textpage_t__* text) { return reinterpret_cast<FakePage*>(text); }

FAKE_EXPORT fpdf_textpage_t__* FPDFText_LoadPage(FakePage* page) {
  if (page->too_complex) last_error = 1001;
  if (!page->has_text) return nullptr;
  ++open_handles;
  return reinterpret_cast<fpdf_textpage_t__*>(page);
}

FAKE_EXPORT int FPDFText_CountChars(fpdf_textpage_t__* text) { return static_cast<int>(page_of(text)->chars.size()); }

FAKE_EXPORT unsigned FPDFText_GetUnicode(fpdf_textpage_t__* text, int index) {
  return page_of(text)->chars[index].code_point;
}

#ifndef FAKE_PDFIUM_WITHOUT_LOOSE_CHAR_BOX
FAKE_EXPORT int FPDFText_GetLooseCharBox(fpdf_textpage_t__* text, int index, FS_RECTF_* rect) {
  const FakeChar& c = page_of(text)->chars[index];
  if (!c.has_box) return 0;
  *rect = FS_RECTF_{c.left, c.top, c.right, c.bottom};
  return 1;
}
#endif

FAKE_EXPORT void FPDFText_ClosePage(fpdf_textpage_t__*) { --open_handles; }

FAKE_EXPORT void FPDF_ClosePage(FakePage*) { --open_handles; }

FAKE_EXPORT void FPDF_CloseDocument(FakeDocument* doc) {
  --open_handles;
  delete doc;
}

// For the tests, not part of PDFium.
FAKE_EXPORT int fake_pdfium_open_handles() { return open_handles; }
FAKE_EXPORT int fake_pdfium_init_calls() { return init_calls; }
