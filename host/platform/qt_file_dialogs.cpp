#include "platform/qt_file_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPromise>

#include <memory>

namespace pellorin::host {
namespace {

template <typename T>
struct Answer {
  std::shared_ptr<QPromise<T>> promise = std::make_shared<QPromise<T>>();
  Answer() { promise->start(); }
  void give(T value) const {
    if (promise->future().isFinished()) return;
    promise->addResult(std::move(value));
    promise->finish();
  }
};

QFileDialog* makeDialog(const QString& title, const QString& folder) {
  auto* dialog = new QFileDialog(QApplication::activeWindow(), title, folder);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setObjectName(QStringLiteral("fileDialog"));
  // Qt's own dialog: its name filters ignore case ("Report.PDF" passes
  // "*.pdf"), which a desktop's native dialog does not promise, and it
  // wears the application's theme.
  dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  return dialog;
}

}  // namespace

void QtFileDialogs::remember(const QString& folder) {
  if (!folder.isEmpty() && QFileInfo(folder).isDir()) startFolder_ = folder;
}

QString QtFileDialogs::nameFilter(const QStringList& extensions) {
  if (extensions.isEmpty()) return QStringLiteral("All files (*)");
  QStringList globs;
  for (const QString& e : extensions) globs << QStringLiteral("*.") + e.toLower();
  return QStringLiteral("Supported files (%1)").arg(globs.join(QLatin1Char(' ')));
}

QFuture<QStringList> QtFileDialogs::openFiles(const OpenFileRequest& request) {
  Answer<QStringList> answer;
  QFileDialog* dialog = makeDialog(request.title, startFolder());
  dialog->setFileMode(request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setNameFilter(nameFilter(request.extensions));
  QObject::connect(dialog, &QFileDialog::filesSelected, dialog,
                   [this, answer](const QStringList& files) {
                     if (!files.isEmpty()) remember(QFileInfo(files.first()).absolutePath());
                     answer.give(files);
                   });
  QObject::connect(dialog, &QFileDialog::finished, dialog, [answer](int) { answer.give({}); });
  dialog->open();
  return answer.promise->future();
}

QFuture<QString> QtFileDialogs::saveFile(const SaveFileRequest& request) {
  Answer<QString> answer;
  QFileDialog* dialog = makeDialog(request.title, startFolder());
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setNameFilter(nameFilter(request.extensions));
  if (!request.extensions.isEmpty()) dialog->setDefaultSuffix(request.extensions.first());
  dialog->selectFile(request.defaultName);
  QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [this, answer](const QString& f) {
    remember(QFileInfo(f).absolutePath());
    answer.give(f);
  });
  QObject::connect(dialog, &QFileDialog::finished, dialog, [answer](int) { answer.give({}); });
  dialog->open();
  return answer.promise->future();
}

QFuture<QString> QtFileDialogs::chooseDirectory(const QString& title) {
  Answer<QString> answer;
  QFileDialog* dialog = makeDialog(title, startFolder());
  dialog->setFileMode(QFileDialog::Directory);
  dialog->setOption(QFileDialog::ShowDirsOnly, true);
  QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [this, answer](const QString& f) {
    remember(f);
    answer.give(f);
  });
  QObject::connect(dialog, &QFileDialog::finished, dialog, [answer](int) { answer.give({}); });
  dialog->open();
  return answer.promise->future();
}

}  // namespace pellorin::host
