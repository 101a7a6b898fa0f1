// The seams the document screens (inspector, batch) reach the rest of the
// application through, and the providers that hold the window's real ones:
//   documentSourceProvider     DocumentSource: picker, dropped paths, file
//                              reads (document intake)
//   documentSanitizerProvider  DocumentSanitizer: the engine (the bridge's
//                              workers)
//   textRecognizerProvider     TextRecognizer: the window's OcrService
//
// A holder is read when a screen's notifier is built; a test (or a
// screenshot scene) that fills it before that puts its own seam in.
#pragma once

#include <QStringList>

#include <functional>
#include <memory>

#include "core/providers/provider_scope.h"
#include "core/seams/document_sanitizer.h"
#include "core/seams/document_source.h"
#include "core/seams/text_recognizer.h"
#include "shared/models/sanitize_config.h"

namespace pellorin {

// What a document screen's notifier is given. The source and the
// sanitizer are required; the functions may be left empty (no recognition,
// no languages) except `config`.
struct DocumentSeams {
  std::shared_ptr<DocumentSource> source;
  std::shared_ptr<DocumentSanitizer> sanitizer;
  // Asked each time a recognition starts; may be empty or answer null:
  // images and scanned PDFs then find no text.
  std::function<std::shared_ptr<TextRecognizer>()> recognizer;
  // The user's sanitize configuration, read as each run starts.
  std::function<SanitizeConfig()> config;
  std::function<QStringList()> ocrLanguages;
};

struct DocumentSourceHolder {
  std::shared_ptr<DocumentSource> source;
};
struct DocumentSanitizerHolder {
  std::shared_ptr<DocumentSanitizer> sanitizer;
};
struct TextRecognizerHolder {
  std::shared_ptr<TextRecognizer> recognizer;
};

extern const Provider<DocumentSourceHolder> documentSourceProvider;
extern const Provider<DocumentSanitizerHolder> documentSanitizerProvider;
extern const Provider<TextRecognizerHolder> textRecognizerProvider;

// The scope's seams, with its effective sanitize configuration and
// recognition languages. The recognizer is read from its holder at each
// recognition. Lives as long as the scope; GUI thread only.
[[nodiscard]] DocumentSeams documentSeams(ProviderScope& scope);

}  // namespace pellorin
