// The exported PDFium functions, over Poppler's core. Declared here from
// what callers of PDFium rely on: opaque handles, a last-error code with
// PDFium's numbering, page heights in points, and loose character boxes in
// page space with y upwards.
//
// Like PDFium this library is not safe to call from several threads at
// once; callers serialise their calls. Nothing throws out of a function.
#include <Gfx.h>
#include <Page.h>
#include <PDFDoc.h>
#include <ErrorCodes.h>
#include <Stream.h>

#include <atomic>
#include <climits>
#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "counting_stream.h"
#include "drawing_budget.h"
#include "font_program_guard.h"
#include "font_program_store.h"
#include "glyph_collector.h"
#include "guarded_mem_stream.h"
#include "object_number_guard.h"
#include "to_unicode_guard.h"
#include "pellorin/poppler_global_params.h"

#define PDFIUM_EXPORT extern "C" __attribute__((visibility("default")))

// The handle types carry PDFium's tag names, so that a caller declaring
// PDFium's functions with them calls each function with its own type.
struct fpdf_document_t__ {
  // Shared by every page of the document: what its drawing may cost. The
  // document's streams read it, so it is made first and goes last.
  std::unique_ptr<pdfium_standin::DrawingBudget> budget;
  // What Poppler reads of the font programs, kept once; the document's
  // streams point into it, so it too goes after the document.
  std::unique_ptr<pdfium_standin::FontProgramStore> programs;
  std::unique_ptr<PDFDoc> doc;
  // Fonts and forms whose font programs were measured already.
  std::set<int> checked;
  // What the fonts' ToUnicode maps cost Poppler each time it parses them.
  std::unique_ptr<pdfium_standin::ToUnicodeGuard> maps;
};

struct fpdf_page_t__ {
  Page* page = nullptr;  // owned by the document's catalog
  float height = 0;
  fpdf_document_t__* document = nullptr;
};

struct fpdf_textpage_t__ {
  std::vector<pdfium_standin::Glyph> glyphs;
};

struct FS_RECTF_ {
  float left, top, right, bottom;
};

namespace pdfium_standin {

using Document = fpdf_document_t__;
using PageHandle = fpdf_page_t__;
using TextPage = fpdf_textpage_t__;
using RectF = FS_RECTF_;

// PDFium's error numbering.
enum : unsigned long {
  kErrSuccess = 0,
  kErrUnknown = 1,
  kErrFile = 2,
  kErrFormat = 3,
  kErrPassword = 4,
  kErrSecurity = 5,
  // This library's own: FPDFText_LoadPage failed because the document's
  // drawing budget ran out (drawing_budget.h). PDFium has no such code;
  // its numbering stops at 8.
  kErrTooComplex = 1001,
};

namespace {

// One per process, as in PDFium: callers serialise their calls anyway.
// (Thread-local storage in a library that is opened at run time is also
// what the leak checker of the sanitizer builds reads wrongly.)
std::atomic<unsigned long> last_error{kErrSuccess};

// Poppler's settings are shared with every other Poppler user in the
// process (the host's text recognition among them); their one owner keeps
// them, and keeps Poppler's error reports quiet.
void init_once() { pellorin::hold_poppler_global_params(); }

unsigned long error_for(int poppler_code) {
  switch (poppler_code) {
    case errEncrypted:
      return kErrPassword;
    case errOpenFile:
    case errFileIO:
      return kErrFile;
    case errBadCatalog:
    case errDamaged:
      return kErrFormat;
    default:
      return kErrUnknown;
  }
}

const Glyph* glyph_at(const TextPage* text, int index) {
  if (text == nullptr || index < 0 || static_cast<std::size_t>(index) >= text->glyphs.size()) return nullptr;
  return &text->glyphs[static_cast<std::size_t>(index)];
}

// Poppler reports 0 pages both for an empty page tree and for one it cannot
// count (no /Pages, a /Count that is missing or exceeds the objects in the
// file); only the first is a document with no pages.
bool page_tree_empty(PDFDoc& doc) {
  Object catalog = doc.getXRef()->getCatalog();
  if (!catalog.isDict()) return false;
  Object pages = catalog.dictLookup("Pages");
  if (!pages.isDict()) return false;
  Object count = pages.dictLookup("Count");
  Object kids = pages.dictLookup("Kids");
  return count.isNum() && count.getNum() == 0 && kids.isArray() && kids.arrayGetLength() == 0;
}

}  // namespace
}  // namespace pdfium_standin

using namespace pdfium_standin;

PDFIUM_EXPORT void FPDF_InitLibrary() {
  try {
    init_once();
  } catch (...) {
  }
}

