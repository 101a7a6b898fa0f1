/*
 * Checks how a feedback draft becomes a message. The subject is a category prefix plus a trimmed
 * field, and the body is trimmed details with an optional device block. The mailto link must
 * percent-encode every value, so that decoding its query gives back exactly feedbackSubject and
 * feedbackBody. The clipboard text puts the address and subject in front of the same body.
 */
#include "core/screens/settings/feedback_message.h"

#include <gtest/gtest.h>

#include <QUrlQuery>

namespace pellorin::settings {
namespace {

// These values show up as the body's "App Version" and "Platform" lines.
const DeviceInfo kDevice{"1.2.3", "linux Debian GNU/Linux 12 (bookworm)"};

TEST(FeedbackSubject, PrefixAndTrimmedField) {
  struct Row {
    FeedbackDraft draft;
    QString expected;
  };
  // Pattern suggestions take the trimmed pattern name or "New Pattern Request". The other
  // categories take the trimmed subject, and a blank one falls back to "Pellorin".
  const Row rows[] = {
      {{.category = FeedbackCategory::patternRequest}, "[Pattern Suggestion] New Pattern Request"},
      {{.category = FeedbackCategory::patternRequest, .patternName = "  French Tax ID "}, "[Pattern Suggestion] French Tax ID"},
      {{.category = FeedbackCategory::issue, .subject = "  Crash on open  "}, "[Bug Report] Crash on open"},
      {{.category = FeedbackCategory::issue, .subject = "   "}, "[Bug Report] Pellorin"},
      {{.category = FeedbackCategory::feature}, "[Feature Request] Pellorin"},
      {{.category = FeedbackCategory::general, .subject = "Hi"}, "[Feedback] Hi"},
      // The subject field is ignored for pattern suggestions and the pattern name for the others.
      {{.category = FeedbackCategory::general, .subject = "", .patternName = "IBAN"}, "[Feedback] Pellorin"},
  };
  for (const Row& row : rows) EXPECT_EQ(feedbackSubject(row.draft), row.expected);
}

TEST(FeedbackBody, Layouts) {
  struct Row {
    const char* name;
    FeedbackDraft draft;
    QString expected;
  };
  const QString device =
      "\n--- Device Information ---\nApp Version: 1.2.3\nPlatform: linux Debian GNU/Linux 12 (bookworm)\n"
      "Zero-cloud privacy verified (no document data included).\n";
  // Details are trimmed and end with one newline, so empty details give "\n". The "with device"
  // row leaves includeDeviceInfo unset and still gets the device block after the details, so the
  // block is on by default.
  const Row rows[] = {
      {"details only", {.details = " It froze. \n", .includeDeviceInfo = false}, "It froze.\n"},
      {"empty details", {.includeDeviceInfo = false}, "\n"},
      {"with device", {.details = "x"}, "x\n" + device},
      {"pattern",
       {.category = FeedbackCategory::patternRequest, .details = "ctx", .patternName = " NIR ", .sampleFormat = " 1 23 ",
        .includeDeviceInfo = false},
       "Pattern Name / Standard:\nNIR\n\nSample Format or Regex:\n1 23\n\nDescription / Context:\nctx\n"},
  };
  for (const Row& row : rows) EXPECT_EQ(feedbackBody(row.draft, kDevice), row.expected) << row.name;
  // An empty version is written as "unknown".
  EXPECT_TRUE(feedbackBody({.details = "x"}, {"", "linux"}).contains("App Version: unknown\n"));
}

TEST(FeedbackMailLink, EveryValueIsPercentEncodedAndReadsBackUnchanged) {
  const FeedbackDraft draft{.category = FeedbackCategory::issue,
                            .subject = "a&b=c?d#e+f 100%",
                            .details = "Line one\nLine two: é ✓ <tag>",
                            .includeDeviceInfo = false};
  const QUrl link = feedbackMailLink("support@pellorin.app", draft, kDevice);
  ASSERT_TRUE(link.isValid());
  const QByteArray encoded = link.toEncoded();
  // '[', ']', spaces, '&', '=', '?', '#', '+' and '%' from the subject all show up encoded, so
  // none of them can end a field early.
  EXPECT_TRUE(encoded.startsWith("mailto:support@pellorin.app?subject=%5BBug%20Report%5D%20a%26b%3Dc%3Fd%23e%2Bf%20100%25"))
      << encoded.constData();
  EXPECT_TRUE(encoded.contains("&body=Line%20one%0ALine%20two%3A%20%C3%A9%20%E2%9C%93%20%3Ctag%3E%0A")) << encoded.constData();
  // One '?' and one '&' separate the fields: nothing of the text leaks into the structure.
  EXPECT_EQ(encoded.count('?'), 1);
  EXPECT_EQ(encoded.count('&'), 1);
  // An unencoded '#' would start a fragment and cut off the rest of the link.
  EXPECT_EQ(encoded.count('#'), 0);
  // A mail program decoding the query gets the exact texts back.
  const QUrlQuery query(link);
  EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), feedbackSubject(draft));
  EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded), feedbackBody(draft, kDevice));
}

TEST(FeedbackClipboard, NamesAddressSubjectAndBody) {
  const FeedbackDraft draft{.category = FeedbackCategory::feature, .details = "More", .includeDeviceInfo = false};
  // Expected layout: a To line, a Subject line, a blank line, then the body.
  EXPECT_EQ(feedbackClipboardText("help@x.org", draft, kDevice),
            "To: help@x.org\nSubject: [Feature Request] Pellorin\n\nMore\n");
}

}  // namespace
}  // namespace pellorin::settings
