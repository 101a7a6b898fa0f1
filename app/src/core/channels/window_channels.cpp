/*
 * Hands each provider scope the MethodChannelRegistry that was bound to it as a property. The
 * registry is wrapped with a no-op deleter, so the scope never frees it. A scope with no binding
 * gets a fresh registry that it owns. The binding only works if it happens before the provider is
 * first read.
 */
#include "core/channels/window_channels.h"

namespace pellorin {
namespace {
constexpr char kBoundRegistry[] = "pellorin.windowChannels";
}

const Provider<MethodChannelRegistry> windowChannelsProvider{
    "windowChannelsProvider", [](ProviderScope& scope) -> std::shared_ptr<MethodChannelRegistry> {
      auto* bound = qobject_cast<MethodChannelRegistry*>(scope.property(kBoundRegistry).value<QObject*>());
      // The host owns a bound registry; the scope only refers to it.
      if (bound) return std::shared_ptr<MethodChannelRegistry>(bound, [](MethodChannelRegistry*) {});
      return std::make_shared<MethodChannelRegistry>();
    }};

void bindWindowChannels(ProviderScope& scope, MethodChannelRegistry* registry) {
  // A registry built earlier and held by the scope would ignore a later binding, so a late call is
  // asserted against.
  Q_ASSERT_X(!scope.contains(&windowChannelsProvider), "bindWindowChannels", "channels bound after first use");
  scope.setProperty(kBoundRegistry, QVariant::fromValue<QObject*>(registry));
}

}  // namespace pellorin
