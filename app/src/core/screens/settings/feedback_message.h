// The feedback message: its category, subject, body, mail link and the
// clipboard text used when no mail program answers.
//
// Usage:
//   FeedbackDraft d{.category = FeedbackCategory::issue, .subject = "Crash"};
//   QUrl link = feedbackMailLink(supportAddress(), d, deviceInfo);
//
// Pure functions over values; safe from any thread.
#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace pellorin::settings {

enum class FeedbackCategory { issue, feature, patternRequest, general };

struct FeedbackCategoryInfo {
  FeedbackCategory category;
  QString label;   // the selector's text
  QString prefix;  // the subject's prefix
};
// The four categories in the selector's order.
[[nodiscard]] const QList<FeedbackCategoryInfo>& feedbackCategories();

struct FeedbackDraft {
  FeedbackCategory category = FeedbackCategory::general;
  QString subject{};
  QString details{};
  QString patternName{};
  QString sampleFormat{};
  bool includeDeviceInfo = true;
};

// What the device-information block says.
struct DeviceInfo {
  QString appVersion;  // empty reads "unknown"
  QString platform;    // "linux Debian GNU/Linux 12 (bookworm)"
};
// The running system's platform text.
[[nodiscard]] QString currentPlatformText();

[[nodiscard]] QString feedbackSubject(const FeedbackDraft& draft);
[[nodiscard]] QString feedbackBody(const FeedbackDraft& draft, const DeviceInfo& device);
// "mailto:<address>?subject=...&body=..." with every value percent-encoded
// (UTF-8; only unreserved characters stay as they are), so line feeds,
// "&", "?" and "#" in the text reach the mail program unchanged.
[[nodiscard]] QUrl feedbackMailLink(const QString& supportAddress, const FeedbackDraft& draft,
                                    const DeviceInfo& device);
// "To: <address>\nSubject: <subject>\n\n<body>".
[[nodiscard]] QString feedbackClipboardText(const QString& supportAddress, const FeedbackDraft& draft,
                                            const DeviceInfo& device);

}  // namespace pellorin::settings
