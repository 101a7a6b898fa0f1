#include "platform/qt_file_dialogs.h"

#include <QApplication>
#include <QFileDialog>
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

QFileDialog* makeDialog(const QString& title) {
  auto* dialog = new QFileDialog(QApplication::activeWindow(), title);
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setObjectName(QStringLiteral("fileDialog"));
  // Qt's own dialog: its name filters ignore case ("Report.PDF" passes
  // "*.pdf"), which a desktop's native dialog does not promise, and it
  // wears the application's theme.
  dialog->setOption(QFileDialog::DontUseNativeDialog, true);
  return dialog;
}

}  // namespace

QString QtFileDialogs::nameFilter(const QStringList& extensions) {
  if (extensions.isEmpty()) return QStringLiteral("All files (*)");
  QStringList globs;
  for (const QString& e : extensions) globs << QStringLiteral("*.") + e.toLower();
  return QStringLiteral("Supported files (%1)").arg(globs.join(QLatin1Char(' ')));
}

QFuture<QStringList> QtFileDialogs::openFiles(const OpenFileRequest& request) {
  Answer<QStringList> answer;
  QFileDialog* dialog = makeDialog(request.title);
  dialog->setFileMode(request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setNameFilter(nameFilter(request.extensions));
  QObject::connect(dialog, &QFileDialog::filesSelected, dialog,
                   [answer](const QStringList& files) { answer.give(files); });
  QObject::connect(dialog, &QFileDialog::finished, dialog, [answer](int) { answer.give({}); });
  dialog->open();
  return answer.promise->future();
}

QFuture<QString> QtFileDialogs::saveFile(const SaveFileRequest& request) {
  Answer<QString> answer;
  QFileDialog* dialog = makeDialog(request.title);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setNameFilter(nameFilter(request.extensions));
  if (!request.extensions.isEmpty()) dialog->setDefaultSuffix(request.extensions.first());
  dialog->selectFile(request.defaultName);
  QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [answer](const QString& f) { answer.give(f); });
  QObject::connect(dialog, &QFileDialog::finished, dialog, [answer](int) { answer.give({}); });
  dialog->open();
  return answer.promise->future();
}

QFuture<QString> QtFileDialogs::chooseDirectory(const QString& title) {
  Answer<QString> answer;
  QFileDialog* dialog = makeDialog(title);
  dialog->setFileMode(QFileDialog::Directory);
  dialog->setOption(QFileDialog::ShowDirsOnly, true);
  QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [answer](const QString& f) { answer.give(f); });
  QObject::connect(dialog, &QFileDialog::finished, dialog, [answer](int) { answer.give({}); });
  dialog->open();
  return answer.promise->future();
}

}  // namespace pellorin::host
