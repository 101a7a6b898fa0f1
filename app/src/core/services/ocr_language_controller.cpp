/*
 * Holds the chosen recognition language codes as notifier state, starting from the defaults and
 * replacing them from the stored preference once the event loop runs. setLanguages keeps only
 * supported codes, falls back to the defaults when none remain, publishes and stores the list, and
 * returns an already finished future.
 */
#include "core/services/ocr_language_controller.h"

#include <QLoggingCategory>
#include <QMetaObject>
#include <QPromise>

#include "pellorin/app/ocr_languages.h"
#include "core/logging/app_log.h"

namespace pellorin {

OcrLanguageController::OcrLanguageController(PreferencesSource preferences)
    : StateNotifier<QStringList>(defaultOcrLanguages()),
      preferences_(preferences ? std::move(preferences)
                               : [] { return PlatformServices::instance().preferences(); }) {
  // Queued so that load runs after construction; if setLanguages runs first, chosen_ makes load
  // skip, so the stored list never overwrites a fresh choice.
  QMetaObject::invokeMethod(this, [this] { load(); }, Qt::QueuedConnection);
}

void OcrLanguageController::load() {
  if (chosen_) return;
  PreferencesService* preferences = preferences_();
  if (!preferences) return;
  const QVariant stored = preferences->value(QLatin1StringView(kPreferenceKey));
  const QStringList codes = stored.toStringList();
  // An absent or empty stored list keeps the defaults.
  if (!stored.isValid() || codes.isEmpty()) return;
  setState(supportedOcrLanguages(codes));
}

QFuture<void> OcrLanguageController::setLanguages(const QStringList& codes) {
  chosen_ = true;
  QStringList kept = supportedOcrLanguages(codes);
  if (kept.isEmpty()) kept = defaultOcrLanguages();
  setState(kept);
  if (PreferencesService* preferences = preferences_())
    preferences->setValue(QLatin1StringView(kPreferenceKey), kept);
  QPromise<void> done;
  done.start();
  done.finish();
  return done.future();
}

const Provider<OcrLanguageController> ocrLanguagesProvider{
    "ocrLanguagesProvider", [](ProviderScope&) { return std::make_shared<OcrLanguageController>(); }};

}  // namespace pellorin
