// The developer-log categories of the pellorin program. They are the
// application's own objects (pellorin/app/log_categories.h), not copies
// with the same names, so one filter rule ("pellorin.ocr.debug=true") shows
// both sides of a channel and each category is one object in the process.
#pragma once

#include "pellorin/app/log_categories.h"

namespace pellorin::host {
using pellorin::lcDesktop;  // "pellorin.desktop": hot key, active window, keystrokes
using pellorin::lcOcr;      // "pellorin.ocr": text recognition
}  // namespace pellorin::host
