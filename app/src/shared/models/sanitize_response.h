// The outcome of one sanitize call: SanitizeResult is either a
// SanitizeSuccess (texts, findings, counts, token figures) or a
// SanitizeFailure (code and a fixed English message). Engine failures are
// values, never exceptions.
//
// Also here: RedactionFinding (one distinct replaced value) and the readers
// of the engine's findings and counts JSON texts. All types are immutable
// values that travel between threads by copy.
#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <utility>
#include <variant>
#include <vector>

#include "shared/models/document_text.h"

namespace pellorin {

enum class SanitizeErrorCode {
  ok,
  abiMismatch,
  invalidRequest,
  unsupportedFileType,
  fileOpenFailed,
  parseFailed,
  encryptedPdf,
  scannedPdfNeedsOcr,
  tokenizerVocabMissing,
  outOfMemory,
  invalidPiiRegex,
  documentTooComplex,
  unknown,
};

// The fixed message attached when the engine reports the code ("" for ok).
[[nodiscard]] QString fixedMessage(SanitizeErrorCode code);
// The code for an engine status; every unlisted number is `unknown`.
[[nodiscard]] SanitizeErrorCode sanitizeErrorCodeFromCode(std::int64_t status);
// "SanitizeErrorCode.ok" and so on.
[[nodiscard]] QString toString(SanitizeErrorCode code);

struct SanitizeFailure {
  SanitizeErrorCode code = SanitizeErrorCode::unknown;
  QString message;  // English, shown to the user as it stands

  // A failure carrying the code's fixed message.
  [[nodiscard]] static SanitizeFailure of(SanitizeErrorCode code) { return {code, fixedMessage(code)}; }
  // invalidPiiRegex for a custom pattern that compiles but whose search ran
  // out of its limits on this text: "invalid" would send the user looking
  // for a mistake that is not there.
  [[nodiscard]] static SanitizeFailure customRuleSearchLimit();
  bool operator==(const SanitizeFailure&) const = default;
  // "SanitizeFailure(SanitizeErrorCode.parseFailed, The file could not be parsed.)"
  [[nodiscard]] QString toString() const;
};

struct RedactionFinding {
  QString kind;         // category code, e.g. EMAIL
  std::int64_t index = 0;  // 1-based number of the distinct value within its kind
  QString original;     // the text that was replaced
  QString replacement;  // the token, mask or pseudonym put in its place

  bool operator==(const RedactionFinding&) const = default;

  // Reads the engine's findings JSON. Anything that is not an array gives
  // an empty list; malformed elements are skipped, the rest kept in order.
  [[nodiscard]] static QList<RedactionFinding> parseList(const QString& json);

  // Diagnostic form without the original value (it is document content).
  [[nodiscard]] QString toString() const;
};

[[nodiscard]] std::size_t qHash(const RedactionFinding& f, std::size_t seed = 0) noexcept;

// Occurrences per category code, in the order the engine wrote them.
using CategoryCounts = std::vector<std::pair<QString, std::int64_t>>;

struct SanitizeSuccess {
  // Sanitized output (with part wrappers when chunked); the engine's
  // arrives as UTF-8 and stays so.
  DocumentText markdown;
  // Extracted text of the source ("" when none came back); a text sent as
  // UTF-8 that came back unchanged is the sender's own bytes.
  DocumentText sourceText;
  std::int64_t originalTokens = 0;
  std::int64_t sanitizedTokens = 0;
  std::int64_t redactions = 0;
  std::int64_t executionMs = 0;
  std::int64_t chunkCount = 1;
  std::int64_t pageCount = 1;
  QList<RedactionFinding> findings;
  CategoryCounts counts;

  // Token saving in percent, rounded half away from zero; negative when the
  // output grew, 0 when the source had no tokens.
  [[nodiscard]] int reductionPercent() const;

  // Reads the engine's counts JSON: members with an integer value above 0,
  // in text order. Anything that is not an object gives an empty list.
  [[nodiscard]] static CategoryCounts parseCountsJson(const QString& json);

  bool operator==(const SanitizeSuccess&) const = default;

  // Figures, finding count and per-category counts; the texts and the
  // found values are document content and appear only as lengths.
  [[nodiscard]] QString toString() const;
};

// Exactly one of a success and a failure.
class SanitizeResult {
 public:
  SanitizeResult(SanitizeSuccess s) : value_(std::move(s)) {}  // NOLINT: implicit by design
  SanitizeResult(SanitizeFailure f) : value_(std::move(f)) {}  // NOLINT

  [[nodiscard]] bool isSuccess() const { return std::holds_alternative<SanitizeSuccess>(value_); }
  [[nodiscard]] bool isFailure() const { return !isSuccess(); }
  // Precondition: isSuccess() / isFailure() respectively.
  [[nodiscard]] const SanitizeSuccess& success() const { return std::get<SanitizeSuccess>(value_); }
  [[nodiscard]] const SanitizeFailure& failure() const { return std::get<SanitizeFailure>(value_); }
  [[nodiscard]] const std::variant<SanitizeSuccess, SanitizeFailure>& value() const { return value_; }

  bool operator==(const SanitizeResult&) const = default;

 private:
  std::variant<SanitizeSuccess, SanitizeFailure> value_;
};

}  // namespace pellorin
