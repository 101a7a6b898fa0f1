/*
 * Keeps the pattern-library overrides and lays them over the piiMask of sanitizeConfigProvider.
 * The constructor reads the saved overrides and composes them at once. setPatternEnabled updates
 * the state, composes it into the configuration and then stores the encoded state, in that order,
 * because composing reads the new state.
 */
#include "core/settings/pattern_library_controller.h"

#include "core/providers/app_providers.h"
#include "pellorin/app/platform_services.h"
#include "core/logging/app_log.h"

namespace pellorin {

PatternLibraryController::PatternLibraryController(ProviderScope& scope)
    : StateNotifier<PatternLibraryState>(PatternLibraryState{}), scope_(scope) {
  loadSaved();
}

void PatternLibraryController::loadSaved() {
  PreferencesService* prefs = PlatformServices::instance().preferences();
  if (prefs == nullptr) {
    qCWarning(lcApp) << "Failed to load pattern library overrides: no preference store";
    return;
  }
  const QVariant saved = prefs->value(QLatin1String(kPreferenceKey));
  std::optional<QString> text;
  // A missing or non-text value leaves `text` empty, which decodes to the empty state.
  if (saved.isValid() && saved.canConvert<QString>()) text = saved.toString();
  setState(PatternLibraryState::decode(text));
  applyOverridesToConfig();
}

void PatternLibraryController::persist() {
  PreferencesService* prefs = PlatformServices::instance().preferences();
  if (prefs == nullptr) {
    qCWarning(lcApp) << "Failed to store pattern library overrides: no preference store";
    return;
  }
  prefs->setValue(QLatin1String(kPreferenceKey), value().encode());
}

void PatternLibraryController::applyOverridesToConfig() {
  auto& config = scope_.read(sanitizeConfigProvider);
  const std::uint32_t mask = config.value().piiMask;
  const std::uint32_t composed = value().composeMask(mask);
  // Only a mask that actually changes is written back to the configuration.
  if (composed != mask) config.update([&](const SanitizeConfig& c) { return c.copyWith({.piiMask = composed}); });
}

void PatternLibraryController::setPatternEnabled(const PatternCatalogEntry& entry, bool enabled) {
  if (!entry.bit) return;
  // This compares with the configuration's mask, not with the overrides, so a wish the mask
  // already meets is not recorded, even when a profile set it.
  const bool current = (scope_.read(sanitizeConfigProvider).value().piiMask & *entry.bit) != 0;
  if (current == enabled) return;
  setState(value().withOverride(*entry.bit, enabled));
  applyOverridesToConfig();
  persist();
}

void PatternLibraryController::setDeepScan(bool enabled) {
  auto& config = scope_.read(sanitizeConfigProvider);
  if (config.value().deepScan == enabled) return;
  config.update([&](const SanitizeConfig& c) { return c.copyWith({.deepScan = enabled}); });
}

const Provider<PatternLibraryController> patternLibraryProvider{
    "patternLibraryProvider", [](ProviderScope& s) { return std::make_shared<PatternLibraryController>(s); }};

}  // namespace pellorin
