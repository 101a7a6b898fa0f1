/*
 * Defines the categories "pellorin.desktop" and "pellorin.ocr" in pellorin::host.
 */
#include "host_log.h"

namespace pellorin::host {
Q_LOGGING_CATEGORY(lcDesktop, "pellorin.desktop")
Q_LOGGING_CATEGORY(lcOcr, "pellorin.ocr")
}  // namespace pellorin::host
