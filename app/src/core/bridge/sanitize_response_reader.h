// Turning the engine's result record into a SanitizeResult.
//
// The record's four strings are the reader's to give back: each is zeroed
// and released with the engine's free_string as soon as it has been read
// (a long document's sanitized text does not wait beside its decoded copy
// while the findings are read), and every one of them however reading
// ends. A failure status gets the code's fixed English message.
//
// `knownSource`: the caller has found the engine's source text to be
// byte for byte the text it sent (a text call gets its text back);
// the result then shares that text instead of decoding a second copy of a
// possibly very long document, and the record's own source text, if it
// still has one, is not read.
//
// Thread safety: call on the thread that made the sanitize call.
#pragma once

#include <QString>

#include <optional>

#include "pellorin/pellorin_native.hpp"
#include "shared/models/sanitize_response.h"

namespace pellorin {

[[nodiscard]] SanitizeResult readResponse(const SanitizeResponseFfi& record, FreeStringFn freeString,
                                          std::optional<DocumentText> knownSource = std::nullopt);

}  // namespace pellorin
