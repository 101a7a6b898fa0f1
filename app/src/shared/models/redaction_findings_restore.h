// restoreIn: puts original values back into a text (typically an AI
// assistant's answer) that still holds the replacements of a result.
//
// One left-to-right pass over the text. At each position the longest
// replacement that stands there is put back; the inserted original is never
// scanned again, so an original that happens to contain another finding's
// replacement stays as it was. The one exception is a chain: when a later
// category replaced an earlier one's replacement as a whole ("[EMAIL_1]"
// taken by a custom rule as "[CUSTOM_1]"), the first original comes back;
// `findings` must then be in the order the categories ran, as every result
// lists them. A replacement is not recognised inside a longer run of
// letters or digits ("192.0.2.1" inside "192.0.2.10"). A replacement shared
// by several different originals (one partial mask for two numbers with the
// same last four digits) is left as it is: there is no way to tell whose
// value it was.
//
// Pure function; safe on any thread.
#pragma once

#include <QList>
#include <QString>

#include "shared/models/sanitize_response.h"

namespace pellorin {

[[nodiscard]] QString restoreIn(const QList<RedactionFinding>& findings, const QString& text);

}  // namespace pellorin
