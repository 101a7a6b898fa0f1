#include "platform/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

#include "platform/x11_selection_reader.h"

namespace pellorin::host {
namespace {

QFuture<std::optional<QString>> ready(std::optional<QString> v) {
  QPromise<std::optional<QString>> p;
  p.start();
  p.addResult(std::move(v));
  p.finish();
  return p.future();
}

std::optional<QString> qtClipboardText() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  if (data == nullptr || !data->hasText()) return std::nullopt;
  return data->text();
}

}  // namespace

void QtClipboard::setText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

void QtClipboard::setUtf8Text(const QByteArray& utf8) {
  auto* data = new QMimeData;
  data->setData(QStringLiteral("text/plain"), utf8);
  QGuiApplication::clipboard()->setMimeData(data);
}

// Owning the clipboard with no data gives up the selection, whoever owned it.
void QtClipboard::clear() { QGuiApplication::clipboard()->clear(); }

QFuture<std::optional<QString>> QtClipboard::readText(int timeoutMs) {
  // Our own text needs no round trip through the X server.
  if (QGuiApplication::clipboard()->ownsClipboard()) return ready(qtClipboardText());
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return ready(qtClipboardText());
  return QtConcurrent::run([timeoutMs] { return readX11ClipboardText(timeoutMs); });
}

}  // namespace pellorin::host
