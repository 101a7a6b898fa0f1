// The inspector's bodies other than the result view:
//   IdleBody     the start page: drop zone, sample, batch, guarantees;
//   LoadingBody  the spinner while a new document is being read;
//   ErrorBody    the failure's message with "Retry" (or "Open another file"
//                when a retry cannot help).
// GUI thread only.
#pragma once

#include <QWidget>

#include "shared/models/sanitize_response.h"
#include "shared/models/tokenizer_type.h"

class QLabel;

class QPushButton;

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

  // Keyboard: on arriving, the page itself holds the focus (no control
  // does), so the first Tab goes to "Open File", then the sample and batch
  // buttons; Shift+Tab reaches the app bar.

  // Highlights the drop zone while files are dragged over the window.
  void setDragActive(bool active);

 Q_SIGNALS:
  void openFile();
  void trySample();
  void openBatch();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* dropZone_;
  QLabel* engineLine_ = nullptr;
};

class LoadingBody final : public QWidget {
  Q_OBJECT
 public:
  explicit LoadingBody(QWidget* parent = nullptr);
  // The step the run is in, under the spinner ("Running on-device OCR…");
  // empty hides the line.
  void setStep(const QString& step);

 private:
  QLabel* step_;
};

class ErrorBody final : public QWidget {
  Q_OBJECT
 public:
  explicit ErrorBody(QWidget* parent = nullptr);
  // `image`: the failed document was an image (its text comes from OCR).
  void setFailure(const SanitizeFailure& failure, TokenizerType tokenizer, bool image = false);
  // Whether running the same document again can end otherwise: a file that
  // could not be read, text recognition that found nothing (other OCR
  // languages, another try), memory that ran out, a custom rule the user
  // can mend. An encrypted PDF, a file that is no document or one too
  // complex for the engine fails the same way every time: the error page
  // then offers "Open another file" in place of "Retry".
  [[nodiscard]] static bool retryCanSucceed(const SanitizeFailure& failure, bool image);

 protected:
  // On arriving the main button ("Retry" or "Open another file") has the
  // focus: Enter acts on the failure at once.
  void showEvent(QShowEvent* event) override;

 Q_SIGNALS:
  void back();
  void openAnotherFile();
  void retry();
  void tokenizerChanged(TokenizerType tokenizer);

 private:
  QLabel* message_;
  QWidget* centre_;
  QPushButton* retry_;
  QPushButton* openInstead_;
  QPushButton* anotherAbove_;  // the top row's "Open another file"
  ModelSelectorDropdown* tokenizer_;
};

}  // namespace pellorin
