/*
 * Defines the lcFfi logging category, named "pellorin.ffi".
 */
#include "core/bridge/ffi_log.h"

namespace pellorin {
Q_LOGGING_CATEGORY(lcFfi, "pellorin.ffi")
}
