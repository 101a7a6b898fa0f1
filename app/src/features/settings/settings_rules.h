// The settings screen's rules that do not need a widget: the chunk budget's
// bounds and text, the OCR language labels, the crash-log subtitle and the
// Instant Sanitize tile's state from the host's capabilities.
//
// Pure functions over values; safe from any thread.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "core/screens/settings/hotkey_backend.h"

namespace pellorin::settings {

inline constexpr int kChunkBudgetMin = 1000;
inline constexpr int kChunkBudgetMax = 200000;
inline constexpr int kChunkBudgetStep = 1000;

// Limits a budget to [kChunkBudgetMin, kChunkBudgetMax].
[[nodiscard]] int clampChunkBudget(long long value);
// "1 token", otherwise the number with the locale's digit grouping and
// " tokens" ("32,000 tokens" in English).
[[nodiscard]] QString chunkBudgetText(int budget, const QLocale& locale);

struct OcrLanguage {
  QString code;
  QString label;
};
// The 15 languages the OCR dialog offers, in its order.
[[nodiscard]] const QList<OcrLanguage>& ocrLanguageTable();
// The codes' labels (an unknown code as it is) joined by ", "; the hint
// when that is empty.
[[nodiscard]] QString ocrLanguagesSubtitle(const QStringList& codes);
// The working set after a checkbox changed: checking appends, unchecking
// removes.
[[nodiscard]] QStringList toggleOcrLanguage(QStringList working, const QString& code, bool checked);

// "No crash entries recorded", "1 crash entry recorded", "3 crash entries recorded".
[[nodiscard]] QString crashLogSubtitle(qsizetype entries);

// What the Instant Sanitize tile shows.
enum class HotkeyTileKind { pending, unavailable, switchRow };
struct HotkeyTileState {
  HotkeyTileKind kind = HotkeyTileKind::pending;
  QString subtitle;           // switch row only
  bool switchOn = false;      // the stored switch and the hot key both available
  bool switchEnabled = false; // the hot key, or paste-back with accessibility
  bool showAccessibilityBanner = false;

  friend bool operator==(const HotkeyTileState&, const HotkeyTileState&) = default;
};
// `loaded` is false while the service has not answered yet; `caps` is none
// when the host reported nothing.
[[nodiscard]] HotkeyTileState hotkeyTileState(bool loaded, const std::optional<DesktopIntegrationCaps>& caps,
                                              bool storedSwitch);
// The switch after the user set it to `requested` (capabilities unchanged).
[[nodiscard]] bool hotkeySwitchAfterChange(bool requested, const DesktopIntegrationCaps& caps);

}  // namespace pellorin::settings
