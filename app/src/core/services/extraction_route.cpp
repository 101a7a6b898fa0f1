#include "core/services/extraction_route.h"

namespace pellorin {

ExtractionRoute extractionRoute(const SourceDocument& document, bool engineMissing) {
  if (document.text) return ExtractionRoute::ownText;
  // Recognition runs in the host, not in the engine: images are read even
  // when the engine library is missing.
  if (document.kind == SourceDocumentKind::image) return ExtractionRoute::recognizeImage;
  if (engineMissing) return ExtractionRoute::engineMissing;
  return ExtractionRoute::engineBytes;
}

bool needsScanRecognition(const SanitizeResult& result) {
  return !result.isSuccess() && result.failure().code == SanitizeErrorCode::scannedPdfNeedsOcr;
}

SanitizeFailure namedFailure(const SanitizeFailure& failure, const QString& documentName) {
  if (failure.code == SanitizeErrorCode::documentTooComplex) {
    const QString name = documentName.isEmpty() ? QStringLiteral("This document") : documentName;
    return {failure.code, QStringLiteral("%1 is too complex to read safely.").arg(name)};
  }
  // The engine's bare "could not be parsed" leaves the user guessing which
  // file and why; a message a step before us wrote (a recognition that
  // found nothing) already says more and stays.
  if (failure.code == SanitizeErrorCode::parseFailed && !documentName.isEmpty() &&
      failure.message == fixedMessage(failure.code)) {
    return {failure.code,
            QStringLiteral("Could not read %1: the file is damaged, or not the kind of document its name says.")
                .arg(documentName)};
  }
  return failure;
}

bool isTooComplex(const SanitizeResult& result) {
  return !result.isSuccess() && result.failure().code == SanitizeErrorCode::documentTooComplex;
}

}  // namespace pellorin
