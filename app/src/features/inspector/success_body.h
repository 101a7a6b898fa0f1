// SuccessBody: the result view of the inspector. Two layouts by the width
// it is given: from 1000 px the wide one (document toolbar; a 350 px column
// of metrics, profile, switches, findings and actions; the sanitized text
// and the source side by side), below it the narrow one (one scrolling
// column at most 720 wide, the texts in tabs).
//
// It only shows what setInputs() hands it and reports every control through
// its signals; the inspector screen acts on them. GUI thread only.
//
// A result is shown in two steps: the page with its cards at once, the
// text panes once that frame has been painted (setting a long text and
// laying it out is a step of its own, so neither keeps the window from
// answering for long). Until then the panes offer nothing to copy; "Copy
// raw text" always copies the raw text of the inputs last given.
#pragma once

#include <QWidget>

#include <optional>

#include "core/screens/inspector/inspector_state.h"
#include "features/inspector/preview_views.h"
#include "shared/models/sanitize_profile.h"

class QLabel;
class QStackedWidget;
class QScrollArea;
class QPushButton;
class QToolButton;

namespace pellorin {

class ModelSelectorDropdown;
class TokenMetricsCard;
class UnreadPagesNotice;
class ProfileSelector;
class TogglesCard;

struct SuccessInputs {
  InspectorState state;  // a success state
  SanitizeConfig config;  // the user's configuration (the cards show and edit it)
  bool deepScanAvailable = false;
  DocumentText rawText;
  std::optional<SourceDocument> document;
  bool canReview = false;   // the result has findings
  bool canRestore = false;
};

class SuccessBody final : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWideFrom = 1000;

  explicit SuccessBody(QWidget* parent = nullptr);
  void setInputs(const SuccessInputs& inputs);
  // The preview mode starts again at "Split" (the screen left the success state).
  void resetMode();
  // Lets go of the texts of the last result (the screen left the success
  // state): a result that is no longer shown must not keep its memory.
  void release();
  // Puts the keyboard on the shown layout's main action, "Copy Sanitized
  // Markdown" (a result has just come on screen).
  void focusMainAction();

  [[nodiscard]] bool isWide() const { return wide_; }
  [[nodiscard]] PreviewViewMode mode() const { return mode_; }

 Q_SIGNALS:
  void back();
  void openAnotherFile();
  void tokenizerChanged(TokenizerType tokenizer);
  void optionsChanged(const SanitizeConfig& config);
  void profileSelected(SanitizationProfile profile);
  void openRoute(const QString& path);
  void copyPart(const QString& body, int index, int total);
  void copyRaw(const DocumentText& raw);
  void reviewFindings();
  void restoreValues();
  void copyMarkdown();
  void save();
  void share();
  void auditReport();
  void notebookExport();
  void openChatGpt();
  void openClaude();
  // The layout in use changed (wide: the document toolbar names the
  // document and leads back, so the page's own bar need not).
  void layoutChanged(bool wide);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Cards {
    TokenMetricsCard* metrics;
    ProfileSelector* profile;
    TogglesCard* toggles;
    ModelSelectorDropdown* tokenizer;
    QPushButton* review;
    QPushButton* restore;
  };
  QWidget* buildNarrow();
  QWidget* buildWide();
  Cards makeCards(QWidget* parent);
  QWidget* actionsBar(QWidget* parent);
  void chooseLayout(int width);
  // Brings the shown layout up to the last inputs when it is behind them.
  void refreshShown();
  // Fills the shown layout's text panes after the body's next paint (at
  // once while its window is hidden: there is no frame to wait for).
  void fillTextsAfterPaint();
  void fillTexts();
  [[nodiscard]] bool shownTextsStale() const { return wide_ ? wideTextsStale_ : narrowTextsStale_; }
  void applyCards(Cards& cards);

  QStackedWidget* layouts_;
  bool wide_ = false;
  PreviewViewMode mode_ = PreviewViewMode::split;
  std::optional<SuccessInputs> inputs_;  // until release()
  DocumentText clean_;
  DocumentText raw_;
  bool narrowStale_ = false, wideStale_ = false;            // cards
  bool narrowTextsStale_ = false, wideTextsStale_ = false;  // text panes
  bool fillOnPaint_ = false;

  Cards narrow_{};
  Cards wideCards_{};
  PreviewTabView* tabView_ = nullptr;
  PreviewSideBySideView* sideBySide_ = nullptr;
  QLabel* docIcon_ = nullptr;
  QLabel* docName_ = nullptr;
  QLabel* docLine_ = nullptr;
  QLabel* entityBadge_ = nullptr;
  QWidget* findingsButtons_ = nullptr;
  UnreadPagesNotice* narrowUnread_ = nullptr;
  UnreadPagesNotice* wideUnread_ = nullptr;
};

}  // namespace pellorin
