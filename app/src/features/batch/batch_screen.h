// BatchScreen: the page on which the user gathers documents for a batch,
// watches them being extracted and sends the combined text to the
// inspector. It shows batchProvider's state and leaves all work to the
// BatchNotifier; it holds no data of its own.
//
// Entry points (GUI thread):
//   openBatchScreen(from)   "Batch Sanitize": closes every pushed page of
//                           `from`'s navigator, empties the batch and pushes
//                           the page; a combined document the user sends
//                           goes to the inspector.
//   "/batch"                the same as a named route (AppRouter).
//
// The page is a drop target for files while it is open, also during
// extraction. Leaving it by the back button returns no document; the batch
// keeps its items until the next "Batch Sanitize".
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

#include "shared/models/source_document.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace pellorin {

class BatchNotifier;
class ProviderScope;

class BatchScreen final : public QWidget {
  Q_OBJECT
 public:
  // Receives the combined document after the page has closed itself.
  using OnDocument = std::function<void(const SourceDocument&)>;

  BatchScreen(ProviderScope& scope, OnDocument onDocument, QWidget* parent = nullptr);

  // The handlers the buttons run (public for tests).
  void handleChooseFiles();
  void handleSanitizeInInspector();

 private:
  void rebuild();
  QWidget* buildIdlePanel();
  QWidget* buildFileList();
  QWidget* buildOverview();
  void close(const std::optional<SourceDocument>& document);

  BatchNotifier& batch_;
  OnDocument onDocument_;
  QToolButton* clear_ = nullptr;
  QStackedWidget* bodies_ = nullptr;
  QWidget* idle_ = nullptr;
  QWidget* working_ = nullptr;
  QVBoxLayout* workingLayout_ = nullptr;
  QWidget* list_ = nullptr;
  QWidget* overview_ = nullptr;
};

// "Batch Sanitize" from a view: resets the batch and pushes the page.
void openBatchScreen(QWidget* from);

// The route builder for "/batch": empties the batch; a combined document
// goes to `onDocument` (the shell hands it to the inspector).
[[nodiscard]] QWidget* buildBatchRoute(ProviderScope& scope, BatchScreen::OnDocument onDocument);

}  // namespace pellorin
