#include "core/bridge/sanitize_request.h"

#include <cstring>

#include "core/bridge/ffi_log.h"

namespace pellorin {
namespace {

// Empty texts and documents are sent as a pointer to a lone NUL: a null
// pointer would mean "no input".
const char kEmpty[1] = {0};

std::uint8_t flag(bool on) { return on ? 1 : 0; }

// Options shared by text and bytes calls; fails when a string is too long.
std::optional<SanitizeFailure> encodeOptions(EncodedRequest& req, const SanitizeConfig& config) {
  SanitizeRequestFfi& r = req.record;
  r.abiVersion = PELLORIN_ABI_VERSION;
  r.stripHeadersFooters = flag(config.stripHeadersFooters);
  r.scrubPii = flag(config.scrubPii);
  r.normalizeLayout = flag(config.normalizeLayout);
  r.wrapXml = flag(config.wrapXml);
  r.tokenizer = wireCode(config.tokenizer);
  r.autoChunk = flag(config.autoChunk);
  r.chunkBudget = static_cast<std::uint32_t>(config.chunkBudget < 0 ? 0 : config.chunkBudget);
  r.pseudonymize = config.pseudonymize ? 1u : 0u;
  r.deepScan = flag(config.deepScan);
  r.piiMask = config.piiMask;

  if (const std::optional<QString> pattern = config.customPiiRegex()) {
    req.customPattern = pattern->toUtf8();
    if (req.customPattern.size() > kMaxRequestLength) return tooLargeFailure();
    r.customPiiRegex = req.customPattern.constData();
    r.customPiiRegexLength = static_cast<std::uint32_t>(req.customPattern.size());
  }
  if (const std::optional<QString> allow = allowlistText(config.allowlist)) {
    req.allowlist = allow->toUtf8();
    if (req.allowlist.size() > kMaxRequestLength) return tooLargeFailure();
    r.allowlist = req.allowlist.constData();
    r.allowlistLength = static_cast<std::uint32_t>(req.allowlist.size());
  }
  return std::nullopt;
}

}  // namespace

SanitizeFailure tooLargeFailure() {
  return {SanitizeErrorCode::invalidRequest,
          QStringLiteral("This document is too large for the native engine (4 GiB or more).")};
}

std::optional<QString> allowlistText(const QStringList& allowlist) {
  QStringList kept;
  int withLineBreak = 0;
  for (const QString& entry : allowlist) {
    if (entry.trimmed().isEmpty()) continue;
    if (entry.contains(u'\n')) {
      ++withLineBreak;
      continue;
    }
    kept.append(entry);
  }
  if (withLineBreak > 0)
    qCWarning(lcFfi) << withLineBreak << "allowlist entries hold a line break and were not sent to the engine";
  if (kept.isEmpty()) return std::nullopt;
  return kept.join(u'\n');
}

std::expected<EncodedRequest, SanitizeFailure> encodeTextRequest(const QString& text, const SanitizeConfig& config) {
  EncodedRequest req;
  std::memset(&req.record, 0, sizeof req.record);
  req.text = text.toUtf8();
  if (req.text.size() > kMaxRequestLength) return std::unexpected(tooLargeFailure());
  req.record.text = req.text.isEmpty() ? kEmpty : req.text.constData();
  req.record.textLength = static_cast<std::uint32_t>(req.text.size());
  if (auto failure = encodeOptions(req, config)) return std::unexpected(*failure);
  return req;
}

std::expected<EncodedRequest, SanitizeFailure> encodeBytesRequest(const QByteArray& bytes,
                                                                  const SanitizeConfig& config) {
  if (bytes.size() > kMaxRequestLength) return std::unexpected(tooLargeFailure());
  EncodedRequest req;
  std::memset(&req.record, 0, sizeof req.record);
  req.bytes = bytes;
  // An empty document is still a document: the pointer must not be null.
  req.record.bytes = reinterpret_cast<const std::uint8_t*>(req.bytes.isEmpty() ? kEmpty : req.bytes.constData());
  req.record.bytesLength = static_cast<std::uint32_t>(req.bytes.size());
  if (auto failure = encodeOptions(req, config)) return std::unexpected(*failure);
  return req;
}

}  // namespace pellorin
