// Building the engine's request record from a text or a document's bytes
// and a SanitizeConfig.
//
// EncodedRequest owns every buffer its record points to; keep it alive for
// the whole sanitize_document call. The record's strings are NUL-terminated
// UTF-8 with explicit byte lengths, unpaired surrogates sent as U+FFFD; an
// empty text is a pointer to a lone NUL with length 0 (a null text would be
// "no input"). The reserved byte stays 0.
//
// Pure functions; safe on any thread.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <expected>
#include <optional>

#include "pellorin/pellorin_native.h"
#include "shared/models/sanitize_config.h"
#include "shared/models/sanitize_response.h"

namespace pellorin {

struct EncodedRequest {
  SanitizeRequestFfi record{};  // zero-filled, padding included
  QByteArray text;           // UTF-8 (QByteArray keeps a NUL after the data)
  QString sentText;          // the text `text` encodes: the caller's own, shared, unless it had unpaired surrogates
  QByteArray bytes;          // the caller's bytes, shared, not copied
  QByteArray sharedText;     // the caller's UTF-8 text, shared, not copied; the text starts at `sharedFrom`
  qsizetype sharedFrom = 0;
  QByteArray customPattern;  // UTF-8
  QByteArray allowlist;      // UTF-8 entries joined by "\n"

  EncodedRequest() = default;
  // The record points into the buffers; a copy would point into the
  // original's, so copying is not offered (moving keeps the heap buffers).
  EncodedRequest(const EncodedRequest&) = delete;
  EncodedRequest& operator=(const EncodedRequest&) = delete;
  EncodedRequest(EncodedRequest&&) = default;
  EncodedRequest& operator=(EncodedRequest&&) = default;
  // The document's text and the allowlist's values are zeroed before their
  // memory is released (the caller's shared bytes, and its text when it
  // is shared, are the caller's to wipe).
  ~EncodedRequest();
  // Wipes and lets go of every buffer now (the call is over: a long
  // document's copy need not wait for the result to be read); the record
  // no longer points anywhere.
  void release();
};

// The request's lengths are 32-bit: 4 GiB or more cannot be described, and
// a silently truncated document would be sanitized only in part.
inline constexpr qint64 kMaxRequestLength = 0xFFFFFFFFll;

[[nodiscard]] SanitizeFailure tooLargeFailure();

// The allowlist as the engine reads it: the entries that are not blank, as
// entered, joined by "\n"; none when nothing is left. The engine splits at
// "\n", so an entry holding a line break would arrive as fragments (a lone
// "12" fragment would then shield "12" inside other numbers); such an entry
// is left out and the number left out is written to the log.
[[nodiscard]] std::optional<QString> allowlistText(const QStringList& allowlist);

[[nodiscard]] std::expected<EncodedRequest, SanitizeFailure> encodeTextRequest(const QString& text,
                                                                               const SanitizeConfig& config);
// A text call over text the caller already holds as valid UTF-8 (a text
// file's bytes, from byte `from` on, after a byte-order mark): the record
// points into the caller's bytes; nothing is copied or re-encoded.
[[nodiscard]] std::expected<EncodedRequest, SanitizeFailure> encodeUtf8TextRequest(const QByteArray& utf8,
                                                                                   qsizetype from,
                                                                                   const SanitizeConfig& config);
[[nodiscard]] std::expected<EncodedRequest, SanitizeFailure> encodeBytesRequest(const QByteArray& bytes,
                                                                                const SanitizeConfig& config);

}  // namespace pellorin
