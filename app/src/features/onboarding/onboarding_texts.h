// The onboarding screen's texts (English, like the rest of the
// application). Tests find the buttons by these texts too.
#pragma once

#include <QString>

namespace pellorin::onboarding_text {

// Tests find the buttons by these exact strings, so a change here must also be made in those
// tests.
inline QString skip() { return QStringLiteral("Skip"); }
inline QString getStarted() { return QStringLiteral("Get started"); }
inline QString title() { return QStringLiteral("Sanitize before you share"); }
// Names are promised only with an engine that has a name model.
inline QString intro(bool findsNames) {
  // findsNames picks one of two fixed sentences: the false one leaves names out of the list of
  // removed items and adds a sentence saying name detection is missing.
  return findsNames ? QStringLiteral(
                          "Pellorin removes emails, phone numbers, names, health & financial IDs, and secrets from "
                          "your documents before you paste them into an AI chatbot.")
                    : QStringLiteral(
                          "Pellorin removes emails, phone numbers, health & financial IDs, and secrets from your "
                          "documents before you paste them into an AI chatbot. Name detection is not included in "
                          "this build.");
}
inline QString formatPdf() { return QStringLiteral("PDF"); }
inline QString formatWord() { return QStringLiteral("Word (.docx)"); }
inline QString formatSheets() { return QStringLiteral("Excel / CSV"); }
inline QString formatOcr() { return QStringLiteral("OCR Scans"); }
inline QString formatText() { return QStringLiteral("Markdown / Text"); }

// Each privacy promise is given as a title and text pair with matching names.
inline QString noCloudTitle() { return QStringLiteral("No Cloud Uploads"); }
inline QString noCloudText() { return QStringLiteral("All processing runs locally on your device CPU."); }
inline QString ramOnlyTitle() { return QStringLiteral("100% RAM Only"); }
inline QString ramOnlyText() { return QStringLiteral("Zero intermediate files or temp buffers written to disk."); }
inline QString noTelemetryTitle() { return QStringLiteral("Zero Telemetry"); }
inline QString noTelemetryText() { return QStringLiteral("No analytics, conversion trackers, or network SDKs."); }
inline QString noAccountTitle() { return QStringLiteral("No Account Needed"); }
inline QString noAccountText() { return QStringLiteral("Zero registration, zero logins, full privacy immediately."); }

inline QString howItWorks() { return QStringLiteral("How it works"); }
// Steps 0 to 3.
inline QString stepTitle(int i) {
  // Indexes a four-entry array directly, so i must be 0 to 3; each call converts the UTF-8 literal
  // to a new QString.
  static const char* const titles[] = {"Share or open a document", "Review the findings", "Copy the clean text",
                                       "Export an audit report"};
  return QString::fromUtf8(titles[i]);
}
inline QString stepText(int i) {
  static const char* const texts[] = {
      "PDF, DOCX, Excel, CSV, HTML, EPUB, TXT, or images \u2014 everything is processed 100% on your device.",
      "Emails, cards, SSNs, health & legal IDs, court dockets, and secrets are highlighted. Keep false positives "
      "with 1-tap allowlisting.",
      "Paste clean text or realistic pseudonyms into ChatGPT/Claude. Restore real names on-device anytime.",
      "A timestamped Privacy Audit Report shows exactly what was found and removed \u2014 save it as PDF or "
      "Markdown, generated 100% on your device."};
  return QString::fromUtf8(texts[i]);
}
inline QString patternLibraryTitle() { return QStringLiteral("Built-in Pattern Library"); }
// The two adjacent literals form a single string; no separator is added between them.
inline QString patternLibraryText() {
  return QStringLiteral(
      "Checksum-validated detectors for health, legal, and financial IDs \u2014 NPI, DEA, MRNs, court dockets, and "
      "account numbers. Toggle each one in Settings.");
}
inline QString chunkingTitle() { return QStringLiteral("Smart Auto-Chunking"); }
inline QString chunkingText() {
  return QStringLiteral("Splits oversized documents on natural section boundaries automatically.");
}

}  // namespace pellorin::onboarding_text
