/*
 * Builds the providers holding the window's real document seams and assembles them into a
 * DocumentSeams for a scope.
 */
#include "core/seams/document_seams.h"

#include "core/providers/app_providers.h"
#include "core/services/document_intake_service.h"
#include "core/services/ocr_language_controller.h"
#include "core/services/ocr_service.h"

namespace pellorin {

const Provider<DocumentSourceHolder> documentSourceProvider{"documentSourceProvider", [](ProviderScope& scope) {
  return std::make_shared<DocumentSourceHolder>(
      DocumentSourceHolder{std::make_shared<IntakeDocumentSource>(scope.read(documentIntakeProvider))});
}};

const Provider<DocumentSanitizerHolder> documentSanitizerProvider{"documentSanitizerProvider", [](ProviderScope&) {
  return std::make_shared<DocumentSanitizerHolder>(DocumentSanitizerHolder{std::make_shared<BridgeDocumentSanitizer>()});
}};

const Provider<TextRecognizerHolder> textRecognizerProvider{"textRecognizerProvider", [](ProviderScope& scope) {
  return std::make_shared<TextRecognizerHolder>(
      TextRecognizerHolder{std::make_shared<OcrServiceRecognizer>(scope.read(ocrServiceProvider))});
}};

DocumentSeams documentSeams(ProviderScope& scope) {
  DocumentSeams seams;
  // Source and sanitizer are copied once, so replacing a holder later does not reach existing
  // seams.
  seams.source = scope.read(documentSourceProvider).source;
  seams.sanitizer = scope.read(documentSanitizerProvider).sanitizer;
  auto& recognizer = scope.read(textRecognizerProvider);
  // The holder is captured by reference and read at each call, so a recognizer put in later is
  // seen. This needs the scope to outlive the seams.
  seams.recognizer = [&recognizer] { return recognizer.recognizer; };
  auto& effective = scope.read(effectiveSanitizeConfigProvider);
  // Each call reads the current effective configuration, so a run picks up settings changed since
  // the seams were built.
  seams.config = [&effective] { return effective.value(); };
  auto& languages = scope.read(ocrLanguagesProvider);
  seams.ocrLanguages = [&languages] { return languages.value(); };
  return seams;
}

}  // namespace pellorin
