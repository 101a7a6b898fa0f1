// The built-in sample: a short, invented internal audit report that shows
// what Pellorin does on a first try (a banner repeated at the top of each
// page to strip, broken layout to repair, and personal data of the common
// kinds). Each page is one block (no blank line inside it) so the banner
// counts as a running header; the runs of blank lines sit between pages. Every person,
// company, domain and number in it is made up; the phone numbers are in the
// fictional 555 range, the addresses private, the card a test number and
// the social security number in the never-issued 900 area.
#pragma once

#include <QString>

namespace pellorin {

[[nodiscard]] const QString& sampleDocumentText();

}  // namespace pellorin
