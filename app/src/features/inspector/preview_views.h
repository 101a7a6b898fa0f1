// The sanitized text and the source side by side (wide) or in tabs
// (narrow). A chunked result is shown part by part with a part navigation.
//
// Both views keep the shown part and start again at the first part (and
// first tab) whenever the clean or the raw text changes; the side-by-side
// view also when its mode changes.
//
// A long text is drawn as an excerpt (see preview_excerpt.h) with a note
// under the pane saying so; the parts of a long result are found on a
// worker. Copying a part or the raw text always gives the whole of it.
// GUI thread only.
#pragma once

#include <QWidget>

#include <optional>

#include "shared/models/chunk_splitter.h"
#include "shared/models/document_text.h"

class QLabel;
class QStackedWidget;
class QTabBar;
class QToolButton;
class QButtonGroup;

namespace pellorin {

class MarkdownView;
class CodeView;

enum class PreviewViewMode { split, clean, raw };

// "Previous part", "Part i of n", "Copy this part", "Next part".
class ChunkNav final : public QWidget {
  Q_OBJECT
 public:
  explicit ChunkNav(QWidget* parent = nullptr);
  // `position` is clamped into the parts.
  void show(const QList<ChunkSpan>& chunks, int position);

 Q_SIGNALS:
  void positionChanged(int position);
  // "Copy this part" for the shown part.
  void copyShown();

 private:
  QToolButton* previous_;
  QToolButton* next_;
  QToolButton* copy_;
  QLabel* label_;
  qsizetype count_ = 0;
  int position_ = 0;
};

// The clean text as Markdown, part by part when chunked.
class CleanPreview final : public QWidget {
  Q_OBJECT
 public:
  // Texts up to this size have their parts found at once.
  static constexpr qsizetype kLocateAtOnce = 256 * 1024;

  // `withHeader`: the pane header of the wide layout ("Clean Markdown").
  CleanPreview(bool withHeader, QWidget* parent = nullptr);
  void setText(const DocumentText& clean);
  void restart();
  [[nodiscard]] int position() const { return position_; }
  [[nodiscard]] ChunkNav* nav() const { return nav_; }

 Q_SIGNALS:
  void copyPart(const QString& body, int index, int total);

 private:
  void showPosition();
  DocumentText clean_;
  QList<ChunkSpan> chunks_;
  int position_ = 0;
  quint64 generation_ = 0;
  ChunkNav* nav_;
  MarkdownView* markdown_;
  QLabel* note_;
};

// The raw text in a code pane, with the note under it when only its start
// is drawn.
class RawPreview final : public QWidget {
  Q_OBJECT
 public:
  explicit RawPreview(QWidget* parent = nullptr);
  void setText(const DocumentText& raw);

 private:
  CodeView* code_;
  QLabel* note_;
};

class PreviewTabView final : public QWidget {
  Q_OBJECT
 public:
  explicit PreviewTabView(QWidget* parent = nullptr);
  void setTexts(const DocumentText& clean, const DocumentText& raw);

 Q_SIGNALS:
  void copyPart(const QString& body, int index, int total);

 private:
  QTabBar* tabs_;
  QStackedWidget* pages_;
  CleanPreview* clean_;
  RawPreview* raw_;
  std::optional<DocumentText> cleanText_;  // none until texts are set
  DocumentText rawText_;
};

class PreviewSideBySideView final : public QWidget {
  Q_OBJECT
 public:
  explicit PreviewSideBySideView(QWidget* parent = nullptr);
  void setTexts(const DocumentText& clean, const DocumentText& raw);
  void setMode(PreviewViewMode mode);
  [[nodiscard]] PreviewViewMode mode() const { return mode_; }

 Q_SIGNALS:
  void modeChanged(PreviewViewMode mode);
  void copyPart(const QString& body, int index, int total);
  // "Copy raw text": the owner copies the raw text it holds.
  void copyRawAsked();

 private:
  void applyMode();
  PreviewViewMode mode_ = PreviewViewMode::split;
  QButtonGroup* segments_;
  QWidget* cleanPane_;
  QWidget* rawPane_;
  CleanPreview* clean_;
  RawPreview* raw_;
  std::optional<DocumentText> cleanText_;  // none until texts are set
  DocumentText rawText_;
};

}  // namespace pellorin
