#include "core/services/ocr_language_controller.h"

#include <QLoggingCategory>
#include <QMetaObject>
#include <QPromise>

#include "core/services/ocr_languages.h"
#include "core/services/ocr_log.h"

namespace pellorin {

OcrLanguageController::OcrLanguageController(SettingsFactory openSettings)
    : StateNotifier<QStringList>(defaultOcrLanguages()),
      openSettings_(openSettings ? std::move(openSettings) : [] { return std::make_unique<QSettings>(); }) {
  QMetaObject::invokeMethod(this, [this] { load(); }, Qt::QueuedConnection);
}

void OcrLanguageController::load() {
  if (chosen_) return;
  const std::unique_ptr<QSettings> settings = openSettings_();
  const QVariant stored = settings->value(QLatin1StringView(kPreferenceKey));
  if (settings->status() != QSettings::NoError) {
    qCWarning(lcOcr) << "OCR languages not readable; keeping the default";
    return;
  }
  // A one-element list comes back from an INI file as a plain string.
  const QStringList codes = stored.toStringList();
  if (!stored.isValid() || codes.isEmpty()) return;
  setState(supportedOcrLanguages(codes));
}

QFuture<void> OcrLanguageController::setLanguages(const QStringList& codes) {
  chosen_ = true;
  QStringList kept = supportedOcrLanguages(codes);
  if (kept.isEmpty()) kept = defaultOcrLanguages();
  setState(kept);
  const std::unique_ptr<QSettings> settings = openSettings_();
  settings->setValue(QLatin1StringView(kPreferenceKey), kept);
  settings->sync();
  if (settings->status() != QSettings::NoError) qCWarning(lcOcr) << "OCR languages not saved:" << settings->status();
  QPromise<void> done;
  done.start();
  done.finish();
  return done.future();
}

const Provider<OcrLanguageController> ocrLanguagesProvider{
    "ocrLanguagesProvider", [](ProviderScope&) { return std::make_shared<OcrLanguageController>(); }};

}  // namespace pellorin
