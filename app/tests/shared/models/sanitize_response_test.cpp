/*
 * Tests the sanitize response model: parsing category counts and findings from JSON, the reduction
 * percentage, and mapping status codes to error codes. It also covers the success-or-failure
 * result, and diagnostic strings that must show figures but not document content.
 */
#include <gtest/gtest.h>

#include "shared/models/sanitize_response.h"
#include "support/qt_printers.h"

namespace pellorin {
namespace {

struct CountsCase {
  const char* json;
  CategoryCounts expected;
};

// Only JSON objects are read, and keys keep their order in the text. A value counts only as a
// positive whole number, so zero, strings, fractions, negatives, null and arrays drop out, while
// 4294967295 survives as a 64-bit count.
TEST(SanitizeResponseTest, ParseCountsJsonKeepsPositiveIntegersInOrder) {
  const CountsCase cases[] = {
      {R"({"EMAIL":2,"PHONE":0,"IP":"3"})", {{QStringLiteral("EMAIL"), 2}}},
      {R"({"SSN":1,"EMAIL":4})", {{QStringLiteral("SSN"), 1}, {QStringLiteral("EMAIL"), 4}}},
      {R"({"A":1.5,"B":-2,"C":null,"D":[1],"E":4294967295})", {{QStringLiteral("E"), 4294967295ll}}},
      {R"([1,2])", {}},
      {"not json", {}},
      {"   ", {}},
      {"", {}},
  };
  for (const CountsCase& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(SanitizeSuccess::parseCountsJson(QString::fromUtf8(c.json)), c.expected);
  }
}

// Elements that miss a field, hold a string index or are not objects are dropped one by one, and
// the valid ones remain. Extra keys are ignored, and input that is not an array gives an empty
// list.
TEST(SanitizeResponseTest, ParseListSkipsMalformedElementsAndKeepsTheRest) {
  const QString json = QStringLiteral(
      R"([{"kind":"EMAIL","index":1,"original":"a@b.cd","replacement":"[EMAIL_1]"},)"
      R"({"kind":"EMAIL","index":2,"original":"x@y.zz"},)"
      R"({"kind":"PHONE","index":"1","original":"1","replacement":"r"},)"
      R"(7,)"
      R"({"kind":"IP","index":1,"original":"10.0.0.1","replacement":"[IP_1]","extra":true}])");
  const QList<RedactionFinding> expected = {
      {QStringLiteral("EMAIL"), 1, QStringLiteral("a@b.cd"), QStringLiteral("[EMAIL_1]")},
      {QStringLiteral("IP"), 1, QStringLiteral("10.0.0.1"), QStringLiteral("[IP_1]")},
  };
  EXPECT_EQ(RedactionFinding::parseList(json), expected);
  for (const char* notAList : {"{}", "", "[", "null"})
    EXPECT_TRUE(RedactionFinding::parseList(QString::fromUtf8(notAList)).isEmpty()) << notAList;
}

// The percent is (before − after) / before × 100, rounded half away from zero. So 8 → 7 is 12.5 →
// 13, 8 → 9 is −12.5 → −13, and 3 → 2 is 33.3 → 33. A zero before gives 0 instead of dividing.
TEST(SanitizeResponseTest, ReductionPercentRoundsHalvesAwayFromZero) {
  const struct {
    std::int64_t before, after;
    int percent;
  } cases[] = {{200, 150, 25}, {3, 2, 33}, {0, 0, 0}, {0, 10, 0}, {100, 120, -20}, {8, 7, 13}, {8, 9, -13}};
  for (const auto& c : cases) {
    SanitizeSuccess s;
    s.originalTokens = c.before;
    s.sanitizedTokens = c.after;
    EXPECT_EQ(s.reductionPercent(), c.percent) << c.before << " -> " << c.after;
  }
}

// Codes outside the listed ones map to unknown, and 4294967296 does too. This shows the 64-bit
// status is not cut to 32 bits, where it would read as 0 and map to ok.
TEST(SanitizeResponseTest, FromCodeTakesTheListedCodesAndUnknownOtherwise) {
  const struct {
    std::int64_t status;
    SanitizeErrorCode code;
  } cases[] = {{0, SanitizeErrorCode::ok},       {6, SanitizeErrorCode::encryptedPdf},
               {9, SanitizeErrorCode::outOfMemory}, {10, SanitizeErrorCode::invalidPiiRegex},
               {11, SanitizeErrorCode::documentTooComplex}, {12, SanitizeErrorCode::unknown},
               {-1, SanitizeErrorCode::unknown},
               {99, SanitizeErrorCode::unknown}, {4294967296ll, SanitizeErrorCode::unknown}};
  for (const auto& c : cases) EXPECT_EQ(sanitizeErrorCodeFromCode(c.status), c.code) << c.status;
  EXPECT_EQ(toString(SanitizeErrorCode::ok), QStringLiteral("SanitizeErrorCode.ok"));
}

TEST(SanitizeResponseTest, ResultHoldsExactlyOneSide) {
  const SanitizeResult ok = SanitizeSuccess{};
  const SanitizeResult bad = SanitizeFailure::of(SanitizeErrorCode::parseFailed);
  EXPECT_TRUE(ok.isSuccess());
  EXPECT_FALSE(ok.isFailure());
  ASSERT_TRUE(bad.isFailure());
  EXPECT_EQ(bad.failure().message, QStringLiteral("The file could not be parsed."));
  EXPECT_NE(ok, bad);
}

TEST(SanitizeResponseTest, DiagnosticFormsShowFiguresNotContent) {
  SanitizeSuccess s;
  s.markdown = QStringLiteral("Hi [EMAIL_1]");
  s.sourceText = QStringLiteral("Hi ann@corp.example");
  s.findings = {{QStringLiteral("EMAIL"), 1, QStringLiteral("ann@corp.example"), QStringLiteral("[EMAIL_1]")}};
  s.counts = {{QStringLiteral("EMAIL"), 1}};
  const QString text = s.toString() + s.findings[0].toString();
  EXPECT_FALSE(text.contains(QStringLiteral("ann@"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("counts: {EMAIL: 1}")));
  EXPECT_EQ(SanitizeFailure::of(SanitizeErrorCode::parseFailed).toString(),
            QStringLiteral("SanitizeFailure(SanitizeErrorCode.parseFailed, The file could not be parsed.)"));
}

}  // namespace
}  // namespace pellorin
