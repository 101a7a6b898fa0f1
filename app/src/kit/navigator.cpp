/*
 * Keeps one window's page stack on a QStackedWidget, with home at index 0 and each pushed page as
 * an Entry in entries_, whose order matches the stack's widgets above home. pushNamed builds a
 * page from the route table and hands it to push. pop, popToHome and popTo remove entries from the
 * top and delete their pages. The stack carries a property pointing back to the navigator, which
 * is how of() finds it from any widget inside.
 */
#include "kit/navigator.h"

#include <QPointer>

#include "core/services/crash_zone.h"
#include "kit/routes.h"

namespace pellorin {
namespace {
// A QPointer, so appNavigator() returns null once the registered navigator is destroyed.
QPointer<Navigator> gAppNavigator;
constexpr const char* kNavigatorProperty = "pellorinNavigator";
}  // namespace

Navigator::Navigator(QStackedWidget* stack, QWidget* home, QList<UIRoute> routes, ProviderScope& scope)
    : QObject(stack), stack_(stack), routes_(std::move(routes)), scope_(scope) {
  stack_->setObjectName(QStringLiteral("appNavigator"));
  stack_->insertWidget(0, home);
  stack_->setCurrentIndex(0);
  // Stored as a QObject* so of() can recover it with qobject_cast from any descendant.
  stack_->setProperty(kNavigatorProperty, QVariant::fromValue(static_cast<QObject*>(this)));
}

bool Navigator::pushNamed(const QString& path) {
  // The first route with an equal path wins; later duplicates are never built.
  for (const UIRoute& route : routes_) {
    if (route.path != path) continue;
    QWidget* page = nullptr;
    const bool built = CrashZone::guardToolkit(QStringLiteral("building route %1").arg(path),
                                               [&] { page = route.build(scope_); });
    // A throwing builder or a null page leaves the stack untouched.
    if (!built || page == nullptr) return false;
    push(page, path);
    return true;
  }
  return false;
}

void Navigator::push(QWidget* page, const QString& path) {
  stack_->addWidget(page);
  entries_.append({page, path});
  stack_->setCurrentWidget(page);
  Q_EMIT changed();
}

bool Navigator::pop() {
  if (entries_.isEmpty()) return false;
  Entry top = entries_.takeLast();
  // The page below is shown before the top is removed, so the stack never falls back to an
  // arbitrary widget in between.
  stack_->setCurrentIndex(stack_->count() - 2);
  if (top.page) {
    stack_->removeWidget(top.page);
    // deleteLater defers deletion to the event loop, so a pop triggered from the popped page's own
    // slot does not destroy it under the caller.
    top.page->deleteLater();
  }
  Q_EMIT changed();
  return true;
}

void Navigator::popToHome() {
  // Returning early avoids emitting changed when nothing moved.
  if (entries_.isEmpty()) return;
  while (!entries_.isEmpty()) {
    Entry top = entries_.takeLast();
    if (top.page) {
      stack_->removeWidget(top.page);
      top.page->deleteLater();
    }
  }
  stack_->setCurrentIndex(0);
  Q_EMIT changed();
}

bool Navigator::popTo(const QString& path) {
  qsizetype keep = entries_.size();
  while (keep > 0 && entries_.at(keep - 1).path != path) --keep;
  if (keep == 0) return false;
  while (entries_.size() > keep) pop();
  return true;
}

QString Navigator::currentPath() const { return entries_.isEmpty() ? QString(routes::kHome) : entries_.last().path; }

QWidget* Navigator::currentPage() const { return stack_->currentWidget(); }

Navigator* Navigator::of(const QWidget* widget) {
  for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    const QVariant v = w->property(kNavigatorProperty);
    // The nearest ancestor carrying the property decides; a value that is not a Navigator yields
    // null rather than continuing upward.
    if (v.isValid()) return qobject_cast<Navigator*>(v.value<QObject*>());
  }
  return nullptr;
}

Navigator* appNavigator() { return gAppNavigator.data(); }
void setAppNavigator(Navigator* navigator) { gAppNavigator = navigator; }

}  // namespace pellorin
