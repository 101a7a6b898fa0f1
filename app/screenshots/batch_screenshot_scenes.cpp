/*
 * Puts the main window into the batch and export-sheet states that the screenshot script names.
 * The working-batch scene gives the scope a sanitizer that never finishes and a recognizer that
 * finds no text. It then pushes the batch route through the app's navigator and adds six files.
 * The two export scenes open their sheet over the navigator's current page with one fixed result,
 * then click a named button. Each scene returns whether its widgets got shown.
 */
#include "batch_screenshot_scenes.h"

#include <QButtonGroup>
#include <QMainWindow>
#include <QPromise>
#include <QPushButton>

#include <list>

#include "core/providers/provider_scope.h"
#include "core/screens/batch/batch_notifier.h"
#include "core/seams/document_seams.h"
#include "features/export_sheets/audit_report_sheet.h"
#include "features/export_sheets/notebooklm_export_sheet.h"
#include "kit/navigator.h"
#include "shell/pellorin_app.h"
#include "kit/routes.h"

namespace pellorin {
namespace {

// Extraction that never ends, so the picture holds an item at work.
class StillSanitizer final : public DocumentSanitizer {
 public:
  bool isStub() const override { return false; }
  bool supportsDeepScan() const override { return false; }
  QFuture<SanitizeResult> sanitizeText(QString, SanitizeConfig) override { return never(); }
  QFuture<SanitizeResult> sanitizeDocument(SourceDocument, SanitizeConfig) override { return never(); }
  QFuture<SanitizeResult> sanitizeBytes(QByteArray, SanitizeConfig) override { return never(); }

