/*
 * Tests restoreIn, which turns sanitized text back into the original by mapping each finding's
 * replacement to its original. A table of hand-built cases fixes the rules for overlapping tokens
 * and for pseudonyms touching letters or digits. It also covers chains, where a later finding
 * replaced an earlier replacement, and replacements shared by several originals. RandomDocument
 * then feeds seeded prose through stubRedactPii under several configs, and restoreIn must undo
 * every replacement except those that stand for more than one original.
 */
#include <QHash>
#include <QRandomGenerator>
#include <QSet>

#include <gtest/gtest.h>

#include "core/fallback/ffi_stub.h"
#include "shared/models/redaction_findings_restore.h"
#include "support/qt_printers.h"

namespace pellorin {
namespace {

// Builds a finding from UTF-8 literals in the order kind, index, original, replacement, so the
// cases read like the sanitizer's output.
RedactionFinding f(const char* kind, int index, const char* original, const char* replacement) {
  return {QString::fromUtf8(kind), index, QString::fromUtf8(original), QString::fromUtf8(replacement)};
}

struct RestoreCase {
  const char* name;
  QList<RedactionFinding> findings;
  const char* text;
  const char* restored;
};

// Longer replacements win, so [CUSTOM_10] is never read as [CUSTOM_1] plus a zero, and a restored
// original is not searched again. A pseudonym counts only where no letter or digit, ASCII or not,
// touches it. A replacement mapped to two different originals stays as written, two identical
// findings count as one mapping, and an empty replacement is skipped.
TEST(RestoreInTest, OnePassLongestFirst) {
  const RestoreCase cases[] = {
      {"tokens", {f("EMAIL", 1, "ann@corp.example", "[EMAIL_1]"), f("PHONE", 1, "555-0100", "[PHONE_1]")},
       "Write [EMAIL_1] or call [PHONE_1]; [EMAIL_1] again.", "Write ann@corp.example or call 555-0100; ann@corp.example again."},
      {"nothing to restore", {f("EMAIL", 1, "a@b.cd", "[EMAIL_1]")}, "No tokens here.", "No tokens here."},
      {"[X_1] is not inside [X_10]",
       {f("CUSTOM", 1, "one", "[CUSTOM_1]"), f("CUSTOM", 10, "ten", "[CUSTOM_10]")}, "[CUSTOM_10] [CUSTOM_1]",
       "ten one"},
      // A pseudonym inside a longer number is that number, not the pseudonym.
      {"192.0.2.1 is not inside 192.0.2.10",
       {f("IP", 2, "10.0.0.5", "192.0.2.1"), f("IP", 11, "10.0.0.9", "192.0.2.10")}, "192.0.2.10 and 192.0.2.1",
       "10.0.0.9 and 10.0.0.5"},
      {"a pseudonym glued to letters is left", {f("IP", 2, "10.0.0.5", "192.0.2.1")}, "v192.0.2.1 (192.0.2.1)",
       "v192.0.2.1 (10.0.0.5)"},
      // The restored original holds another finding's replacement; it must
      // not be rewritten a second time.
      {"restored text is not scanned again",
       {f("EMAIL", 1, "alex.bennett@example.com", "alex.abbott@example.com"),
        f("EMAIL", 2, "zoe@corp.example", "alex.bennett@example.com")},
       "From alex.abbott@example.com to alex.bennett@example.com",
       "From alex.bennett@example.com to zoe@corp.example"},
      // A later category (CUSTOM runs last) replaced an earlier one's token:
      // the token goes back to the first original, not to the token.
      {"a chain of findings goes back to the first original",
       {f("EMAIL", 1, "ann@corp.example", "[EMAIL_1]"), f("CUSTOM", 1, "[EMAIL_1]", "[CUSTOM_1]")},
       "Write [CUSTOM_1].", "Write ann@corp.example."},
      {"a chain through a pseudonym",
       {f("IP", 1, "10.0.0.1", "192.0.2.0"), f("PHONE", 1, "+44 20 7946 0958", "+1-555-0100"),
        f("CUSTOM", 1, "192.0.2.0", "[CUSTOM_1]"), f("CUSTOM", 2, "+1-555-0100", "[CUSTOM_2]")},
       "[CUSTOM_1] [CUSTOM_2] 192.0.2.0", "10.0.0.1 +44 20 7946 0958 10.0.0.1"},
      {"a chain ends at an ambiguous mask",
       {f("SSN", 1, "123-45-6789", "XXX-XX-6789"), f("SSN", 2, "987-65-6789", "XXX-XX-6789"),
        f("CUSTOM", 1, "XXX-XX-6789", "[CUSTOM_1]")},
       "[CUSTOM_1]", "XXX-XX-6789"},
      // One mask for two people: there is no telling whose number it was.
      {"a shared partial mask stays masked",
       {f("SSN", 1, "123-45-6789", "XXX-XX-6789"), f("SSN", 2, "987-65-6789", "XXX-XX-6789"),
        f("SSN", 3, "111-22-3333", "XXX-XX-3333")},
       "XXX-XX-6789 / XXX-XX-3333", "XXX-XX-6789 / 111-22-3333"},
      {"the same finding twice is not ambiguous",
       {f("EMAIL", 1, "a@b.cd", "[EMAIL_1]"), f("EMAIL", 1, "a@b.cd", "[EMAIL_1]")}, "[EMAIL_1]", "a@b.cd"},
      {"empty replacements are ignored", {f("X", 1, "boom", "")}, "abc", "abc"},
      {"letters outside ASCII count as letters", {f("IP", 1, "10.0.0.1", "192.0.2.1")}, "é192.0.2.1 192.0.2.1ü x",
       "é192.0.2.1 192.0.2.1ü x"},
  };
  for (const RestoreCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(restoreIn(c.findings, QString::fromUtf8(c.text)), QString::fromUtf8(c.restored));
  }
}

// Random documents through the fallback sanitizer and back. Values stand
// between blanks and punctuation, as in prose, so each replacement is
// recognisable again; only a mask shared by two numbers may stay.
class RandomDocument {
 public:
  explicit RandomDocument(quint32 seed) : rng_(seed) {}

