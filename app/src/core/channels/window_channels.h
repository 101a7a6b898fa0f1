// The host's channels as this window's application code finds them. The
// host attaches a MethodChannelRegistry to the main window's engine under
// each channel name it serves (AppEngine::attachChannel); a window without
// one (the pop-up, a bare test scope) gets an empty registry of its own, on
// which every call answers "not implemented".
//
// Usage (a provider's build step):
//   MethodChannelRegistry* channels = hostChannels(scope, QLatin1StringView(ocr_channel::kName));
//   return std::make_shared<OcrService>(OcrChannelClient(channels));
//
// The registry lives as long as the window's engine (or, for the empty one,
// the scope). Use on the scope's thread.
#pragma once

#include "core/providers/provider_scope.h"
#include "pellorin/app/method_channel_registry.h"

namespace pellorin {

[[nodiscard]] MethodChannelRegistry* hostChannels(ProviderScope& scope, const QString& channelName);

}  // namespace pellorin
