/*
 * Builds the feedback mail from a draft. The subject takes its prefix from the category table; the
 * body puts the pattern fields first for pattern requests. The device block is appended when asked
 * for. The same subject and body feed both the mailto link and the clipboard text, so the two
 * always match.
 */
#include "core/screens/settings/feedback_message.h"

#include <QSysInfo>

namespace pellorin::settings {

// Built once on first call; its order is the selector's order.
const QList<FeedbackCategoryInfo>& feedbackCategories() {
  static const QList<FeedbackCategoryInfo> table = {
      {FeedbackCategory::issue, QStringLiteral("Report Issue"), QStringLiteral("[Bug Report]")},
      {FeedbackCategory::feature, QStringLiteral("Suggest Feature"), QStringLiteral("[Feature Request]")},
      {FeedbackCategory::patternRequest, QStringLiteral("Suggest Pattern"), QStringLiteral("[Pattern Suggestion]")},
      {FeedbackCategory::general, QStringLiteral("General"), QStringLiteral("[Feedback]")},
  };
  return table;
}

QString currentPlatformText() {
  return QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::prettyProductName();
}

QString feedbackSubject(const FeedbackDraft& draft) {
  QString prefix;
  // A category missing from the table leaves the prefix empty.
  for (const auto& info : feedbackCategories()) {
    if (info.category == draft.category) prefix = info.prefix;
  }
  if (draft.category == FeedbackCategory::patternRequest) {
    const QString name = draft.patternName.trimmed();
    // A pattern name "IBAN" gives "[Pattern Suggestion] IBAN"; a blank name gives "[Pattern
    // Suggestion] New Pattern Request".
    return name.isEmpty() ? prefix + QStringLiteral(" New Pattern Request") : prefix + QLatin1Char(' ') + name;
  }
  const QString subject = draft.subject.trimmed();
  // A blank subject with the issue category gives "[Bug Report] Pellorin".
  return prefix + QLatin1Char(' ') + (subject.isEmpty() ? QStringLiteral("Pellorin") : subject);
}

QString feedbackBody(const FeedbackDraft& draft, const DeviceInfo& device) {
  QString body;
  // Every line ends in LF, so an empty string makes a blank line and the body always ends with LF.
  const auto line = [&body](const QString& text) { body += text + QLatin1Char('\n'); };
  if (draft.category == FeedbackCategory::patternRequest) {
    line(QStringLiteral("Pattern Name / Standard:"));
    line(draft.patternName.trimmed());
    line(QString());
    line(QStringLiteral("Sample Format or Regex:"));
    line(draft.sampleFormat.trimmed());
    line(QString());
    line(QStringLiteral("Description / Context:"));
  }
  // Details are always written, even when empty, and follow the pattern heading when there is one.
  line(draft.details.trimmed());
  if (draft.includeDeviceInfo) {
    line(QString());
    line(QStringLiteral("--- Device Information ---"));
    line(QStringLiteral("App Version: ") + (device.appVersion.isEmpty() ? QStringLiteral("unknown") : device.appVersion));
    line(QStringLiteral("Platform: ") + device.platform);
    line(QStringLiteral("Zero-cloud privacy verified (no document data included)."));
  }
  return body;
}

QUrl feedbackMailLink(const QString& supportAddress, const FeedbackDraft& draft, const DeviceInfo& device) {
  // Only '@' is kept literal in the address. Subject and body are fully percent-encoded, so the
  // '&' and '?' used here are the only separators.
  QByteArray encoded = "mailto:" + QUrl::toPercentEncoding(supportAddress, "@");
  encoded += "?subject=" + QUrl::toPercentEncoding(feedbackSubject(draft));
  encoded += "&body=" + QUrl::toPercentEncoding(feedbackBody(draft, device));
  // StrictMode parses the already-encoded bytes without re-encoding them.
  return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

QString feedbackClipboardText(const QString& supportAddress, const FeedbackDraft& draft, const DeviceInfo& device) {
  return QStringLiteral("To: ") + supportAddress + QLatin1Char('\n') + QStringLiteral("Subject: ") +
         feedbackSubject(draft) + QStringLiteral("\n\n") + feedbackBody(draft, device);
}

}  // namespace pellorin::settings
