#include "core/screens/inspector/inspector_providers.h"

#include "core/providers/app_providers.h"
#include "core/settings/pattern_library_controller.h"
#include "core/services/document_intake_service.h"
#include "core/services/ocr_language_controller.h"
#include "core/services/ocr_service.h"

namespace pellorin {

namespace {

// The window's OCR client as the inspector's recognizer.
class OcrServiceRecognizer final : public TextRecognizer {
 public:
  explicit OcrServiceRecognizer(const OcrService& service) : service_(service) {}
  QFuture<QString> recognizeTextFromPath(const QString& path, const QStringList& languages) override {
    return service_.recognizeTextFromPath(path, languages);
  }
  QFuture<QString> recognizeTextFromBytes(const QByteArray& bytes, bool isPdf, const QStringList& languages) override {
    return service_.recognizeTextFromBytes(bytes, isPdf, languages);
  }

 private:
  const OcrService& service_;
};

}  // namespace

const Provider<TextRecognizerHolder> textRecognizerProvider{
    "textRecognizerProvider", [](ProviderScope& scope) {
      return std::make_shared<TextRecognizerHolder>(
          TextRecognizerHolder{std::make_shared<OcrServiceRecognizer>(scope.read(ocrServiceProvider))});
    }};

const Provider<InspectorEngineHolder> inspectorEngineProvider{
    "inspectorEngineProvider", [](ProviderScope&) {
      return std::make_shared<InspectorEngineHolder>(InspectorEngineHolder{std::make_shared<BridgeInspectorEngine>()});
    }};

const Provider<InspectorNotifier> inspectorProvider{"inspectorProvider", [](ProviderScope& scope) {
  InspectorNotifier::Dependencies deps;
  deps.engine = scope.read(inspectorEngineProvider).engine;
  auto& recognizer = scope.read(textRecognizerProvider);
  deps.recognizer = [&recognizer] { return recognizer.recognizer; };
  auto& effective = scope.read(effectiveSanitizeConfigProvider);
  deps.config = [&effective] { return effective.value(); };
  auto& languages = scope.read(ocrLanguagesProvider);
  deps.ocrLanguages = [&languages] { return languages.value(); };
  const DocumentIntakeService& intake = scope.read(documentIntakeProvider);
  deps.readDocument = [&intake](const QString& path) { return intake.fromSharedPath(path); };
  return std::make_shared<InspectorNotifier>(std::move(deps));
}};

const Provider<SanitizeProfileController> sanitizeProfileProvider{
    "sanitizeProfileProvider", [](ProviderScope& scope) {
      // The pattern library first: it composes its stored overrides over the
      // mask as it is built, so they hold from start-up even when no profile
      // was saved; a restored profile then gets them composed over its preset.
      PatternLibraryController& library = scope.read(patternLibraryProvider);
      return std::make_shared<SanitizeProfileController>(
          scope.read(sanitizeConfigProvider), [&library](const SanitizeConfig& c) {
            return c.copyWith({.piiMask = library.value().composeMask(c.piiMask)});
          });
    }};

}  // namespace pellorin
