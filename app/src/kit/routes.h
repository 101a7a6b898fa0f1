// The main window's route names. The route table (app_router.cpp) and every
// page that opens another by name spell them from here, so a renamed route
// cannot leave a button pushing a name nothing answers.
#pragma once

#include <QLatin1StringView>

namespace pellorin::routes {

inline constexpr QLatin1StringView kHome{"/"};  // the inspector, below every pushed page
inline constexpr QLatin1StringView kBatch{"/batch"};
inline constexpr QLatin1StringView kSettings{"/settings"};
inline constexpr QLatin1StringView kCustomPiiRules{"/settings/custom_pii_rules"};
inline constexpr QLatin1StringView kPatternLibrary{"/settings/pattern_library"};
inline constexpr QLatin1StringView kAllowlist{"/settings/allowlist"};
inline constexpr QLatin1StringView kOnboarding{"/onboarding"};
// Pushed as pages, not built from the table.
inline constexpr QLatin1StringView kLicenses{"/licenses"};

}  // namespace pellorin::routes
