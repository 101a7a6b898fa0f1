// OcrLanguageController: the recognition languages the user chose, kept in
// the preferences under "com.pellorin.ocr_languages" (a list of codes).
// ocrLanguagesProvider holds one per window.
//
// It starts with the default ["eng", "heb"] and loads the saved list on the
// next turn of the event loop; until then, and whenever the preferences
// cannot be read, the default stands. A saved list keeps only the codes of
// the table (so a list of unknown codes loads as an empty list, which the
// host reads as "its own default"). setLanguages() keeps the supported
// codes of its argument, falls back to the default when none are left,
// changes the state at once and then saves it; a failed save is logged and
// otherwise ignored. A choice made before the saved list was loaded wins
// over it.
//
// Thread safety: a notifier of its window's GUI thread.
#pragma once

#include <QFuture>
#include <QSettings>
#include <QStringList>

#include <functional>
#include <memory>

#include "core/providers/provider_scope.h"
#include "core/providers/state.h"

namespace pellorin {

class OcrLanguageController final : public StateNotifier<QStringList> {
 public:
  static constexpr char kPreferenceKey[] = "com.pellorin.ocr_languages";
  using SettingsFactory = std::function<std::unique_ptr<QSettings>()>;

  // `openSettings` gives the preference store; the default is the
  // application's QSettings.
  explicit OcrLanguageController(SettingsFactory openSettings = {});

  // Finishes once the choice is stored (or storing failed).
  QFuture<void> setLanguages(const QStringList& codes);

 private:
  void load();

  SettingsFactory openSettings_;
  bool chosen_ = false;
};

extern const Provider<OcrLanguageController> ocrLanguagesProvider;

}  // namespace pellorin
