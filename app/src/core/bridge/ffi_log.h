// The bridge's developer-log category, "pellorin.ffi". Lines never carry
// document content, allowlist values or custom patterns.
#pragma once

#include <QLoggingCategory>

namespace pellorin {
Q_DECLARE_LOGGING_CATEGORY(lcFfi)
}
