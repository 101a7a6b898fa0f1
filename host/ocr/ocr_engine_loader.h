// The recognition engine as the pellorin program uses it: the module
// libpellorin_ocr_engine.so, loaded when the first recognition starts.
//
// Tesseract, Leptonica, Poppler and what they pull in (libcurl, libarchive)
// are loaded only when somebody first recognises a document, not while the
// window is being shown.
//
// The module is looked for beside the program's libraries
// (<program folder>/../lib), then beside the program, then by the system's
// library search. When it cannot be loaded every recognition gives the
// empty text (and the developer log says why, once).
#pragma once

#include "ocr_channel_handler.h"

namespace pellorin::host {

[[nodiscard]] OcrEngine moduleOcrEngine();

}  // namespace pellorin::host
