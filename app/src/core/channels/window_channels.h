// The window's method channels as a provider, so that channel clients made
// by providers (the OCR service, the desktop-integration client) reach the
// host through the registry of their own window.
//
// The window's entry binds the registry the host made for it before
// anything reads the provider:
//   ProviderScope scope;
//   bindWindowChannels(scope, &registryOfThisWindow);
// The registry must outlive the scope. A scope that was never bound gets a
// registry of its own with no handlers: every host call on it answers "not
// implemented", as for a window the host attached nothing to.
#pragma once

#include "core/channels/method_channel_registry.h"
#include "core/providers/provider_scope.h"

namespace pellorin {

extern const Provider<MethodChannelRegistry> windowChannelsProvider;

// Binding after the provider has been read is a programming error (the
// clients already made would keep the old registry) and asserts.
void bindWindowChannels(ProviderScope& scope, MethodChannelRegistry* registry);

}  // namespace pellorin
