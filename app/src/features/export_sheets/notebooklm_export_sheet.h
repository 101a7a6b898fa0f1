// NotebooklmExportSheet: the modal that exports the current sanitized
// result as Markdown sources for NotebookLM: it shows how the text splits
// under the chosen words-per-source limit and saves every part into a
// folder or shares them at once.
//
// Entry point (GUI thread):
//   NotebooklmExportSheet::show(from, success);  // the inspector's success state
//
// Texts over 250,000 characters are split on a worker; a split that
// finishes after the limit changed again (or after the sheet closed) is
// dropped, so the statistics and the files always belong to the selected
// limit. Files go through DocumentExportService; a folder that already
// holds one of the files is written only after "Overwrite", and a failed
// write is reported with the files written before it.
#pragma once

#include <QList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

#include "core/screens/inspector/inspector_state.h"
#include "core/services/document_export_service.h"
#include "shared/models/document_text.h"
#include "shared/models/notebooklm_splitter.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace pellorin {

class AdaptiveModal;

class NotebooklmExportSheet final : public QWidget {
  Q_OBJECT
 public:
  // The segments, in order: 475k (max), 100k, 50k, 25k.
  static constexpr int kLimits[] = {475000, 100000, 50000, 25000};
  static constexpr qsizetype kWorkerThreshold = 250000;

  NotebooklmExportSheet(const InspectorSuccess& success, AdaptiveModal* modal);

  static NotebooklmExportSheet* show(QWidget* from, const InspectorSuccess& success);

  [[nodiscard]] int wordLimit() const { return limit_; }
  [[nodiscard]] bool computing() const { return computing_; }
  [[nodiscard]] bool busy() const { return busy_; }
  [[nodiscard]] const std::optional<NotebooklmSplitResult>& result() const { return result_; }
  // The files the actions write, in part order.
  [[nodiscard]] QList<ExportFile> buildFiles() const;

  void setWordLimit(int limit);
  void saveAll();
  void shareAll();

 Q_SIGNALS:
  // A split has been stored (for tests and the screenshot scene).
  void resultReady();

 private:
  void recompute();
  void showResult();
  void updateButtons();
  void run(const std::function<void(std::function<void()> done)>& action);

  InspectorSuccess success_;
  AdaptiveModal* modal_;
  QWidget* host_;
  DocumentText text_;
  QString title_;
  std::optional<QStringList> names_;
  int limit_ = kLimits[0];
  std::optional<NotebooklmSplitResult> result_;
  bool computing_ = false;
  bool busy_ = false;
  std::uint64_t generation_ = 0;

  QStackedWidget* statsStack_ = nullptr;
  QWidget* stats_ = nullptr;
  QVBoxLayout* statsLayout_ = nullptr;
  QPushButton* share_ = nullptr;
  QPushButton* save_ = nullptr;
};

}  // namespace pellorin
