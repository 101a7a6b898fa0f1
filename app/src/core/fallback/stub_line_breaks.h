// Values that line breaks cut into pieces (an IBAN, card, key or e-mail
// address wrapped in a narrow table cell), found as the engine finds them:
// the pieces at the end of a line and the start of the next (up to four
// lines) are joined, IBAN and card groups with a space, keys and addresses
// with nothing, and searched with the category's pattern; a match that
// reaches across a join is a value when the category's test accepts it (a
// card must also start and be grouped like one). A last piece that shares
// its line with other text is taken only where the lines before it give no
// value.
//
// Pure functions; safe on any thread.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>


#include "core/fallback/stub_detectors.h"

namespace pellorin::stub {

struct BrokenValue {
  qsizetype begin = 0;  // [begin, end) of the text: the pieces and the breaks between them
  qsizetype end = 0;
  QString value;        // the pieces joined: the finding's original
  // More words follow on the value's last line: a line break stays after
  // the replacement so they keep a line of their own.
  bool keepBreak = false;
};

// For SECRET, EMAIL, IBAN and CARD: the values that line breaks of `text`
// cut, sorted and not overlapping. Empty for every other detector.
[[nodiscard]] QList<BrokenValue> brokenValues(const QString& text, const Detector& d);

}  // namespace pellorin::stub
