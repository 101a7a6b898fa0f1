// The developer-log category of text recognition, app side and host side.
#pragma once

#include <QLoggingCategory>

namespace pellorin {
Q_DECLARE_LOGGING_CATEGORY(lcOcr)
}
