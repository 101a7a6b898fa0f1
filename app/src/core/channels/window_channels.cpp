#include "core/channels/window_channels.h"

#include "pellorin/app/app_engine.h"

namespace pellorin {
namespace {

// What a window without the host's channels calls into.
const Provider<MethodChannelRegistry> unattachedChannelsProvider{
    "unattachedChannelsProvider", [](ProviderScope&) { return std::make_shared<MethodChannelRegistry>(); }};

}  // namespace

MethodChannelRegistry* hostChannels(ProviderScope& scope, const QString& channelName) {
  if (const AppEngine* engine = AppEngine::of(scope))
    if (auto* attached = qobject_cast<MethodChannelRegistry*>(engine->channel(channelName))) return attached;
  return &scope.read(unattachedChannelsProvider);
}

}  // namespace pellorin
