// DefaultInspectorHost: the inspector's actions done through the
// application's services: document intake (the open dialog; the notifier
// reads the file as part of its run), document export (atomic saves,
// shares), the deep links and the clipboard, the batch screen, the export
// sheets and the window's navigator. Every outcome is shown: a failed
// save, share or launch says so and why. GUI thread only.
#pragma once

#include <optional>

#include <QString>

#include "features/inspector/inspector_host.h"
#include "shared/models/source_document.h"

namespace pellorin {

class InspectorNotifier;

class DefaultInspectorHost final : public InspectorHost {
 public:
  explicit DefaultInspectorHost(InspectorNotifier& inspector) : inspector_(inspector) {}

  void openFile(QWidget* from) override;
  void openBatch(QWidget* from) override;
  void copyResult(QWidget* from, const InspectorSuccess& success) override;
  void saveResultMarkdown(QWidget* from, const InspectorSuccess& success) override;
  void shareResultMarkdown(QWidget* from, const InspectorSuccess& success) override;
  void exportNotebooklm(QWidget* from, const InspectorSuccess& success) override;
  void openAuditReport(QWidget* from, const InspectorSuccess& success) override;
  void openInAiApp(QWidget* from, const InspectorSuccess& success, AiApp app) override;
  void openRoute(QWidget* from, const QString& path) override;
  void copyText(const DocumentText& text) override;

 private:
  InspectorNotifier& inspector_;
};

// The name a saved or shared result suggests: the document's stem and
// "-sanitized.md" ("report.pdf" gives "report-sanitized.md", never the
// name of a Markdown original beside it); "sanitized_document.md" without
// a document.
[[nodiscard]] QString sanitizedMarkdownFileName(const std::optional<SourceDocument>& document);

}  // namespace pellorin
