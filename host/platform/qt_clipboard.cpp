#include "platform/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPromise>

namespace pellorin::host {

void QtClipboard::setText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

QFuture<std::optional<QString>> QtClipboard::readText(int timeoutMs) {
  QPromise<std::optional<QString>> p;
  p.start();
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  p.addResult(data != nullptr && data->hasText() ? std::optional<QString>(data->text()) : std::nullopt);
  p.finish();
  return p.future();
}

}  // namespace pellorin::host
