#include "core/bridge/sanitize_response_reader.h"

#include <QStringDecoder>

#include <array>
#include <optional>

#include "core/bridge/ffi_log.h"

namespace pellorin {
namespace {

// Strict decoding: malformed engine output is reported, not patched over.
std::optional<QString> decodeUtf8(const QByteArray& bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  QString text = decoder.decode(bytes);
  if (decoder.hasError()) return std::nullopt;
  return text;
}

SanitizeFailure malformed() {
  return {SanitizeErrorCode::unknown, QStringLiteral("The native engine returned text that is not valid UTF-8.")};
}

}  // namespace

SanitizeResult readResponse(const SanitizeResponseFfi& r, NativeBindings::FreeStringFn freeString) {
  // Copy, then release all four, whatever the status: the engine promises
  // nulls on failure, and a stray pointer would otherwise leak.
  const std::array<char*, 4> strings = {r.markdown, r.sourceText, r.findingsJson, r.countsJson};
  std::array<std::optional<QByteArray>, 4> copies;
  for (std::size_t i = 0; i < strings.size(); ++i)
    if (strings[i] != nullptr) copies[i] = QByteArray(strings[i]);
  for (char* s : strings)
    if (s != nullptr) freeString(s);

  const SanitizeErrorCode code = sanitizeErrorCodeFromCode(r.status);
  if (code != SanitizeErrorCode::ok) return SanitizeFailure::of(code);

  if (!copies[0]) {
    qCWarning(lcFfi) << "engine reported success without sanitized text";
    return SanitizeFailure{SanitizeErrorCode::unknown, QStringLiteral("The native engine returned no text.")};
  }
  std::array<QString, 4> texts;
  for (std::size_t i = 0; i < copies.size(); ++i) {
    if (!copies[i]) continue;  // "" for an absent source text or JSON
    std::optional<QString> t = decodeUtf8(*copies[i]);
    if (!t) {
      qCWarning(lcFfi) << "engine returned malformed UTF-8 in result string" << i;
      return malformed();
    }
    texts[i] = std::move(*t);
  }

  SanitizeSuccess s;
  s.markdown = std::move(texts[0]);
  s.sourceText = std::move(texts[1]);
  s.originalTokens = r.originalTokens;
  s.sanitizedTokens = r.sanitizedTokens;
  s.redactions = r.redactions;
  s.executionMs = r.executionMs;
  s.chunkCount = r.chunkCount;
  s.pageCount = r.pageCount;
  s.findings = RedactionFinding::parseList(texts[2]);
  s.counts = SanitizeSuccess::parseCountsJson(texts[3]);
  return s;
}

}  // namespace pellorin
