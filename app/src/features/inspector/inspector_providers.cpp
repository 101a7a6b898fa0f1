/*
 * Sets up the inspector's shared objects: each factory builds its object the first time the scope
 * reads it. inspectorProvider reads the engine, recognizer holder, OCR language state and
 * effective sanitize config. It hands the notifier getters rather than values, so later changes
 * reach it without a rebuild. The profile controller wraps the saved sanitize configuration state.
 */
#include "features/inspector/inspector_providers.h"

#include "core/providers/app_providers.h"

namespace pellorin {

const Provider<TextRecognizerHolder> textRecognizerProvider{
    "textRecognizerProvider", [](ProviderScope&) { return std::make_shared<TextRecognizerHolder>(); }};

const Provider<State<QStringList>> inspectorOcrLanguagesProvider{
    "inspectorOcrLanguagesProvider", [](ProviderScope&) {
      return std::make_shared<State<QStringList>>(QStringList{QStringLiteral("eng"), QStringLiteral("heb")});
    }};

const Provider<InspectorEngineHolder> inspectorEngineProvider{
    "inspectorEngineProvider", [](ProviderScope&) {
      return std::make_shared<InspectorEngineHolder>(InspectorEngineHolder{std::make_shared<BridgeInspectorEngine>()});
    }};

const Provider<InspectorNotifier> inspectorProvider{"inspectorProvider", [](ProviderScope& scope) {
  InspectorNotifier::Dependencies deps;
  deps.engine = scope.read(inspectorEngineProvider).engine;
  auto& recognizer = scope.read(textRecognizerProvider);
  // These lambdas capture the objects returned by scope.read by reference. Each call therefore
  // reads what they hold at that moment, not what they held when the notifier was built.
  deps.recognizer = [&recognizer] { return recognizer.recognizer; };
  auto& effective = scope.read(effectiveSanitizeConfigProvider);
  deps.config = [&effective] { return effective.value(); };
  auto& languages = scope.read(inspectorOcrLanguagesProvider);
  deps.ocrLanguages = [&languages] { return languages.value(); };
  return std::make_shared<InspectorNotifier>(std::move(deps));
}};

const Provider<SanitizeProfileController> sanitizeProfileProvider{
    "sanitizeProfileProvider", [](ProviderScope& scope) {
      return std::make_shared<SanitizeProfileController>(scope.read(sanitizeConfigProvider));
    }};

}  // namespace pellorin
