// BatchScreen: the page on which the user gathers documents for a batch,
// watches them being extracted and sends the combined text to the
// inspector. It shows batchProvider's state and leaves all work to the
// BatchNotifier; it holds no data of its own. Its widgets are built once and
// set from each state in sync(); an item's row is kept by the item's id for
// as long as the item is in the batch.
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

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <cstdint>

#include <functional>

#include "shared/models/source_document.h"

class QFrame;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace pellorin {

class BatchNotifier;
struct AppColors;
class ProviderScope;
class Spinner;
struct BatchItem;

class BatchScreen final : public QWidget {
  Q_OBJECT
 public:
  // Receives the combined document after the page has closed itself.
  using OnDocument = std::function<void(const SourceDocument&)>;

  BatchScreen(ProviderScope& scope, OnDocument onDocument, QWidget* parent = nullptr);

  // The handlers the buttons run (public for tests).
  void handleChooseFiles();
  void handleSanitizeInInspector();

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // One item's row, kept for as long as the item is in the batch.
  struct ItemRow {
    QFrame* divider;  // above the row; hidden for the first
    QWidget* row;
    QLabel* kind;
    QLabel* name;
    Spinner* spinner;
    QLabel* check;
    QLabel* status;
    QToolButton* remove;
  };

  QWidget* buildIdlePanel();
  QWidget* buildFileList();
  QWidget* buildOverview();
  ItemRow buildRow(std::uint64_t id);
  void syncRow(const ItemRow& row, const BatchItem& item, int index);
  void sync();
  void restyle();
  void restyleRow(const ItemRow& row);
  void close(const std::optional<SourceDocument>& document);

  BatchNotifier& batch_;
  OnDocument onDocument_;
  QToolButton* clear_ = nullptr;
  QStackedWidget* bodies_ = nullptr;
  QWidget* idle_ = nullptr;
  QWidget* working_ = nullptr;
  // The file list.
  const AppColors* styledWith_ = nullptr;  // the theme the colours were set for
  QLabel* selectedCount_ = nullptr;
  Spinner* headerSpinner_ = nullptr;
  QLabel* headerBusy_ = nullptr;
  QFrame* headerDivider_ = nullptr;
  QWidget* rowsHost_ = nullptr;
  QVBoxLayout* rows_ = nullptr;
  QHash<std::uint64_t, ItemRow> itemRows_;  // by item id
  // The overview.
  QLabel* totalFiles_ = nullptr;
  QLabel* readyCount_ = nullptr;
  QPushButton* sanitize_ = nullptr;
  QPushButton* addMore_ = nullptr;
};

// "Batch Sanitize" from a view: resets the batch and pushes the page.
void openBatchScreen(QWidget* from);

// The route builder for "/batch": empties the batch; a combined document
// goes to `onDocument` (the shell hands it to the inspector).
[[nodiscard]] QWidget* buildBatchRoute(ProviderScope& scope, BatchScreen::OnDocument onDocument);

}  // namespace pellorin
