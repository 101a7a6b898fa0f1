// The developer-log category of libpellorin_ui, "pellorin.ui", declared once
// for the shell and every screen and defined once in ui_log.cpp. The logic
// library's categories stay in core/logging/app_log.h.
#pragma once

#include <QLoggingCategory>

namespace pellorin {
Q_DECLARE_LOGGING_CATEGORY(lcUi)
}  // namespace pellorin
