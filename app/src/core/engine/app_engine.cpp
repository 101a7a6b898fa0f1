#include "pellorin/app/app_engine.h"

#include "core/providers/provider_scope.h"

namespace pellorin {

AppEngine::AppEngine(QStringList arguments, QObject* parent)
    : QObject(parent), arguments_(std::move(arguments)), popup_(isPopupArguments(arguments_)) {
  scope_ = new ProviderScope(this);
}

AppEngine::~AppEngine() {
  // Providers may hold channels' clients: tear the scope down first.
  delete scope_;
  scope_ = nullptr;
}

bool AppEngine::isPopupArguments(const QStringList& arguments) {
  return !arguments.isEmpty() && arguments.first() == QLatin1String(kPopupArgument);
}

AppEngine* AppEngine::of(const ProviderScope& scope) { return qobject_cast<AppEngine*>(scope.parent()); }

void AppEngine::attachChannel(const QString& name, std::shared_ptr<QObject> channel) {
  channels_.insert(name, std::move(channel));
}

QObject* AppEngine::channel(const QString& name) const {
  const auto it = channels_.constFind(name);
  return it == channels_.constEnd() ? nullptr : it->get();
}

}  // namespace pellorin
