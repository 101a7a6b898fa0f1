// InspectorHost: what the inspector screen asks of the rest of the
// application: the desktop menu actions (open a file or a batch, copy,
// save, share and export the result, open an assistant), the document
// intake for dropped files, the clipboard and navigation.
//
// Every result action receives the success state on screen, so a report or
// an export always describes the result the user is looking at (its
// document and the configuration it was made with).
//
// DefaultInspectorHost does these with the platform services (file
// dialogs, share, clipboard, link launcher) and the window's navigator.
// GUI thread only; `from` is the view that asks, for navigation and
// messages.
#pragma once

#include <QFuture>
#include <QString>

#include <optional>

#include "features/inspector/inspector_state.h"

class QWidget;

namespace pellorin {

class InspectorNotifier;

enum class AiApp { chatgpt, claude };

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

  // A dropped file as a document; none for an empty path or a file that
  // cannot be read. Reads off the GUI thread.
  [[nodiscard]] virtual QFuture<std::optional<SourceDocument>> fromSharedPath(const QString& path) = 0;
  virtual void copyText(const QString& text) = 0;
};

// Builds a document from a file's bytes: the kind sniffed from the
// content, text files decoded as strict UTF-8 (no text when they are not).
[[nodiscard]] SourceDocument documentFromFile(const QString& path, const QByteArray& bytes);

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
  [[nodiscard]] QFuture<std::optional<SourceDocument>> fromSharedPath(const QString& path) override;
  void copyText(const QString& text) override;

 private:
  InspectorNotifier& inspector_;
};

// The name a saved or shared result suggests: the document's stem and
// "-sanitized.md" ("report.pdf" gives "report-sanitized.md", never the
// name of a Markdown original beside it); "sanitized_document.md" without
// a document.
[[nodiscard]] QString sanitizedMarkdownFileName(const std::optional<SourceDocument>& document);

// The open dialog's extensions: the formats the engine reads.
[[nodiscard]] QStringList openDialogExtensions();

}  // namespace pellorin
