/*
 * Builds the NotebookLM export sheet and runs its two actions. The constructor lays out a stack
 * that shows a spinner while a split runs and the statistics once it lands, a words-per-source
 * choice and the share and save buttons, then starts the first split. Every limit change goes
 * through recompute, which numbers the request, clears the old result and splits either at once or
 * on the engine worker pool; only the newest split is stored. The buttons work only with a stored
 * result and no running action, and saveAll and shareAll each run under run(), which holds the
 * busy flag until their callback ends it.
 */
#include "features/export_sheets/notebooklm_export_sheet.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include "core/bridge/engine_facts.h"
#include "features/export_sheets/sheet_parts.h"
#include "kit/views/themed_widgets.h"
#include "kit/views/spinner.h"
#include "kit/views/adaptive_modal.h"
#include "kit/views/snack_bar.h"
#include "kit/l10n/app_localizations.h"

namespace pellorin {
namespace {


// The files of a failed folder export that were written before the failure:
// the export writes in order and stops at the file its message names.
QStringList writtenBefore(const QList<ExportFile>& files, const QString& error) {
  // Walks the files in order and returns the names before the first one the error text contains.
  // Example: files a.md, b.md, c.md and an error naming b.md give {a.md}; an error naming a.md
  // gives an empty list.
  QStringList written;
  for (const ExportFile& f : files) {
    if (error.contains(f.name)) return written;
    written.append(f.name);
  }
  // No file is named in the error, so nothing is known about what landed: the list is empty rather
  // than every file.
  return {};
}

}  // namespace

NotebooklmExportSheet* NotebooklmExportSheet::show(QWidget* from, const InspectorSuccess& success) {
  // Set by the factory lambda below; it stays null if the factory is not called before
  // showAdaptiveModal returns.
  NotebooklmExportSheet* sheet = nullptr;
  showAdaptiveModal(
      from, [&](AdaptiveModal* m) { return sheet = new NotebooklmExportSheet(success, m); }, true);
  return sheet;
}

NotebooklmExportSheet::NotebooklmExportSheet(const InspectorSuccess& success, AdaptiveModal* modal)
    : QWidget(modal), success_(success), modal_(modal), host_(modal->parentWidget()) {
  setObjectName(QStringLiteral("notebooklmExportSheet"));
  text_ = success.result.markdown;
  // Without a document the title is the localized default and names_ stays an empty optional.
  title_ = success.document ? success.document->name : l10n().notebooklmDefaultTitle();
  if (success.document) names_ = success.document->documentNames;

  auto* col = new QVBoxLayout(this);
  col->setContentsMargins(24, 8, 24, 20);
  col->setSpacing(12);
  col->addWidget(styledLabel(l10n().notebooklmTitle(), "headlineSmall", this));
  QLabel* intro = styledLabel(l10n().notebooklmIntro(), "muted", this);
  intro->setWordWrap(true);
  col->addWidget(intro);

  statsStack_ = new QStackedWidget(this);
  auto* counting = new QWidget(statsStack_);
  counting->setObjectName(QStringLiteral("notebooklmCounting"));
  auto* ch = new QHBoxLayout(counting);
  ch->setContentsMargins(0, 0, 0, 0);
  auto* spinner = new Spinner(counting);
  spinner->setFixedSize(18, 18);
  ch->addWidget(spinner);
  ch->addWidget(styledLabel(l10n().notebooklmCountingWords(), "muted", counting), 1);
  statsStack_->addWidget(counting);
  stats_ = new QWidget(statsStack_);
  stats_->setObjectName(QStringLiteral("notebooklmStats"));
  statsLayout_ = new QVBoxLayout(stats_);
  statsLayout_->setContentsMargins(0, 0, 0, 0);
  statsLayout_->setSpacing(6);
  statsStack_->addWidget(stats_);
  col->addWidget(statsStack_);

  col->addWidget(styledLabel(l10n().notebooklmWordsPerSource(), "label", this));
  // The segment ids 0 to 3 index kLimits; checking segment 0 matches limit_'s start value
  // kLimits[0].
  const SegmentedChoice choice = segmentedChoice(
      {l10n().notebooklmLimitMax(), l10n().notebooklmLimit100k(), l10n().notebooklmLimit50k(),
       l10n().notebooklmLimit25k()},
      {QStringLiteral("limit475k"), QStringLiteral("limit100k"), QStringLiteral("limit50k"), QStringLiteral("limit25k")}, 0,
      this);
  col->addWidget(choice.frame);
  connect(choice.group, &QButtonGroup::idClicked, this, [this](int id) { setWordLimit(kLimits[id]); });
  col->addStretch();

  auto* row = new QHBoxLayout;
  row->setSpacing(12);
  share_ = variantButton(l10n().notebooklmShareAll(), "filled", QStringLiteral("notebooklmShareAll"), this);
  save_ = variantButton(l10n().notebooklmSaveAll(), "outlined", QStringLiteral("notebooklmSaveAll"), this);
  row->addWidget(share_, 1);
  row->addWidget(save_, 1);
  col->addLayout(row);
  connect(share_, &QPushButton::clicked, this, &NotebooklmExportSheet::shareAll);
  connect(save_, &QPushButton::clicked, this, &NotebooklmExportSheet::saveAll);

  // Starts the split for the default limit; until it is stored result_ is empty and both buttons
  // stay disabled. A short text is split here synchronously, so its resultReady is emitted before
  // any caller can have connected to it.
  recompute();
}

void NotebooklmExportSheet::setWordLimit(int limit) {
  // Picking the segment already chosen does nothing while its result is shown or its split is
  // pending; otherwise the text is split again.
  if (limit == limit_ && (result_ || computing_)) return;
  limit_ = limit;
  recompute();
}

void NotebooklmExportSheet::recompute() {
  // Each split carries the number of the request that started it; only the
  // latest may land, whatever order the workers finish in.
  const std::uint64_t generation = ++generation_;
  // Clearing the result and showing the spinner page first means the old statistics and files are
  // never offered for the new limit.
  computing_ = true;
  result_.reset();
  statsStack_->setCurrentIndex(0);
  updateButtons();
  // Any split whose generation is no longer current is ignored, so a slow worker for 100k cannot
  // overwrite a finished 50k result.
  auto store = [this, generation](const NotebooklmSplitResult& r) {
    if (generation != generation_) return;
    result_ = r;
    computing_ = false;
    showResult();
    updateButtons();
    Q_EMIT resultReady();
  };
  // A long text is decoded where it is split, off the GUI thread, and
  // only for as long as the split takes.
  if (text_.size() > kWorkerThreshold) {
    // The worker gets copies of the text, names, title and limit, so later changes to the members
    // cannot reach a split already running. The continuation takes `this` as its context, so it
    // runs on the GUI thread and is not called once the sheet is gone.
    QtConcurrent::run(&engineWorkerPool(), [text = text_, names = names_, title = title_, limit = limit_] {
      return splitForNotebooklm(text.toString(), names, title, limit);
    }).then(this, store);
  } else {
    // Text at or under kWorkerThreshold characters is split on the GUI thread and stored at once.
    store(splitForNotebooklm(text_.toString(), names_, title_, limit_));
  }
}

void NotebooklmExportSheet::showResult() {
  // Removes the previous result's lines and schedules their widgets for deletion before adding the
  // new ones, so lines of two results never stack up.
  while (QLayoutItem* old = statsLayout_->takeAt(0)) {
    if (old->widget()) old->widget()->deleteLater();
    delete old;
  }
  const NotebooklmSplitResult& r = *result_;
  const AppColors& c = appColors(this);
  const qsizetype parts = r.parts.size();
  auto line = [&](const QString& text, const char* style, const QString& name) {
    QLabel* l = styledLabel(text, style, stats_);
    l->setObjectName(name);
    l->setWordWrap(true);
    statsLayout_->addWidget(l);
  };
  line(l10n().notebooklmStatsWords(r.totalWords), "titleMedium", QStringLiteral("notebooklmWords"));
  // A merged result reports how many documents went into its parts; otherwise only the number of
  // sources is shown.
  if (r.mode == NotebooklmSplitMode::merge) {
    line(l10n().notebooklmStatsMerged(r.documentCount, static_cast<int>(parts)), "",
         QStringLiteral("notebooklmSources"));
  } else {
    line(l10n().notebooklmStatsSources(static_cast<int>(parts)), "", QStringLiteral("notebooklmSources"));
  }
  line(l10n().notebooklmStatsLargest(r.largestPartWords()), "muted", QStringLiteral("notebooklmLargest"));
  // Exactly one part gets a hint; more than 50 get a warning (51 parts warn, 50 do not).
  if (parts == 1) {
    statsLayout_->addWidget(messageBar(IconKind::checkCircle,
                                       l10n().notebooklmSingleSourceHint(),
                                       c.accent, QStringLiteral("notebooklmSingleHint"), stats_));
  }
  if (parts > 50) {
    statsLayout_->addWidget(messageBar(IconKind::error,
                                       l10n().notebooklmTooManySources(),
                                       c.warning, QStringLiteral("notebooklmTooMany"), stats_));
  }
  // The statistics page replaces the spinner only once every line is in place.
  statsStack_->setCurrentIndex(1);
}

void NotebooklmExportSheet::updateButtons() {
  // Both buttons follow the same rule: enabled only with a result and no action running.
  const bool enabled = !busy_ && result_.has_value();
  share_->setEnabled(enabled);
  save_->setEnabled(enabled);
}

QList<ExportFile> NotebooklmExportSheet::buildFiles() const {
  // No result yet gives no files. The stem comes from the document name, or a fixed name when
  // there is no document; each part's file name adds its index, the split mode and the part count.
  if (!result_) return {};
  const QString stem =
      notebooklmFileStem(success_.document ? success_.document->name : QStringLiteral("sanitized_document"));
  QList<ExportFile> files;
  for (const NotebooklmSplitPart& p : result_->parts)
    files.append({notebooklmPartFileName(stem, p.index, result_->mode, p.total), p.text.toUtf8()});
  return files;
}

void NotebooklmExportSheet::run(const std::function<void(std::function<void()>)>& action) {
  // A second click while an action runs is ignored.
  if (busy_) return;
  busy_ = true;
  updateButtons();
  QPointer<NotebooklmExportSheet> self(this);
  // done checks the QPointer, so a late call after the sheet is destroyed does nothing.
  auto done = [self] {
    if (!self) return;
    self->busy_ = false;
    self->updateButtons();
  };
  // Only what the action throws before it returns is caught here; the busy flag is cleared and the
  // error recorded, and the sheet stays open.
  try {
    action(done);
  } catch (...) {
    done();
    reportSheetError(QStringLiteral("notebook export"));
  }
}

void NotebooklmExportSheet::saveAll() {
  run([this](std::function<void()> done) {
    const QList<ExportFile> files = buildFiles();
    QPointer<NotebooklmExportSheet> self(this);
    QPointer<QWidget> host(host_);
    // finish clears busy first; on success it reports the count on the host and dismisses the
    // sheet, on failure it stays open and lists what was written. An outcome that is neither done
    // nor failed just ends the action.
    auto finish = [self, host, files, done](const ServiceResult<SaveTarget>& outcome) {
      done();
      if (!self) return;
      if (outcome.isDone()) {
        if (host) SnackBar::show(host, l10n().notebooklmSavedCount(static_cast<int>(files.size())));
        self->modal_->dismiss();
      } else if (outcome.isFailed()) {
        // A failed write must not look like a save; say what did land.
        const QStringList written = writtenBefore(files, outcome.error());
        SnackBar::show(self, written.isEmpty() ? outcome.error()
                                               : l10n().notebooklmWrittenBefore(outcome.error(), written));
      }
    };
    // The first pass picks the folder and writes without overwriting; it reports through
    // fileExists when files are already there.
    DocumentExportService{}.saveAllToDirectory(files, false, l10n().notebooklmFolderDialogTitle()).then(this, [self, files, finish, done](const ServiceResult<SaveTarget>& outcome) {
      // Returning through done does nothing once the sheet is gone.
      if (!self) return done();
      // A failure, a cancelled picker or a folder with none of the files ends here through finish.
      if (!outcome.isDone() || !outcome.value().fileExists) return finish(outcome);
      // The question named that folder: the answer holds for it alone.
      const QString folder = outcome.value().path;
      QStringList names;
      for (const ExportFile& f : files) names << f.name;
      askOverwriteIn(self, folder, names, [self, folder, files, finish, done](bool overwrite) {
        // Cancel, a dismissal or a closed sheet ends the action without writing anything.
        if (!overwrite || !self) return done();
        // Only the confirmed folder is rewritten, now with overwrite on, and the outcome goes
        // through the same finish.
        DocumentExportService{}.writeAllToDirectory(folder, files, true).then(self, finish);
      });
    });
  });
}

void NotebooklmExportSheet::shareAll() {
  run([this](std::function<void()> done) {
    QPointer<NotebooklmExportSheet> self(this);
    QPointer<QWidget> host(host_);
    // shareMessage gives the text for both outcomes: a failed share shows it on the sheet and
    // keeps it open, a finished one shows it on the host and dismisses the sheet.
    DocumentExportService{}.shareFiles(buildFiles()).then(this, [self, host, done](const ServiceResult<QString>& outcome) {
      done();
      if (!self) return;
      const QString message = DocumentExportService::shareMessage(outcome);
      if (!outcome.isDone()) return SnackBar::show(self, message);
      if (host) SnackBar::show(host, message);
      self->modal_->dismiss();
    });
  });
}

}  // namespace pellorin