  // Each value follows a filler phrase and a space, and ends with a comma or full stop, so no
  // letter or digit is glued to it.
  QString make(int values) {
    static const char* kFiller[] = {"Please contact", "or", "see", "regarding the file of", "and also", "then:"};
    QString doc;
    for (int i = 0; i < values; ++i) {
      doc += QString::fromUtf8(kFiller[rng_.bounded(6)]) + u' ' + value() + (rng_.bounded(2) ? QStringLiteral(", ") : QStringLiteral(". "));
    }
    return doc;
  }

 private:
  // Returns n random decimal digits, used for the phone groups and the last group of the
  // hyphenated numbers.
  QString digits(int n) {
    QString s;
    for (int i = 0; i < n; ++i) s += QChar(u'0' + rng_.bounded(10));
    return s;
  }
  QString value() {
    // Small pools so that values repeat and pseudonym numbers grow.
    switch (rng_.bounded(4)) {
      case 0: return QStringLiteral("user%1@mail%2.example").arg(rng_.bounded(30)).arg(rng_.bounded(3));
      case 1: return QStringLiteral("10.%1.%2.%3").arg(rng_.bounded(3)).arg(rng_.bounded(4)).arg(rng_.bounded(256));
      case 2: return QStringLiteral("+44 20 %1 %2").arg(digits(4), digits(4));
      // Half the hyphenated numbers end in 6789. Different numbers then share the partial mask
      // that keeps the last four digits, which gives the ambiguous case that must stay masked.
      default: return QStringLiteral("%1-%2-%3").arg(100 + rng_.bounded(800)).arg(10 + rng_.bounded(89)).arg(rng_.bounded(2) ? QStringLiteral("6789") : digits(4));
    }
  }
  QRandomGenerator rng_;
};

// There are five configurations: plain tokens, pseudonyms, partial masks, and custom rules that
// match replacements made earlier in the same run, which builds chains. Each mode runs 40 seeds of
// 60 values.
TEST(RestoreInTest, RandomDocumentsComeBackAfterSanitizing) {
  const struct {
    const char* mode;
    SanitizeConfig config;
  } modes[] = {
      {"tokens", SanitizeConfig{}},
      {"pseudonyms", SanitizeConfig{}.copyWith({.pseudonymize = true})},
      {"partial masks", SanitizeConfig{}.copyWith({.piiMask = kDefaultPiiMask | kPartialMaskBit})},
      {"custom rule over tokens and pseudonyms",
       SanitizeConfig{}.copyWith({.customRules = QList<CustomPiiRule>{{QStringLiteral("1"), QStringLiteral("t"),
                                                                       QStringLiteral("\\[EMAIL_\\d+\\]|192\\.0\\.2\\.\\d+"), true}},
                                  .pseudonymize = false})},
      {"custom rule over pseudonyms",
       SanitizeConfig{}.copyWith({.customRules = QList<CustomPiiRule>{{QStringLiteral("1"), QStringLiteral("t"),
                                                                       QStringLiteral("\\+1-555-01\\d\\d"), true}},
                                  .pseudonymize = true})},
  };
  for (const auto& m : modes) {
    for (quint32 seed = 1; seed <= 40; ++seed) {
      SCOPED_TRACE(std::string(m.mode) + " seed " + std::to_string(seed));
      const QString doc = RandomDocument(seed).make(60);
      const StubRedaction r = stubRedactPii(doc, m.config);
      ASSERT_FALSE(r.failure);
      // At least one redaction is required, so a seed that detected nothing cannot pass trivially.
      ASSERT_GT(r.count, 0);
      // Expected: the document with every value whose replacement stands
      // for several originals left as that replacement.
      QHash<QString, QSet<QString>> originalsOf;
      // Groups originals by replacement. Only groups larger than one go back into the expected
      // text, and each such original is replaced at every occurrence.
      for (const RedactionFinding& x : r.findings) originalsOf[x.replacement].insert(x.original);
      QString expected = doc;
      for (const RedactionFinding& x : r.findings)
        if (originalsOf[x.replacement].size() > 1) expected.replace(x.original, x.replacement);
      EXPECT_EQ(restoreIn(r.findings, r.text), expected);
    }
  }
}

}  // namespace
}  // namespace pellorin
