// The fallback sanitizer's detector table: one entry per pattern category,
// in run order, with its pattern, mask bits, redaction mode, check-digit
// test and partial-mask character. Codes, order, bits and pattern texts are
// the shared category table's (pellorin_common/pii_categories.h); the
// patterns' inline flags ((?i), (?x)) carry over, and they are compiled with
// the fallback's ASCII \d, \w and \b (ecma_regex.h).
//
// The patterns are compiled once, on first use, and shared read-only by all
// threads afterwards.
#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <span>

namespace pellorin::stub {

enum class RedactMode {
  plain,     // every match is a value
  checked,   // a match is a value only when its test passes
  labelled,  // capture group 1 is the value; the label before it stays
};

struct Detector {
  const char* code;             // category code, e.g. "EMAIL"
  std::uint32_t enableBits;     // any of these piiMask bits switches it on
  RedactMode mode;
  bool (*test)(QStringView);    // null: no test
  char16_t partialMaskChar;     // 0: never partially masked
  // When the test rejects a match, try its shorter prefixes that the
  // pattern matches whole (the IBAN pattern swallows a following upper-case
  // word such as "BIC" and then fails its check digits).
  bool retryShorterPrefixes;
  const QRegularExpression* regex;          // the compiled pattern
  const QRegularExpression* anchoredRegex;  // the same, matching a whole text
  // For the alternations (IPV6, PHONE): each branch alone. Leftmost-first
  // alternation takes the first branch that matches, and an early branch
  // can match only the front of an address or number ("+91 98765 4321" of
  // "+91 98765 43210"); the value runs to the longest branch match instead.
  std::span<const QRegularExpression> branches;
};

// All 27 detectors in run order (CUSTOM is not among them).
[[nodiscard]] std::span<const Detector> detectors();

// The EMAIL detector's pattern (also used to protect allowlisted domains).
[[nodiscard]] const QRegularExpression& emailRegex();

}  // namespace pellorin::stub
