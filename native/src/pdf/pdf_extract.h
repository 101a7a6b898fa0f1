// pdf_extract: the PDF reader. Reads the text of every page through
// PDFium (loaded at run time, pdfium_loader.h), rebuilds reading order
// from the character boxes (pdf_page_layout.h), repairs damaged Hebrew
// (rtl_repair.h), and returns the document text with every page's lines
// and their positions.
//
// Thread safety: may be called from several threads; calls into PDFium
// are serialised, everything else runs in parallel.
// Errors:
//   ParseFailed        "pdf: ..." (unreadable document), or the loader's
//                      text when no PDFium could be bound;
//   EncryptedPdf       "password-protected PDF: ..." (a password is needed);
//   ScannedPdfNeedsOcr "PDF has pages but no extractable text" (fewer
//                      visible characters than pages);
//   DocumentTooComplex "pdf: ..." the document needs more text, time or
//                      drawing work than one call may spend (pdf_budget.h).
// A document whose pages are counted but of which none can be opened is
// ParseFailed ("pdf: ..."), not an empty success.
#pragma once

#include <string_view>

#include "core/document.h"
#include "core/engine_error.h"
#include "pdf/pdf_budget.h"
#include "pdf/pdfium_loader.h"

namespace pellorin {

// Reads `bytes` with the process-wide PDFium.
[[nodiscard]] Expected<ExtractedDocument> pdf_extract(std::string_view bytes);

// Reads `bytes` with the given PDFium (tests hand in a fake one). `bytes`
// must stay valid for the call; nothing refers to it afterwards.
[[nodiscard]] Expected<ExtractedDocument> pdf_extract_with(const PdfiumLibrary& pdfium, std::string_view bytes);
// The same with the given document budget instead of the one for the
// input's size (tests use a small one).
[[nodiscard]] Expected<ExtractedDocument> pdf_extract_with(const PdfiumLibrary& pdfium, std::string_view bytes,
                                                           PdfBudgetLimits limits);

}  // namespace pellorin