PDFIUM_EXPORT Document* FPDF_LoadMemDocument64(const void* data, std::size_t size, const char* password) {
  last_error = kErrSuccess;
  try {
    init_once();
    if (data == nullptr && size != 0) {
      last_error = kErrFile;
      return nullptr;
    }
    // Poppler reads the caller's buffer in place, as PDFium does: it must
    // outlive the document.
    static const char empty = 0;
    const char* bytes = size == 0 ? &empty : static_cast<const char*>(data);
    if (!object_numbers_plausible({bytes, size})) {
      last_error = kErrFormat;
      return nullptr;
    }
    auto budget = std::make_unique<DrawingBudget>(drawing_limits_for(size));
    auto programs = std::make_unique<FontProgramStore>();
    auto* stream =
        new GuardedMemStream(bytes, 0, static_cast<Goffset>(size), Object(objNull), budget.get(), programs.get());
    std::optional<GooString> user;
    if (password != nullptr) user.emplace(password);
    auto doc = std::make_unique<PDFDoc>(stream, user, user);
    if (!doc->isOk()) {
      last_error = error_for(doc->getErrorCode());
      return nullptr;
    }
    if (doc->getNumPages() <= 0 && !page_tree_empty(*doc)) {
      last_error = kErrFormat;
      return nullptr;
    }
    auto maps = std::make_unique<ToUnicodeGuard>(doc->getXRef(), *budget, *programs);
    return new Document{std::move(budget), std::move(programs), std::move(doc), {}, std::move(maps)};
  } catch (...) {
    last_error = kErrUnknown;
    return nullptr;
  }
}

PDFIUM_EXPORT unsigned long FPDF_GetLastError() { return last_error; }

PDFIUM_EXPORT int FPDF_GetPageCount(Document* document) {
  if (document == nullptr) return 0;
  try {
    return document->doc->getNumPages();
  } catch (...) {
    return 0;
  }
}

PDFIUM_EXPORT PageHandle* FPDF_LoadPage(Document* document, int index) {
  if (document == nullptr || index < 0) return nullptr;
  try {
    PDFDoc& doc = *document->doc;
    if (index >= doc.getNumPages() || index == INT_MAX) return nullptr;
    Page* page = doc.getPage(index + 1);
    if (page == nullptr || !page->isOk()) return nullptr;
    // Text is read in the page's own frame, unturned by /Rotate, as
    // PDFium reports character boxes in user space; the height is that
    // frame's.
    return new PageHandle{page, static_cast<float>(page->getCropHeight()), document};
  } catch (...) {
    return nullptr;
  }
}

PDFIUM_EXPORT float FPDF_GetPageHeightF(PageHandle* page) { return page == nullptr ? 0.0f : page->height; }

PDFIUM_EXPORT TextPage* FPDFText_LoadPage(PageHandle* page) {
  if (page == nullptr) return nullptr;
  try {
    DrawingBudget& budget = *page->document->budget;
    if (budget.spent()) {
      last_error = kErrTooComplex;
      return nullptr;
    }
    budget.begin_page(page->page->getCropWidth() * page->page->getCropHeight());
    if (!font_programs_within(*page->page, budget, page->document->checked, *page->document->programs) ||
        !page->document->maps->begin_page(*page->page->getResourceDictObject())) {
      last_error = kErrTooComplex;
      return nullptr;
    }
    auto text = std::make_unique<TextPage>();
    GlyphCollector collector(text->glyphs, budget, *page->document->maps);
    // Page content only: PDFium's text page leaves annotations out.
    // Poppler adds the page's own rotation to the one asked for; asking
    // for its opposite leaves the page unturned.
    const int unturn = (360 - page->page->getRotate() % 360) % 360;
    // Page::display, without annotations (never drawn for text) and with
    // the page's content read through the budget's byte count.
    Page& p = *page->page;
    XRef* xref = p.getDoc()->getXRef();
    std::unique_ptr<Gfx> gfx(p.createGfx(&collector, 72, 72, unturn, false, true, -1, -1, -1, -1, false,
                                         GlyphCollector::abort_check, &collector, xref));
    Object contents = counted_contents(p.getContents(), xref, budget);
    if (!contents.isNull()) {
      gfx->saveState();
      gfx->display(&contents);
      gfx->restoreState();
    }
    if (budget.spent()) {
      last_error = kErrTooComplex;
      return nullptr;
    }
    return text.release();
  } catch (...) {
    return nullptr;
  }
}

PDFIUM_EXPORT int FPDFText_CountChars(TextPage* text) {
  if (text == nullptr) return -1;
  return text->glyphs.size() > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(text->glyphs.size());
}

PDFIUM_EXPORT unsigned int FPDFText_GetUnicode(TextPage* text, int index) {
  const Glyph* g = glyph_at(text, index);
  return g == nullptr ? 0 : g->code_point;
}

PDFIUM_EXPORT int FPDFText_GetLooseCharBox(TextPage* text, int index, RectF* rect) {
  const Glyph* g = glyph_at(text, index);
  if (g == nullptr || rect == nullptr || !g->has_box) return 0;
  rect->left = g->left;
  rect->right = g->right;
  rect->top = g->top;
  rect->bottom = g->bottom;
  return 1;
}

PDFIUM_EXPORT void FPDFText_ClosePage(TextPage* text) { delete text; }

PDFIUM_EXPORT void FPDF_ClosePage(PageHandle* page) { delete page; }

PDFIUM_EXPORT void FPDF_CloseDocument(Document* document) { delete document; }
