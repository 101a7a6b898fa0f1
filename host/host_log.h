// The developer-log categories of the pellorin program, declared once for
// all of host/ and defined once in host_log.cpp. They carry the same names
// as the application's categories for the same subjects, so one filter rule
// ("pellorin.ocr.debug=true") shows both sides of a channel.
#pragma once

#include <QLoggingCategory>

namespace pellorin::host {
Q_DECLARE_LOGGING_CATEGORY(lcDesktop)  // "pellorin.desktop": hot key, active window, keystrokes
Q_DECLARE_LOGGING_CATEGORY(lcOcr)      // "pellorin.ocr": text recognition
}  // namespace pellorin::host
