// The slice of PDFium's C interface that the PDF reader calls, declared
// from what the reader needs: opaque handles, PDFium's error numbering and
// its rectangle of four floats. PDFium is never linked; the loader
// (pdfium_loader.h) binds these functions by name at run time.
#pragma once

#include <cstddef>

// The handle and rectangle types carry PDFium's own tag names, in the
// global namespace: a call through a function pointer is only well-defined
// when the pointer's type is the function's type, and a PDFium (or the
// stand-in) built with the same names is then called with exactly its own
// types.
struct fpdf_document_t__;
struct fpdf_page_t__;
struct fpdf_textpage_t__;
// In page space, y upwards. Which of top and bottom holds the larger y is
// not relied on.
struct FS_RECTF_ {
  float left;
  float top;
  float right;
  float bottom;
};

namespace pellorin::pdfium {

// Opaque handles. Only pointers to them ever exist.
using Document = ::fpdf_document_t__;
using Page = ::fpdf_page_t__;
using TextPage = ::fpdf_textpage_t__;
using RectF = ::FS_RECTF_;

// FPDF_GetLastError values the reader tells apart.
inline constexpr unsigned long kErrPassword = 4;
inline constexpr unsigned long kErrSecurity = 5;
// Not PDFium's: the PDFium this build provides (platform/pdfium) bounds the
// work of drawing a page, and when FPDFText_LoadPage fails because the
// document ran out of that budget, FPDF_GetLastError answers this code.
// PDFium's own codes stop at 8, and PDFium itself leaves the last error
// of the load in place, so a real PDFium never reports it.
inline constexpr unsigned long kErrTooComplex = 1001;

// The bound functions. All of them are required: a library that lacks
// one is not used at all.
struct Functions {
  void (*init_library)();
  Document* (*load_mem_document64)(const void* data, std::size_t size, const char* password);
  unsigned long (*get_last_error)();
  int (*get_page_count)(Document*);
  Page* (*load_page)(Document*, int index);
  float (*get_page_height_f)(Page*);
  TextPage* (*text_load_page)(Page*);
  int (*text_count_chars)(TextPage*);
  unsigned int (*text_get_unicode)(TextPage*, int index);
  int (*text_get_loose_char_box)(TextPage*, int index, RectF* rect);
  void (*text_close_page)(TextPage*);
  void (*close_page)(Page*);
  void (*close_document)(Document*);
};

}  // namespace pellorin::pdfium
