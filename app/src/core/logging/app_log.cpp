/*
 * Defines the five logging categories, giving each declaration its one definition.
 */
#include "core/logging/app_log.h"

namespace pellorin {
Q_LOGGING_CATEGORY(lcApp, "pellorin.app")
Q_LOGGING_CATEGORY(lcFfi, "pellorin.ffi")
Q_LOGGING_CATEGORY(lcOcr, "pellorin.ocr")
Q_LOGGING_CATEGORY(lcDesktop, "pellorin.desktop")
Q_LOGGING_CATEGORY(lcChannels, "pellorin.channels")
}  // namespace pellorin
