/*
 * Opens Qt's own (non-native) file dialogs without a nested event loop and turns each outcome into
 * a QFuture. Each request builds a dialog through makeDialog (parent, size, columns) and connects
 * two signals to one Answer: the selection signal gives the chosen path(s) and records the folder,
 * and finished gives an empty value. Answer keeps only the first value, so a selection that
 * arrives before finished stands, and a cancel yields empty. openFiles starts in and updates
 * openFolder_; saveFile and chooseDirectory use saveFolder_.
 */
#include "platform/qt_file_dialogs.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QPromise>
#include <QScreen>
#include <QStyle>
#include <QTreeView>

#include <memory>

namespace pellorin::host {
namespace {

// Copies of an Answer share one promise through the shared_ptr, so the lambdas stored on the
// dialog keep it alive after the requesting function has returned its future.
template <typename T>
struct Answer {
  std::shared_ptr<QPromise<T>> promise = std::make_shared<QPromise<T>>();
  Answer() { promise->start(); }
  void give(T value) const {
    // The second signal, finished after a selection, lands here and is ignored, so the result is
    // never added twice or finished twice.
    if (promise->future().isFinished()) return;
    promise->addResult(std::move(value));
    promise->finish();
  }
};

// Qt's own dialog opens small (about 630 x 450) with its columns cut to
// "41...es"; this size shows names and dates whole on a common screen.
constexpr QSize kDialogSize(900, 600);

void fitColumns(QFileDialog* dialog) {
  // The tree view is found by the object name Qt's own dialog gives it; without it, or with fewer
  // than four header sections, the default widths stay.
  auto* list = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
  if (list == nullptr) return;
  QHeaderView* header = list->header();
  if (header->count() < 4) return;
  const QFontMetrics metrics(list->font());
  // Three average characters plus the header margin on both sides; with a 7 px average width and a
  // 4 px margin that is 21 + 8 = 29 px.
  const int padding = 3 * metrics.averageCharWidth() + header->style()->pixelMetric(QStyle::PM_HeaderMargin) * 2;
  // Samples of the widest texts those columns show: sizes, kinds, dates.
  const QString samples[] = {QStringLiteral("999.9 KiB"), QStringLiteral("Markdown document"),
                             QLocale().toString(QDateTime(QDate(2000, 12, 28), QTime(23, 59)), QLocale::ShortFormat)};
  // The last column is not stretched, so the date column keeps its measured width and column 0
  // (the name) takes the rest.
  header->setStretchLastSection(false);
  for (int column = 1; column <= 3; ++column) {
    header->setSectionResizeMode(column, QHeaderView::Interactive);
    header->resizeSection(column, metrics.horizontalAdvance(samples[column - 1]) + padding);
  }
  header->setSectionResizeMode(0, QHeaderView::Stretch);
}

QFileDialog* makeDialog(const QString& title, const QString& folder) {
  QWidget* parent = QApplication::activeWindow();
  auto* dialog = new QFileDialog(parent, title, folder);
  // The dialog deletes itself after closing, and the lambdas connected with it as context go with
  // it.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setObjectName(QStringLiteral("fileDialog"));
  // Qt's own dialog: its name filters ignore case ("Report.PDF" passes
  // "*.pdf"), which a desktop's native dialog does not promise, and it
  // wears the application's theme.
  dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  QSize size = kDialogSize;
  if (const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen()) {
    // The default size is capped at 90% of the screen's available area: on 800 x 600 that gives
    // 720 x 540, and the result is min(900, 720) x min(600, 540) = 720 x 540.
    size = size.boundedTo(screen->availableGeometry().size() * 0.9);
  }
  dialog->resize(size);
  fitColumns(dialog);
  return dialog;
}

}  // namespace

void QtFileDialogs::remember(QString& slot, const QString& folder) {
  // An empty path or one that is no existing directory leaves the remembered folder as it was.
  if (!folder.isEmpty() && QFileInfo(folder).isDir()) slot = folder;
}

QString QtFileDialogs::nameFilter(const QStringList& extensions) {
  if (extensions.isEmpty()) return QStringLiteral("All files (*)");
  QStringList globs;
  // Extensions are lowercased: {"PDF", "docx"} gives "Supported files (*.pdf *.docx)".
  for (const QString& e : extensions) globs << QStringLiteral("*.") + e.toLower();
  return QStringLiteral("Supported files (%1)").arg(globs.join(QLatin1Char(' ')));
}

QFuture<QStringList> QtFileDialogs::openFiles(const OpenFileRequest& request) {
  Answer<QStringList> answer;
  QFileDialog* dialog = makeDialog(request.title, openFolder());
  dialog->setFileMode(request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setNameFilter(nameFilter(request.extensions));
  QObject::connect(dialog, &QFileDialog::filesSelected, dialog,
                   [this, answer](const QStringList& files) {
                     // Only the first file's folder is remembered when several are picked.
                     if (!files.isEmpty()) remember(openFolder_, QFileInfo(files.first()).absolutePath());
                     answer.give(files);
                   });
  QObject::connect(dialog, &QFileDialog::finished, dialog, [answer](int) { answer.give({}); });
  // open() returns at once, so the future is handed back before the user answers.
  dialog->open();
  return answer.promise->future();
}

QFuture<QString> QtFileDialogs::saveFile(const SaveFileRequest& request) {
  Answer<QString> answer;
  QFileDialog* dialog = makeDialog(request.title, saveFolder());
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  // Qt asks before overwriting only when the request wants confirmation.
  dialog->setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setNameFilter(nameFilter(request.extensions));
  // Qt appends this suffix when the typed name has none: "report" with {"pdf"} becomes
  // "report.pdf".
  if (!request.extensions.isEmpty()) dialog->setDefaultSuffix(request.extensions.first());
  dialog->selectFile(request.defaultName);
  QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [this, answer](const QString& f) {
    remember(saveFolder_, QFileInfo(f).absolutePath());
    answer.give(f);
  });
  QObject::connect(dialog, &QFileDialog::finished, dialog, [answer](int) { answer.give({}); });
  dialog->open();
  return answer.promise->future();
}

QFuture<QString> QtFileDialogs::chooseDirectory(const QString& title) {
  Answer<QString> answer;
  QFileDialog* dialog = makeDialog(title, saveFolder());
  dialog->setFileMode(QFileDialog::Directory);
  dialog->setOption(QFileDialog::ShowDirsOnly, true);
  QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [this, answer](const QString& f) {
    // The chosen folder itself becomes the next save folder.
    remember(saveFolder_, f);
    answer.give(f);
  });
  QObject::connect(dialog, &QFileDialog::finished, dialog, [answer](int) { answer.give({}); });
  dialog->open();
  return answer.promise->future();
}

}  // namespace pellorin::host
