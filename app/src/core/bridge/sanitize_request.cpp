/*
 * Builds the engine's request record from one of three inputs: a QString re-encoded to UTF-8,
 * UTF-8 the caller already holds (read from an offset), or a document's raw bytes. Each encoder
 * zero-fills the record, checks the input's byte length against the 32-bit limit, and points the
 * record into a buffer held by the EncodedRequest. It then lets encodeOptions copy the settings
 * and the optional pattern and allowlist. Any length failure discards the partly built request and
 * returns only tooLargeFailure().
 */
#include "core/bridge/sanitize_request.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "core/logging/app_log.h"
#include "shared/text/secure_wipe.h"
#include "shared/text/valid_utf16.h"

namespace pellorin {

// The bridge fills and reads these records by the engine's published
// layout; should the header ever drift from it, the build stops here.
static_assert(sizeof(SanitizeRequestFfi) == 104 && alignof(SanitizeRequestFfi) == 8);
static_assert(offsetof(SanitizeRequestFfi, text) == 0x10 && offsetof(SanitizeRequestFfi, textLength) == 0x18);
static_assert(offsetof(SanitizeRequestFfi, bytes) == 0x20 && offsetof(SanitizeRequestFfi, bytesLength) == 0x28);
static_assert(offsetof(SanitizeRequestFfi, stripHeadersFooters) == 0x2c && offsetof(SanitizeRequestFfi, tokenizer) == 0x30);
static_assert(offsetof(SanitizeRequestFfi, reserved) == 0x31);
static_assert(offsetof(SanitizeRequestFfi, customPiiRegex) == 0x38 && offsetof(SanitizeRequestFfi, autoChunk) == 0x44);
static_assert(offsetof(SanitizeRequestFfi, chunkBudget) == 0x48 && offsetof(SanitizeRequestFfi, allowlist) == 0x50);
static_assert(offsetof(SanitizeRequestFfi, pseudonymize) == 0x5c && offsetof(SanitizeRequestFfi, deepScan) == 0x60);
static_assert(offsetof(SanitizeRequestFfi, piiMask) == 0x64);
static_assert(sizeof(SanitizeResponseFfi) == 64 && offsetof(SanitizeResponseFfi, status) == 0x04);
static_assert(offsetof(SanitizeResponseFfi, markdown) == 0x08 && offsetof(SanitizeResponseFfi, sourceText) == 0x10);
static_assert(offsetof(SanitizeResponseFfi, originalTokens) == 0x18 && offsetof(SanitizeResponseFfi, pageCount) == 0x2c);
static_assert(offsetof(SanitizeResponseFfi, findingsJson) == 0x30 && offsetof(SanitizeResponseFfi, countsJson) == 0x38);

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
  // A negative budget is sent as 0, so -5 becomes 0 instead of wrapping to 4294967291 in the
  // unsigned field.
  r.chunkBudget = static_cast<std::uint32_t>(config.chunkBudget < 0 ? 0 : config.chunkBudget);
  // Unlike the one-byte flags, pseudonymize is a 4-byte field (0x5c to 0x60), so it gets a 32-bit
  // 0 or 1.
  r.pseudonymize = config.pseudonymize ? 1u : 0u;
  r.deepScan = flag(config.deepScan);
  r.piiMask = config.piiMask;

  // The UTF-8 copy is kept in req so the record's pointer stays valid. The limit is checked on the
  // encoded size because that is the number the 32-bit length must hold.
  if (const std::optional<QString> pattern = config.customPiiRegex()) {
    req.customPattern = withValidSurrogates(*pattern).toUtf8();
    if (req.customPattern.size() > kMaxRequestLength) return tooLargeFailure();
    r.customPiiRegex = req.customPattern.constData();
    r.customPiiRegexLength = static_cast<std::uint32_t>(req.customPattern.size());
  }
  // When no entry survives allowlistText, the pointer and length stay zero from the earlier
  // memset.
  if (const std::optional<QString> allow = allowlistText(config.allowlist)) {
    req.allowlist = withValidSurrogates(*allow).toUtf8();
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

EncodedRequest::~EncodedRequest() { release(); }

// The record is reset only after the wipes, so none of its fields points at freed memory
// afterwards. The caller's bytes and shared text are only dropped, never wiped.
void EncodedRequest::release() {
  wipe(text);
  wipe(sentText);
  wipe(allowlist);
  record = SanitizeRequestFfi{};
  bytes = {};
  sharedText = {};
  sharedFrom = 0;
  customPattern = {};
}

// For example, {"alice", "  ", "a\nb"} keeps only "alice" (unchanged, not trimmed) and logs a
// count of 1. A list with only blank entries gives nullopt.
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
  req.sentText = withValidSurrogates(text);
  req.text = req.sentText.toUtf8();
  // The check follows encoding because one UTF-16 unit can take up to 3 UTF-8 bytes. A text under
  // the limit in QString units can exceed it once encoded.
  if (req.text.size() > kMaxRequestLength) return std::unexpected(tooLargeFailure());
  // A non-empty text points at the encoded copy; an empty one gets kEmpty with length 0.
  req.record.text = req.text.isEmpty() ? kEmpty : req.text.constData();
  req.record.textLength = static_cast<std::uint32_t>(req.text.size());
  if (auto failure = encodeOptions(req, config)) return std::unexpected(*failure);
  return req;
}

std::expected<EncodedRequest, SanitizeFailure> encodeUtf8TextRequest(const QByteArray& utf8, qsizetype from,
                                                                     const SanitizeConfig& config) {
  // An out-of-range offset is clamped first. For example, from = -3 gives 0, and from = 10 on 4
  // bytes gives 4, which leaves length 0 and so uses kEmpty.
  from = std::clamp<qsizetype>(from, 0, utf8.size());
  if (utf8.size() - from > kMaxRequestLength) return std::unexpected(tooLargeFailure());
  EncodedRequest req;
  std::memset(&req.record, 0, sizeof req.record);
  // Holding the caller's QByteArray keeps its data alive for as long as the record points into it.
  req.sharedText = utf8;
  req.sharedFrom = from;
  // QByteArray keeps a NUL after its data, so the text from `from` on is
  // NUL-terminated too.
  const qsizetype length = utf8.size() - from;
  req.record.text = length == 0 ? kEmpty : req.sharedText.constData() + from;
  req.record.textLength = static_cast<std::uint32_t>(length);
  if (auto failure = encodeOptions(req, config)) return std::unexpected(*failure);
  return req;
}

std::expected<EncodedRequest, SanitizeFailure> encodeBytesRequest(const QByteArray& bytes,
                                                                  const SanitizeConfig& config) {
  // The size is checked before anything is built; the record's 32-bit length could not describe a
  // larger document.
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
