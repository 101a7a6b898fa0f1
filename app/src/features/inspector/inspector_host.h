// InspectorHost: what the inspector screen asks of the rest of the
// application: the desktop menu actions (open a file or a batch, copy,
// save, share and export the result, open an assistant), the clipboard and
// navigation. The shell gives the screen its implementation
// (shell/default_inspector_host.h), which reaches the other screens.
//
// Every result action receives the success state on screen, so a report or
// an export always describes the result the user is looking at (its
// document and the configuration it was made with). GUI thread only;
// `from` is the view that asks, for navigation and messages.
#pragma once

#include <QString>

#include "core/screens/inspector/inspector_state.h"
#include "core/services/deep_link_service.h"
#include "shared/models/document_text.h"

class QWidget;

namespace pellorin {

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
  virtual void copyText(const DocumentText& text) = 0;
};

}  // namespace pellorin
