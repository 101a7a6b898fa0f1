// InspectorHost: what the inspector screen asks of the rest of the
// application: the desktop menu actions (open a file or a batch, copy,
// save, share and export the result, open an assistant), the clipboard and
// navigation.
//
// Every result action receives the success state on screen, so a report or
// an export always describes the result the user is looking at (its
// document and the configuration it was made with).
//
// DefaultInspectorHost does these through the application's services:
// document intake (the open dialog; the notifier reads the file as part of
// its run), document export (atomic saves, shares), the deep links and
// the clipboard, plus the window's navigator. Every outcome is shown: a
// failed save, share or launch says so and why. GUI thread only; `from` is
// the view that asks, for navigation and messages.
#pragma once

#include <QString>

#include "core/screens/inspector/inspector_state.h"
#include "core/services/deep_link_service.h"

class QWidget;

namespace pellorin {

class InspectorNotifier;

class InspectorHost {
 public:
  virtual ~InspectorHost() = default;

  // Lets the user pick one file and runs it in the inspector.
  virtual void openFile(QWidget* from) = 0;
  virtual void openBatch(QWidget* from) = 0;
  virtual void copyResult(QWidget* from, const InspectorSuccess& success) = 0;
  virtual void saveResultMarkdown(QWidget* from, const InspectorSuccess& success) = 0;
  virtual void shareResultMarkdown(QWidget* from, const InspectorSuccess& success) = 0;
  virtual void exportNotebooklm(QWidget* from, const InspectorSuccess& success) = 0;
  virtual void openAuditReport(QWidget* from, const InspectorSuccess& success) = 0;
  virtual void openInAiApp(QWidget* from, const InspectorSuccess& success, AiApp app) = 0;
  virtual void openRoute(QWidget* from, const QString& path) = 0;
  virtual void copyText(const QString& text) = 0;
};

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
  void copyText(const QString& text) override;

 private:
  InspectorNotifier& inspector_;
};

// The name a saved or shared result suggests: the document's stem and
// "-sanitized.md" ("report.pdf" gives "report-sanitized.md", never the
// name of a Markdown original beside it); "sanitized_document.md" without
// a document.
[[nodiscard]] QString sanitizedMarkdownFileName(const std::optional<SourceDocument>& document);

}  // namespace pellorin
