#include "features/inspector/inspector_screen.h"

#include "core/services/document_intake_service.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "core/providers/app_providers.h"
#include "core/screens/inspector/findings_review.h"
#include "core/screens/inspector/inspector_providers.h"
#include "features/inspector/findings_sheets.h"
#include "kit/views/themed_widgets.h"
#include "features/inspector/state_bodies.h"
#include "features/inspector/success_body.h"
#include "kit/l10n/desktop_menu_texts.h"
#include "kit/routes.h"
#include "kit/views/snack_bar.h"
#include "kit/l10n/app_localizations.h"

namespace pellorin {

namespace {

QString loadingStep(InspectorNotifier::Phase phase) {
  switch (phase) {
    case InspectorNotifier::Phase::reading:
      return l10n().inspectorReadingFile();
    case InspectorNotifier::Phase::recognizing:
      return l10n().inspectorRunningOcr();
    case InspectorNotifier::Phase::sanitizing:
      return l10n().inspectorSanitizingDocument();
    case InspectorNotifier::Phase::none:
      break;
  }
  return {};
}

}  // namespace

InspectorScreen::InspectorScreen(ProviderScope& scope, std::shared_ptr<InspectorHost> host, QWidget* parent)
    : QWidget(parent),
      scope_(scope),
      inspector_(scope.read(inspectorProvider)),
      config_(scope.read(sanitizeConfigProvider)),
      host_(std::move(host)) {
  setObjectName(QStringLiteral("inspectorScreen"));
  setAcceptDrops(true);
  // The saved profile applies from the first screen on, before any run.
  (void)scope.read(sanitizeProfileProvider);
  deepScanSupported_ = inspector_.supportsDeepScan();

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  buildUi();
  connect(&inspector_, &Listenable::changed, this, &InspectorScreen::sync);
  // The phase only names the step on the loading page; the result page
  // must not be laid out again for it.
  connect(&inspector_.phaseChanges(), &Listenable::changed, this,
          [this] {
            if (loading_) loading_->setStep(loadingStep(inspector_.phase()));
          });
  connect(&config_, &Listenable::changed, this, &InspectorScreen::sync);
  sync();
}

InspectorScreen::~InspectorScreen() = default;

void InspectorScreen::buildUi() {
  builtFor_ = brightnessOf(this);
  content_ = new QWidget(this);
  content_->setObjectName(QStringLiteral("inspectorContent"));
  layout()->addWidget(content_);
  auto* col = new QVBoxLayout(content_);
  col->setContentsMargins(0, 0, 0, 0);
  col->setSpacing(0);

  // App bar.
  auto* bar = new QWidget(content_);
  bar->setObjectName(QStringLiteral("inspectorAppBar"));
  appBar_ = bar;
  auto* h = new QHBoxLayout(bar);
  h->setContentsMargins(12, 8, 12, 8);
  h->setSpacing(8);
  back_ = iconButton(IconKind::arrowBackFine, l10n().inspectorBack(), QStringLiteral("appBarBack"), bar);
  connect(back_, &QToolButton::clicked, this, [this] { inspector_.reset(); });
  h->addWidget(back_);
  title_ = styledLabel(l10n().appTitle(), "appBarTitle", bar);
  title_->setObjectName(QStringLiteral("appBarTitle"));
  h->addWidget(title_, 1);
  auto* settings = iconButton(IconKind::settingsFine, l10n().inspectorSettings(), QStringLiteral("appBarSettings"), bar);
  connect(settings, &QToolButton::clicked, this, [this] { host_->openRoute(this, routes::kSettings); });
  h->addWidget(settings);
  col->addWidget(bar);

  bodies_ = new QStackedWidget(content_);
  bodies_->setObjectName(QStringLiteral("inspectorBodies"));
  idle_ = new IdleBody(bodies_);
  idle_->showEngine(!inspector_.isStub(), deepScanSupported_);
  loading_ = new LoadingBody(bodies_);
  error_ = new ErrorBody(bodies_);
  success_ = new SuccessBody(bodies_);
  connect(success_, &SuccessBody::layoutChanged, this, &InspectorScreen::syncAppBar);
  for (QWidget* body : {static_cast<QWidget*>(idle_), static_cast<QWidget*>(loading_),
                        static_cast<QWidget*>(error_), static_cast<QWidget*>(success_)})
  {
    bodies_->addWidget(body);
    body->setMinimumWidth(320);  // the hidden bodies must not widen the window
  }
  col->addWidget(bodies_, 1);
  // The result page's first showing polishes its many widgets; done while
  // the window is idle, the first result does not wait for it.
  QTimer::singleShot(0, success_, [body = success_] { body->ensurePolished(); });

  connect(idle_, &IdleBody::openFile, this, [this] { host_->openFile(this); });
  connect(idle_, &IdleBody::trySample, this, [this] { inspector_.processDocument(); });
  connect(idle_, &IdleBody::openBatch, this, [this] { host_->openBatch(this); });

  connect(error_, &ErrorBody::back, this, [this] { inspector_.reset(); });
  connect(error_, &ErrorBody::openAnotherFile, this, &InspectorScreen::openAnotherFile);
  connect(error_, &ErrorBody::retry, this, &InspectorScreen::retry);
  connect(error_, &ErrorBody::tokenizerChanged, this, &InspectorScreen::onTokenizerChanged);

  connect(success_, &SuccessBody::back, this, [this] { inspector_.reset(); });
  connect(success_, &SuccessBody::openAnotherFile, this, &InspectorScreen::openAnotherFile);
  connect(success_, &SuccessBody::tokenizerChanged, this, &InspectorScreen::onTokenizerChanged);
  connect(success_, &SuccessBody::optionsChanged, this, &InspectorScreen::onTogglesChanged);
  connect(success_, &SuccessBody::profileSelected, this, &InspectorScreen::onProfileSelected);
  connect(success_, &SuccessBody::openRoute, this, [this](const QString& path) { host_->openRoute(this, path); });
  connect(success_, &SuccessBody::copyPart, this, &InspectorScreen::copyChunk);
  connect(success_, &SuccessBody::copyRaw, this, &InspectorScreen::copyRaw);
  connect(success_, &SuccessBody::reviewFindings, this, &InspectorScreen::showFindingsReview);
  connect(success_, &SuccessBody::restoreValues, this, &InspectorScreen::showRestore);
  connect(success_, &SuccessBody::copyMarkdown, this,
          [this] { withSuccess([this](const InspectorSuccess& s) { host_->copyResult(this, s); }); });
  connect(success_, &SuccessBody::save, this,
          [this] { withSuccess([this](const InspectorSuccess& s) { host_->saveResultMarkdown(this, s); }); });
  connect(success_, &SuccessBody::share, this,
          [this] { withSuccess([this](const InspectorSuccess& s) { host_->shareResultMarkdown(this, s); }); });
  connect(success_, &SuccessBody::auditReport, this,
          [this] { withSuccess([this](const InspectorSuccess& s) { host_->openAuditReport(this, s); }); });
  connect(success_, &SuccessBody::notebookExport, this,
          [this] { withSuccess([this](const InspectorSuccess& s) { host_->exportNotebooklm(this, s); }); });
  connect(success_, &SuccessBody::openChatGpt, this, [this] {
    withSuccess([this](const InspectorSuccess& s) { host_->openInAiApp(this, s, AiApp::chatgpt); });
  });
  connect(success_, &SuccessBody::openClaude, this, [this] {
    withSuccess([this](const InspectorSuccess& s) { host_->openInAiApp(this, s, AiApp::claude); });
  });

}

void InspectorScreen::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The views paint with the palette they were built for; a new theme
  // (light or dark) rebuilds them. Nothing is lost: the screen keeps no
  // data of its own.
  if ((event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange) && content_ &&
      brightnessOf(this) != builtFor_) {
    content_->hide();
    content_->deleteLater();
    content_ = nullptr;
    buildUi();
    sync();
  }
}

