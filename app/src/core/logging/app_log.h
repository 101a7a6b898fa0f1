// The developer-log categories of libpellorin_app, declared once for the
// whole library and defined once in app_log.cpp. A second Q_LOGGING_CATEGORY
// with the same name is a second object: filter rules still match it, but
// "which category does this line use" stops having one answer.
//
// Lines never carry document content, allowlist values or custom patterns.
#pragma once

#include <QLoggingCategory>

// lcOcr and lcDesktop: the host's handlers share them.
#include "pellorin/app/log_categories.h"

namespace pellorin {
Q_DECLARE_LOGGING_CATEGORY(lcApp)       // "pellorin.app": preferences, controllers
Q_DECLARE_LOGGING_CATEGORY(lcFfi)       // "pellorin.ffi": the engine bridge
Q_DECLARE_LOGGING_CATEGORY(lcChannels)  // "pellorin.channels": the method-channel registry
}  // namespace pellorin
