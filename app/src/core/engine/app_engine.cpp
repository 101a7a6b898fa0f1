/*
 * Each engine owns a method-channel registry and a provider scope, both parented to it. The
 * constructor binds the registry into the scope, so providers find the host's channels. Pop-up
 * mode depends only on the first argument.
 */
#include "pellorin/app/app_engine.h"

#include "core/channels/method_channel_registry.h"
#include "core/channels/window_channels.h"
#include "core/providers/provider_scope.h"

namespace pellorin {

AppEngine::AppEngine(QStringList arguments, QObject* parent)
    : QObject(parent), arguments_(std::move(arguments)), popup_(isPopupArguments(arguments_)) {
  channels_ = new MethodChannelRegistry(this);
  scope_ = new ProviderScope(this);
  bindWindowChannels(*scope_, channels_);
}

AppEngine::~AppEngine() {
  // Providers may hold channels' clients: tear the scope down first.
  delete scope_;
  scope_ = nullptr;
}

// An empty list is never pop-up mode, and neither is a matching argument in a later position.
bool AppEngine::isPopupArguments(const QStringList& arguments) {
  return !arguments.isEmpty() && arguments.first() == QLatin1String(kPopupArgument);
}

// This returns null when the scope's parent is not an AppEngine.
AppEngine* AppEngine::of(const ProviderScope& scope) { return qobject_cast<AppEngine*>(scope.parent()); }


}  // namespace pellorin
