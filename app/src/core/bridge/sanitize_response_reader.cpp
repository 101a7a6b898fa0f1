#include "core/bridge/sanitize_response_reader.h"

#include <QStringDecoder>

#include <array>
#include <optional>
#include <string_view>

#include "core/logging/app_log.h"
#include "shared/text/secure_wipe.h"

namespace pellorin {
namespace {

// Strict decoding: malformed engine output is reported, not patched over.
std::optional<QString> decodeUtf8(std::string_view bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  QString text = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  if (decoder.hasError()) return std::nullopt;
  return text;
}

// One of the engine's result strings: zeroed, then given back with the
// engine's free_string, once.
class EngineString {
 public:
  EngineString(char* text, FreeStringFn freeString) : text_(text), free_(freeString) {}
  EngineString(const EngineString&) = delete;
  EngineString& operator=(const EngineString&) = delete;
  ~EngineString() { reset(); }
  [[nodiscard]] std::string_view view() const { return text_ != nullptr ? std::string_view(text_) : std::string_view(); }
  void reset() noexcept {
    if (text_ == nullptr) return;
    wipeCString(text_);
    if (free_ != nullptr) free_(text_);
    text_ = nullptr;
  }

 private:
  char* text_;
  FreeStringFn free_;
};

SanitizeFailure malformed() {
  return {SanitizeErrorCode::unknown, QStringLiteral("The native engine returned text that is not valid UTF-8.")};
}

}  // namespace

SanitizeResult readResponse(const SanitizeResponseFfi& r, FreeStringFn freeString,
                            std::optional<DocumentText> knownSource) {
  // One owner per string, in the record's order: released when read, or
  // at the latest when reading ends.
  std::array<EngineString, 4> owned = {EngineString(r.markdown, freeString), EngineString(r.sourceText, freeString),
                                       EngineString(r.findingsJson, freeString),
                                       EngineString(r.countsJson, freeString)};
  if (knownSource) owned[1].reset();
  const SanitizeErrorCode code = sanitizeErrorCodeFromCode(r.status);
  if (code != SanitizeErrorCode::ok) return SanitizeFailure::of(code);

  if (r.markdown == nullptr) {
    qCWarning(lcFfi) << "engine reported success without sanitized text";
    return SanitizeFailure{SanitizeErrorCode::unknown, QStringLiteral("The native engine returned no text.")};
  }
  // The sanitized text stays UTF-8, as long as the document: one copy,
  // with the engine's own gone before anything else is read. What needs
  // UTF-16 decodes it when asked.
  std::optional<DocumentText> markdown = DocumentText::fromUtf8(owned[0].view());
  if (!markdown) {
    qCWarning(lcFfi) << "engine returned malformed UTF-8 in result string" << 0;
    return malformed();
  }
  owned[0].reset();
  std::array<QString, 4> texts;
  for (std::size_t i = 1; i < owned.size(); ++i) {
    if (i == 1 && knownSource) continue;
    std::optional<QString> t = decodeUtf8(owned[i].view());  // "" for an absent source text or JSON
    if (!t) {
      qCWarning(lcFfi) << "engine returned malformed UTF-8 in result string" << i;
      return malformed();
    }
    texts[i] = std::move(*t);
    owned[i].reset();
  }

  SanitizeSuccess s;
  s.markdown = std::move(*markdown);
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
