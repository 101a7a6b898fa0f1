#include <QEvent>
#include <QMetaEnum>
#include <QWidget>

#include "pellorin/app/run_app.h"
#include "core/services/crash_zone.h"

namespace pellorin {
namespace {

// Events during which the toolkit builds, lays out or paints a view: an
// error there is the toolkit's report, with the view as context.
bool isViewEvent(QEvent::Type type) {
  switch (type) {
    case QEvent::Paint:
    case QEvent::Resize:
    case QEvent::LayoutRequest:
    case QEvent::Polish:
    case QEvent::PolishRequest:
    case QEvent::Show:
    case QEvent::UpdateRequest:
      return true;
    default:
      return false;
  }
}

QString describe(QObject* receiver, QEvent* event) {
  const QString what = QString::fromLatin1(QMetaEnum::fromType<QEvent::Type>().valueToKey(event->type()));
  QString who = QString::fromLatin1(receiver->metaObject()->className());
  if (!receiver->objectName().isEmpty()) who += QLatin1Char('#') + receiver->objectName();
  return QStringLiteral("%1 of %2").arg(what.isEmpty() ? QString::number(event->type()) : what, who);
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    const bool view = receiver->isWidgetType() && isViewEvent(event->type());
    CrashZone::recordException(std::current_exception(), view ? describe(receiver, event) : QString(), view);
    return false;
  }
}

}  // namespace pellorin
