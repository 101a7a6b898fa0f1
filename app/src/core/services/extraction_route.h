// How a document's text is obtained, decided in one place for every
// screen that reads documents (the inspector and the batch queue):
//
//   the document carries its text (a text file decoded at intake) -> that text
//   an image                                 -> on-device text recognition
//   anything else, engine library missing    -> refused (only text works)
//   anything else                            -> the engine reads the bytes
//
// and, after the engine's answer, whether a PDF without a text layer must
// go through recognition instead (needsScanRecognition).
//
// Pure functions of their arguments; any thread.
#pragma once

#include <QString>

#include "shared/models/sanitize_response.h"
#include "shared/models/source_document.h"

namespace pellorin {

enum class ExtractionRoute {
  ownText,
  recognizeImage,
  engineMissing,
  engineBytes,
};

[[nodiscard]] ExtractionRoute extractionRoute(const SourceDocument& document, bool engineMissing);

// True when the engine reports a scanned PDF: its pages are images, so
// the text has to come from recognising the file.
[[nodiscard]] bool needsScanRecognition(const SanitizeResult& result);

// The failure a screen shows for document `documentName`: the bridge's
// fixed message, except where the document's name says more than it. A
// document the engine refuses as too complex (too many objects, too deep,
// too large once unpacked) is "<name> is too complex to read safely.";
// nothing may read it further, text recognition included. One the engine
// could not parse (a damaged PDF) is "Could not read <name>: the file is
// damaged, ...", as intake words the files it refuses.
[[nodiscard]] SanitizeFailure namedFailure(const SanitizeFailure& failure, const QString& documentName);
[[nodiscard]] bool isTooComplex(const SanitizeResult& result);

}  // namespace pellorin
