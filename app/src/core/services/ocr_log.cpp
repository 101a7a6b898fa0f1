/*
 * Defines lcOcr, the "pellorin.ocr" logging category used by text-recognition code.
 */
#include "core/services/ocr_log.h"

namespace pellorin {
Q_LOGGING_CATEGORY(lcOcr, "pellorin.ocr")
}
