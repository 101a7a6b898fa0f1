#include "core/bridge/sanitize_response_reader.h"

#include <QStringDecoder>

#include <array>
#include <optional>
#include <string_view>

#include "core/logging/app_log.h"

namespace pellorin {
namespace {

// Strict decoding: malformed engine output is reported, not patched over.
std::optional<QString> decodeUtf8(std::string_view bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  QString text = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  if (decoder.hasError()) return std::nullopt;
  return text;
}

SanitizeFailure malformed() {
  return {SanitizeErrorCode::unknown, QStringLiteral("The native engine returned text that is not valid UTF-8.")};
}

}  // namespace

SanitizeResult readResponse(const UniqueResponse& response, std::optional<DocumentText> knownSource) {
  const SanitizeResponseFfi& r = response.record();
  const SanitizeErrorCode code = sanitizeErrorCodeFromCode(r.status);
  if (code != SanitizeErrorCode::ok) return SanitizeFailure::of(code);

  if (r.markdown == nullptr) {
    qCWarning(lcFfi) << "engine reported success without sanitized text";
    return SanitizeFailure{SanitizeErrorCode::unknown, QStringLiteral("The native engine returned no text.")};
  }
  // "" for an absent source text or JSON.
  const std::array<std::string_view, 4> strings = {response.markdown(), response.source_text(),
                                                   response.findings_json(), response.counts_json()};
  std::array<QString, 4> texts;
  for (std::size_t i = 0; i < strings.size(); ++i) {
    if (i == 1 && knownSource) continue;
    std::optional<QString> t = decodeUtf8(strings[i]);
    if (!t) {
      qCWarning(lcFfi) << "engine returned malformed UTF-8 in result string" << i;
      return malformed();
    }
    texts[i] = std::move(*t);
  }

  SanitizeSuccess s;
  s.markdown = std::move(texts[0]);
  s.sourceText = knownSource ? std::move(*knownSource) : DocumentText(std::move(texts[1]));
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
