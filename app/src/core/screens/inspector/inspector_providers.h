// The inspector's providers:
//   inspectorProvider        notifier InspectorNotifier (InspectorState)
//   sanitizeProfileProvider  notifier SanitizeProfileController (profile or none)
//   textRecognizerProvider   service: the text recognition images and scanned
//                            PDFs go through (this window's OcrService)
//   inspectorEngineProvider  service: how runs reach the sanitizer (the
//                            bridge's workers)
//
// The service holders are read by inspectorProvider and
// sanitizeProfileProvider when those are built; a test (or a tool) that
// fills a holder before that puts its own engine or recognizer in.
#pragma once

#include <QStringList>

#include "core/providers/provider_scope.h"
#include "core/screens/inspector/inspector_notifier.h"
#include "core/screens/inspector/sanitize_profile_controller.h"
#include "core/screens/inspector/text_recognizer.h"

namespace pellorin {

struct TextRecognizerHolder {
  std::shared_ptr<TextRecognizer> recognizer;
};

struct InspectorEngineHolder {
  std::shared_ptr<InspectorEngine> engine;
};

extern const Provider<InspectorEngineHolder> inspectorEngineProvider;
extern const Provider<InspectorNotifier> inspectorProvider;
extern const Provider<SanitizeProfileController> sanitizeProfileProvider;
extern const Provider<TextRecognizerHolder> textRecognizerProvider;

}  // namespace pellorin
