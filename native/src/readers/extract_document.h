// extract_document: the single entry of the document readers.
//
// Text input is taken as it is: no sniffing, no byte-order-mark removal, no
// delimited-text test. Byte input is recognised from its content alone
// (sniff_format; never from a file name) and handed to the matching reader:
//
//   Pdf -> pdf_extract          Docx -> docx_extract     Epub -> epub_extract
//   Html -> html_extract        Spreadsheet -> xls_extract (OLE) / xlsx_extract
//   Text -> csv_extract when the bytes are UTF-8 and looks_delimited says so,
//           else plain text (invalid sequences replaced by U+FFFD)
//
// Unrecognised content is never refused: it is read as text.
//
// Every reader's text (and, for PDF, every page and line text) leaves here
// as valid UTF-8: whatever a reader let through that is not (a character
// reference naming a surrogate, a number beyond U+10FFFF, stray bytes) is
// replaced by U+FFFD, one per maximal invalid sequence. The readers
// themselves promise no such thing; call them through this function.
//
// Thread safety: stateless; may run on many threads at once.
// Errors: ParseFailed (messages prefixed by the reader: "docx: ...",
// "epub: ...", "html: ...", "XLSX open error: ...", ...), EncryptedPdf and
// ScannedPdfNeedsOcr from the PDF reader.
#pragma once

#include "core/document.h"
#include "core/engine_error.h"

namespace pellorin {

[[nodiscard]] Expected<ExtractedDocument> extract_document(const DocumentInput& input);

}  // namespace pellorin
