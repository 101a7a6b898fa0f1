// The inspector's bodies other than the result view:
//   IdleBody     the start page: drop zone, sample, batch, guarantees;
//   LoadingBody  the spinner while a new document is being read;
//   ErrorBody    the failure's message with "Retry".
// GUI thread only.
#pragma once

#include <QWidget>

#include "shared/models/sanitize_response.h"
#include "shared/models/tokenizer_type.h"

class QLabel;

namespace pellorin {

class ModelSelectorDropdown;

class IdleBody final : public QWidget {
  Q_OBJECT
 public:
  explicit IdleBody(QWidget* parent = nullptr);
  // What the "Native Engine" guarantee says: only what this build's engine
  // does (a name model is optional; the library may be missing).
  void showEngine(bool engineLoaded, bool findsNames);
  [[nodiscard]] static QString engineGuarantee(bool engineLoaded, bool findsNames);

 Q_SIGNALS:
  void openFile();
  void trySample();
  void openBatch();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* dropZone_;
  QLabel* engineLine_ = nullptr;
};

// A turning arc, painted; announced as "Processing document".
class Spinner final : public QWidget {
  Q_OBJECT
 public:
  explicit Spinner(QWidget* parent = nullptr);
  [[nodiscard]] QSize sizeHint() const override { return {44, 44}; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void timerEvent(QTimerEvent*) override;
  void showEvent(QShowEvent*) override;
  void hideEvent(QHideEvent*) override;

 private:
  int angle_ = 0;
  int timer_ = 0;
};

class LoadingBody final : public QWidget {
  Q_OBJECT
 public:
  explicit LoadingBody(QWidget* parent = nullptr);
};

class ErrorBody final : public QWidget {
  Q_OBJECT
 public:
  explicit ErrorBody(QWidget* parent = nullptr);
  void setFailure(const SanitizeFailure& failure, TokenizerType tokenizer);

 Q_SIGNALS:
  void back();
  void openAnotherFile();
  void retry();
  void tokenizerChanged(TokenizerType tokenizer);

 private:
  QLabel* message_;
  QWidget* centre_;
  ModelSelectorDropdown* tokenizer_;
};

}  // namespace pellorin
