// PatternLibraryController: owns the pattern-library overrides, keeps them
// in the preference "com.pellorin.pattern_library" and composes them over
// the piiMask of sanitizeConfigProvider. The mask itself is never stored.
//
// Usage:
//   auto& library = scope.read(patternLibraryProvider);
//   library.setPatternEnabled(entry, false);   // records, composes, stores
//   // The profile controller, after restoring the saved profile at start-up:
//   scope.read(patternLibraryProvider).applyOverridesToConfig();
//
// The stored overrides are read while the controller is built (the
// preference store answers at once), so a switch change can never race the
// read and lose either; the composed mask is written before the first
// read returns. Preference failures (no store) are logged and ignored: the
// in-memory state and the configuration still change.
//
// GUI thread only, one per window scope.
#pragma once

#include <cstdint>

#include "core/providers/provider_scope.h"
#include "core/settings/pattern_library_state.h"
#include "shared/models/pattern_catalog.h"

namespace pellorin {

class PatternLibraryController final : public StateNotifier<PatternLibraryState> {
 public:
  static constexpr const char* kPreferenceKey = "com.pellorin.pattern_library";

  explicit PatternLibraryController(ProviderScope& scope);

  // Forces the entry's bit on or off. Entries without a bit, and a wish
  // that equals what the mask already says, record nothing.
  void setPatternEnabled(const PatternCatalogEntry& entry, bool enabled);
  // Name recognition lives in the configuration only; not stored.
  void setDeepScan(bool enabled);
  // Composes every override over the configuration's current mask and
  // writes it back when it differs. Safe to call at any time.
  void applyOverridesToConfig();

 private:
  void loadSaved();
  void persist();

  ProviderScope& scope_;
};

extern const Provider<PatternLibraryController> patternLibraryProvider;

}  // namespace pellorin
