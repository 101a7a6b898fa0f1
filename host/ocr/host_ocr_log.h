// The developer-log category of text recognition in the host ("pellorin.ocr",
// the same name as the application's OCR client).
#pragma once

#include <QLoggingCategory>

namespace pellorin::host {
Q_DECLARE_LOGGING_CATEGORY(lcHostOcr)
}
