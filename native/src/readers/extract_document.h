// extract_document: the single entry of the document readers.
//
// Text input is taken as it is. Byte input is recognised from its content
// alone (never from a file name) and handed to the matching reader;
// anything unrecognised is read as UTF-8 text, invalid sequences replaced
// by U+FFFD.
//
// Thread safety: stateless; may run on many threads at once.
// Errors: ParseFailed, EncryptedPdf, ScannedPdfNeedsOcr from the readers.
#pragma once

#include "core/document.h"
#include "core/engine_error.h"

namespace pellorin {

[[nodiscard]] Expected<ExtractedDocument> extract_document(const DocumentInput& input);

// The plain-text path: lossy UTF-8, format Text, one page.
[[nodiscard]] ExtractedDocument plain_text_document(std::string_view bytes);

}  // namespace pellorin
