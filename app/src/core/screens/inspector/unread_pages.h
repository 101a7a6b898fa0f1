// What of a PDF its result does not hold, said in the result: pages whose
// content is only an image (a scan) beside pages with text, which the PDF
// reader cannot read and text recognition is not asked to (it runs only on
// a PDF with no text at all), and the pages of a scanned PDF past the
// recognition's limit per call (ocr_channel::kMaxPdfPages).
//
//   "Pages 51–60 of 60 were not read: text recognition reads at most the
//    first 50 pages of a scanned PDF."
//   "1 of 2 pages has no text layer (a scanned image or an empty page) and
//    was not read: text recognition runs only on a PDF without any text."
//
// The engine's result names neither page by number: the first notice is
// told from the PDF's page count (pdfPageCount) and what recognition reads,
// the second from the engine's page count and the pages its source text
// holds (the reader parts two pages' texts by one blank line and leaves out
// a page without text; see pagesWithText).
//
// Pure functions; any thread.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include "shared/models/document_text.h"
#include "shared/models/sanitize_response.h"
#include "shared/models/source_document.h"

namespace pellorin {

// The pages a PDF's page tree declares (its root's /Count), read from the
// file's bytes without a PDF library; none when the tree is not in plain
// sight (inside a compressed object stream) or the bytes are no PDF.
[[nodiscard]] std::optional<qint64> pdfPageCount(const QByteArray& bytes);

// How many pages a PDF's extracted text holds: its parts between blank
// lines that are not empty. A page with a blank line of its own counts
// twice, so this never reports a page missing that is not.
[[nodiscard]] qint64 pagesWithText(const DocumentText& sourceText);

// The notice for a result, or none when it holds the whole document.
// `recognisedPdfPages` is the page count of a PDF whose text came from
// text recognition (none when the text did not).
[[nodiscard]] std::optional<QString> unreadPagesNotice(const SanitizeSuccess& result, const SourceDocument& document,
                                                       std::optional<qint64> recognisedPdfPages);

}  // namespace pellorin
