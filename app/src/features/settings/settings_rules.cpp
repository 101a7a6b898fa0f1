/*
 * Implements the settings screen's widget-free rules as value-in, value-out functions: bounding
 * and wording the chunk budget, mapping OCR language codes to localised labels, editing the
 * checked-language list, wording the crash-log count and deriving the Instant Sanitize tile from
 * the host's capabilities. The OCR table is built once and shared by the lookups, and both hotkey
 * functions apply the same switch rule.
 */
#include "features/settings/settings_rules.h"

#include <QLocale>

#include <algorithm>

#include "kit/l10n/desktop_menu_texts.h"
#include "kit/l10n/app_localizations.h"

namespace pellorin::settings {

int clampChunkBudget(long long value) {
  // Clamping in long long before narrowing turns 5,000,000,000 into 200000 instead of wrapping,
  // and 500 into 1000.
  return static_cast<int>(std::clamp<long long>(value, kChunkBudgetMin, kChunkBudgetMax));
}

QString chunkBudgetText(int budget, const QLocale& locale) {
  // Only exactly 1 takes the singular; 0 and negative values use the plural form.
  if (budget == 1) return QStringLiteral("1 token");
  return locale.toString(budget) + QStringLiteral(" tokens");
}

const QList<OcrLanguage>& ocrLanguageTable() {
  // Built on the first call, so the labels keep the language that l10n() returned at that moment.
  static const QList<OcrLanguage> table = {
      {QStringLiteral("eng"), l10n().settingsOcrLanguageEnglish()},
      {QStringLiteral("heb"), l10n().settingsOcrLanguageHebrew()},
      {QStringLiteral("ara"), l10n().settingsOcrLanguageArabic()},
      {QStringLiteral("rus"), l10n().settingsOcrLanguageRussian()},
      {QStringLiteral("deu"), l10n().settingsOcrLanguageGerman()},
      {QStringLiteral("fra"), l10n().settingsOcrLanguageFrench()},
      {QStringLiteral("spa"), l10n().settingsOcrLanguageSpanish()},
      {QStringLiteral("por"), l10n().settingsOcrLanguagePortuguese()},
      {QStringLiteral("ita"), l10n().settingsOcrLanguageItalian()},
      {QStringLiteral("chi_sim"), l10n().settingsOcrLanguageChineseSimplified()},
      {QStringLiteral("jpn"), l10n().settingsOcrLanguageJapanese()},
      {QStringLiteral("kor"), l10n().settingsOcrLanguageKorean()},
      {QStringLiteral("hin"), l10n().settingsOcrLanguageHindi()},
      {QStringLiteral("tha"), l10n().settingsOcrLanguageThai()},
      {QStringLiteral("tur"), l10n().settingsOcrLanguageTurkish()},
  };
  return table;
}

QString ocrLanguagesSubtitle(const QStringList& codes) {
  QStringList labels;
  for (const QString& code : codes) {
    const auto& table = ocrLanguageTable();
    // An unknown code such as "xyz" finds no entry and is shown as the code itself.
    const auto it = std::ranges::find(table, code, &OcrLanguage::code);
    labels << (it == table.end() ? code : it->label);
  }
  const QString text = labels.join(QStringLiteral(", "));
  // An empty list, or one holding only empty codes, joins to "" and shows the hint instead.
  return text.isEmpty() ? l10n().settingsOcrLanguagesHint() : text;
}

QStringList toggleOcrLanguage(QStringList working, const QString& code, bool checked) {
  if (checked) {
    // Checking an already present code changes nothing, so the list stays free of duplicates and
    // keeps the order in which codes were checked.
    if (!working.contains(code)) working.append(code);
  } else {
    working.removeAll(code);
  }
  return working;
}

QString crashLogSubtitle(qsizetype entries) {
  if (entries <= 0) return l10n().settingsCrashLogEmpty();
  return l10n().settingsCrashLogCount(static_cast<int>(entries));
}

HotkeyTileState hotkeyTileState(bool loaded, const std::optional<DesktopIntegrationCaps>& caps, bool storedSwitch) {
  HotkeyTileState state;
  // Before the service answers, the default is returned: pending, switch off and disabled, no
  // banner.
  if (!loaded) return state;
  if (!caps || (!caps->hotkeyAvailable && !caps->injectKeystrokes)) {
    state.kind = HotkeyTileKind::unavailable;
    return state;
  }
  state.kind = HotkeyTileKind::switchRow;
  state.subtitle = caps->sessionKind == QStringLiteral("wayland")
                       ? l10n().settingsHotkeyWayland()
                       : l10n().settingsHotkeySubtitle(
                             menu_text::instantSanitizeShortcut().toString(QKeySequence::NativeText));
  // With injection plus accessibility but no hot key, the switch is enabled yet reads off.
  state.switchOn = storedSwitch && caps->hotkeyAvailable;
  state.switchEnabled = caps->hotkeyAvailable || (caps->injectKeystrokes && caps->accessibilityGranted);
  state.showAccessibilityBanner = caps->injectKeystrokes && !caps->accessibilityGranted;
  return state;
}

bool hotkeySwitchAfterChange(bool requested, const DesktopIntegrationCaps& caps) {
  // This is the switchOn rule again, so turning the switch on without a hot key leaves it off.
  return requested && caps.hotkeyAvailable;
}

}  // namespace pellorin::settings