 private:
  // Each call starts a new promise and returns its future. The promise stays in pending_ and is
  // never finished, so the future keeps running while this sanitizer lives; a QPromise destroyed
  // unfinished would cancel and finish it.
  QFuture<SanitizeResult> never() {
    pending_.emplace_back().start();
    return pending_.back().future();
  }
  // A std::list, so that adding a promise never moves the ones whose futures are already handed
  // out.
  std::list<QPromise<SanitizeResult>> pending_;
};

// Recognition that finds nothing, so the picture holds a failed item.
class BlindRecognizer final : public TextRecognizer {
 public:
  QFuture<QString> recognizeTextFromPath(const QString&, const QStringList&) override {
    // Answers at once with an empty string, for a path and for bytes alike.
    return QtFuture::makeReadyFuture(QString());
  }
  QFuture<QString> recognizeTextFromBytes(const QByteArray&, bool, const QStringList&) override {
    return QtFuture::makeReadyFuture(QString());
  }
};

SourceDocument doc(const QString& name, SourceDocumentKind kind, std::optional<QString> text, std::optional<QByteArray> bytes) {
  // The third and sixth fields are left empty; only the text or the bytes given are set.
  return SourceDocument{name, kind, std::nullopt, std::move(bytes), std::move(text), std::nullopt};
}

// One fixed result for both export sheets: the same 400-sentence body under three file names,
// joined by the batch's own combiner. The counts 9 + 3 + 2 add up to the 14 redactions, and there
// is one finding for each of the three types.
InspectorSuccess sampleSuccess() {
  const QStringList names{QStringLiteral("Q3 board minutes.pdf"), QStringLiteral("Vendor contract.docx"),
                          QStringLiteral("Payroll export.csv")};
  QList<std::pair<QString, QString>> parts;
  QString body;
  for (int i = 0; i < 400; ++i) body += QStringLiteral("Contact [PERSON_1] at [EMAIL_1] about invoice %1. ").arg(i);
  for (const QString& n : names) parts.append({n, body});
  InspectorSuccess s;
  s.result.markdown = BatchNotifier::combineDocumentTexts(parts);
  s.result.redactions = 14;
  s.result.executionMs = 38;
  s.result.originalTokens = 9120;
  s.result.sanitizedTokens = 8764;
  s.result.findings = {
      {QStringLiteral("EMAIL"), 1, QStringLiteral("dana.levi@example.com"), QStringLiteral("[EMAIL_1]")},
      {QStringLiteral("PHONE"), 1, QStringLiteral("+972 52-555-0199"), QStringLiteral("[PHONE_1]")},
      {QStringLiteral("NAME"), 1, QStringLiteral("Dana Levi"), QStringLiteral("[PERSON_1]")},
  };
  s.result.counts = {{QStringLiteral("EMAIL"), 9}, {QStringLiteral("PHONE"), 3}, {QStringLiteral("NAME"), 2}};
  // The result's document is a text named for the batch; it carries the combined text and, in its
  // last field, the three file names.
  s.document = SourceDocument{QStringLiteral("Batch (3 files)"), SourceDocumentKind::text, std::nullopt, std::nullopt,
                              s.result.markdown.toString(), names};
  return s;
}

QWidget* homeOf(QMainWindow& window) {
  auto* app = qobject_cast<PellorinApp*>(window.centralWidget());
  // The navigator's current page when the central widget is the app and has a navigator; otherwise
  // the central widget itself, which may be null.
  return app != nullptr && app->navigator() != nullptr ? app->navigator()->currentPage() : window.centralWidget();
}

}  // namespace

bool showBatchScene(ProviderScope& scope, QMainWindow& window, const QString& scene) {
  if (scene == QLatin1String("batch-working")) {
    // Both providers are replaced before the route is pushed and the files added, so the batch's
    // work goes to these instances.
    scope.read(documentSanitizerProvider).sanitizer = std::make_shared<StillSanitizer>();
    scope.read(textRecognizerProvider).recognizer = std::make_shared<BlindRecognizer>();
    auto* app = qobject_cast<PellorinApp*>(window.centralWidget());
    // False when the central widget is not the app, has no navigator, or the route could not be
    // pushed; no files are added then.
    if (app == nullptr || app->navigator() == nullptr || !app->navigator()->pushNamed(routes::kBatch)) return false;
    (void)scope.read(batchProvider)
        .addFiles({doc(QStringLiteral("Q3 board minutes.pdf"), SourceDocumentKind::pdf, QStringLiteral("minutes"), std::nullopt),
                   doc(QStringLiteral("Vendor contract.docx"), SourceDocumentKind::docx, QStringLiteral("contract"), std::nullopt),
                   doc(QStringLiteral("Scanned receipt.png"), SourceDocumentKind::image, std::nullopt, std::nullopt),
                   doc(QStringLiteral("Payroll export.csv"), SourceDocumentKind::csv, std::nullopt, QByteArray("a,b")),
                   doc(QStringLiteral("Customer list.xlsx"), SourceDocumentKind::xlsx, std::nullopt, QByteArray("x")),
                   doc(QStringLiteral("Release notes.html"), SourceDocumentKind::html, std::nullopt, QByteArray("h"))});
    // Reached once the six files are handed over: two carry text, the image carries neither text
    // nor bytes, and the last three carry bytes only.
    return true;
  }
  if (scene == QLatin1String("audit-report")) {
    AuditReportSheet* sheet = AuditReportSheet::show(homeOf(window), sampleSuccess());
    // Clicks the sheet's detailFull button when it has one. Without it the sheet stays at its
    // first view, and the scene still counts as shown.
    if (auto* full = sheet ? sheet->findChild<QPushButton*>(QStringLiteral("detailFull")) : nullptr) full->click();
    return sheet != nullptr;
  }
  if (scene == QLatin1String("notebooklm-export")) {
    NotebooklmExportSheet* sheet = NotebooklmExportSheet::show(homeOf(window), sampleSuccess());
    // Same pattern with the limit25k button.
    if (auto* limit = sheet ? sheet->findChild<QPushButton*>(QStringLiteral("limit25k")) : nullptr) limit->click();
    return sheet != nullptr;
  }
  return false;
}

}  // namespace pellorin
