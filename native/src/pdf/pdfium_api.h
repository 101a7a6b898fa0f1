// The slice of PDFium's C interface that the PDF reader calls, declared
// from what the reader needs: opaque handles, PDFium's error numbering and
// its rectangle of four floats. PDFium is never linked; the loader
// (pdfium_loader.h) binds these functions by name at run time.
#pragma once

#include <cstddef>

namespace pellorin::pdfium {

// Opaque handles. Only pointers to them ever exist.
struct Document;
struct Page;
struct TextPage;

// FS_RECTF: in page space, y upwards. Which of top and bottom holds the
// larger y is not relied on.
struct RectF {
  float left;
  float top;
  float right;
  float bottom;
};

// FPDF_GetLastError values the reader tells apart.
inline constexpr unsigned long kErrPassword = 4;
inline constexpr unsigned long kErrSecurity = 5;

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
