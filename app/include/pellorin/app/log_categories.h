// The developer-log categories both sides of a host channel write to: the
// application's client and the host program's handler log under the same
// object, so one filter rule ("pellorin.ocr.debug=true") shows both sides
// and "which category does this line use" has one answer. Defined once, in
// libpellorin_app (core/logging/app_log.cpp).
//
// Lines never carry document content, allowlist values or custom patterns.
#pragma once

#include <QLoggingCategory>

namespace pellorin {
Q_DECLARE_LOGGING_CATEGORY(lcOcr)      // "pellorin.ocr": text recognition, client and engine
Q_DECLARE_LOGGING_CATEGORY(lcDesktop)  // "pellorin.desktop": hot key, active window, keystrokes
}  // namespace pellorin
