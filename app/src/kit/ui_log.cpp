#include "kit/ui_log.h"

namespace pellorin {
Q_LOGGING_CATEGORY(lcUi, "pellorin.ui")
}  // namespace pellorin