template <typename F>
void InspectorScreen::withSuccess(F&& action) {
  const InspectorState state = inspector_.value();
  if (state.isSuccess()) std::forward<F>(action)(state.success());
}

void InspectorScreen::syncAppBar() {
  // The wide result's toolbar has its own back button, document name and
  // settings button: the bar would repeat them all, so it folds away and
  // the result gets its height.
  const InspectorState state = inspector_.value();
  const bool toolbarShows = state.isSuccess() && success_->isWide();
  appBar_->setVisible(!toolbarShows);
  title_->setVisible(!toolbarShows);
  back_->setVisible(!state.isIdle() && !toolbarShows);
}

void InspectorScreen::sync() {
  const InspectorState state = inspector_.value();
  const auto& doc = inspector_.currentDocument();
  title_->setText(doc ? doc->name : l10n().appTitle());
  syncAppBar();
  switch (state.kind()) {
    case InspectorState::Kind::idle:
      success_->resetMode();
      success_->release();
      bodies_->setCurrentWidget(idle_);
      break;
    case InspectorState::Kind::parsing:
      success_->resetMode();
      success_->release();
      loading_->setStep(loadingStep(inspector_.phase()));
      bodies_->setCurrentWidget(loading_);
      break;
    case InspectorState::Kind::error:
      success_->resetMode();
      success_->release();
      error_->setFailure(state.failure(), config_.value().tokenizer,
                         inspector_.currentDocument() && inspector_.currentDocument()->kind == SourceDocumentKind::image);
      bodies_->setCurrentWidget(error_);
      break;
    case InspectorState::Kind::success: {
      const bool hasFindings = !state.success().result.findings.isEmpty();
      // A hidden page keeps the size it last had until it is shown; given
      // its size first, the result page picks its layout once.
      const bool arriving = bodies_->currentWidget() != success_;
      if (arriving) success_->setGeometry(bodies_->contentsRect());
      success_->setInputs({state, config_.value(), state.success().usedStub ? false : deepScanSupported_,
                           inspector_.currentText().value_or(DocumentText()), doc, hasFindings, hasFindings});
      bodies_->setCurrentWidget(success_);
      // The page that had the focus (Open File, the spinner) is gone: left
      // to Qt, the focus would fall on the next control in the chain, a
      // profile chip halfway down the options. It goes to what the user
      // came for, unless it is somewhere else on purpose (a dialog, a
      // modal over the window, a field of another page).
      if (arriving) {
        QWidget* focus = window()->focusWidget();
        if (focus == nullptr || !focus->isVisible() || isAncestorOf(focus)) success_->focusMainAction();
      }
      break;
    }
  }
}

