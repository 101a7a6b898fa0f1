// pdf_extract: the PDF reader. Reads the text of every page in reading
// order through PDFium, which is loaded at run time.
//
// Errors: ParseFailed ("pdf: ..."), EncryptedPdf, ScannedPdfNeedsOcr.
#pragma once

#include <string_view>

#include "core/document.h"
#include "core/engine_error.h"

namespace pellorin {

[[nodiscard]] Expected<ExtractedDocument> pdf_extract(std::string_view bytes);

}  // namespace pellorin