void InspectorScreen::onFilesDropped(const QStringList& paths) {
  if (inspector_.value().isParsing()) return;
  if (paths.isEmpty()) return;
  inspector_.processFile(paths.first());
  // The others are not read here; the user must not believe they were.
  const qsizetype others = paths.size() - 1;
  if (others > 0) SnackBar::show(this, droppedManyMessage(DocumentIntakeService::displayName(paths.first()), others));
}

QString InspectorScreen::droppedManyMessage(const QString& opened, qsizetype others) {
  return l10n().inspectorDroppedMany(opened, others, menu_text::batchShortcut().toString(QKeySequence::NativeText));
}

void InspectorScreen::dragEnterEvent(QDragEnterEvent* event) {
  if (!event->mimeData()->hasUrls()) return;
  event->acceptProposedAction();
  idle_->setDragActive(true);
}

void InspectorScreen::dragLeaveEvent(QDragLeaveEvent* event) {
  QWidget::dragLeaveEvent(event);
  idle_->setDragActive(false);
}

void InspectorScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  const InspectorState state = inspector_.value();
  if (state.isSuccess() && state.success().config != scope_.read(effectiveSanitizeConfigProvider).value()) reprocess();
}

void InspectorScreen::dropEvent(QDropEvent* event) {
  QStringList paths;
  for (const QUrl& url : event->mimeData()->urls()) {
    const QString path = url.toLocalFile();
    if (!path.isEmpty()) paths << path;
  }
  idle_->setDragActive(false);
  if (paths.isEmpty()) return;
  event->acceptProposedAction();
  onFilesDropped(paths);
}

void InspectorScreen::retry() {
  if (const auto& doc = inspector_.currentDocument()) {
    // A file whose read failed is read again, not handed on without content.
    if (doc->path && !doc->path->isEmpty() && !doc->bytes && !doc->text) return inspector_.processFile(*doc->path);
    inspector_.processDocumentFromSource(*doc);
  } else {
    inspector_.processDocument();
  }
}

void InspectorScreen::reprocess() { inspector_.reprocessCurrentDocument(); }

void InspectorScreen::onTogglesChanged(const SanitizeConfig& config) {
  config_.set(config);
  reprocess();
}

void InspectorScreen::onTokenizerChanged(TokenizerType tokenizer) {
  config_.set(config_.value().copyWith({.tokenizer = tokenizer}));
  if (!inspector_.value().isIdle()) reprocess();
}

void InspectorScreen::onProfileSelected(SanitizationProfile profile) {
  scope_.read(sanitizeProfileProvider).select(profile);
  reprocess();
}

void InspectorScreen::openAnotherFile() {
  // What is on screen stays until another file is chosen: a dialog the
  // user cancels must not cost the result (or the error) in front of it.
  host_->openFile(this);
}

void InspectorScreen::copyChunk(const QString& text, int index, int total) {
  host_->copyText(text);
  SnackBar::show(this, l10n().chunkCopied(index, total));
}

void InspectorScreen::copyRaw(const DocumentText& raw) {
  host_->copyText(raw);
  SnackBar::show(this, l10n().inspectorRawCopied(), 4000);
}

void InspectorScreen::showFindingsReview() {
  withSuccess([this](const InspectorSuccess& s) {
    auto* sheet = FindingsReviewSheet::open(s.result.findings, this);
    connect(sheet, &FindingsReviewSheet::keep, this,
            [this](const QString& value) { keepValue(config_, inspector_, value); });
  });
}

void InspectorScreen::showRestore() {
  withSuccess([this](const InspectorSuccess& s) {
    auto* sheet = RestoreNamesSheet::open(s.result.findings, this);
    QPointer<RestoreNamesSheet> open(sheet);
    connect(sheet, &RestoreNamesSheet::copyRestored, this, [this, open](const QString& restored) {
      host_->copyText(restored);
      if (open) open->close();
      // The restored text holds the real values again; say so.
      SnackBar::show(this, l10n().inspectorRestoredCopied());
    });
  });
}

}  // namespace pellorin
