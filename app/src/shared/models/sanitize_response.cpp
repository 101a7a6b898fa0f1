/*
 * Translates engine status numbers into SanitizeErrorCode values and their fixed user messages
 * through one table, and reads the engine's JSON output for findings and per-category counts.
 * Parsing never throws: blank or malformed JSON yields an empty result, and an entry of the wrong
 * shape is skipped on its own. The toString forms report the sizes of documents and originals
 * instead of their text, while codes, kinds, counts and replacements appear as they are.
 */
#include "shared/models/sanitize_response.h"

#include <QHashFunctions>
#include <QStringList>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "pellorin/pellorin_native.h"

namespace pellorin {
namespace {

using Json = nlohmann::ordered_json;

// One engine status: the application code, the C status number, the enumerator's name for toString
// and the message fixedMessage returns.
struct CodeRow {
  SanitizeErrorCode code;
  int status;
  const char* name;
  const char* message;
};

// The C interface names no status 9; the application keeps it for its own
// out-of-memory message.
constexpr int kStatusOutOfMemory = 9;

// The one table of engine statuses on the application side, spelt with the
// C interface's names; in declaration order; fromCode takes the first row
// whose status matches.
constexpr CodeRow kCodes[] = {
    {SanitizeErrorCode::ok, PELLORIN_STATUS_OK, "ok", ""},
    {SanitizeErrorCode::abiMismatch, PELLORIN_STATUS_ABI_MISMATCH, "abiMismatch",
     "The app and the native engine are out of sync. Please rebuild the native engine."},
    {SanitizeErrorCode::invalidRequest, PELLORIN_STATUS_INVALID_REQUEST, "invalidRequest", "The request was invalid."},
    {SanitizeErrorCode::unsupportedFileType, PELLORIN_STATUS_UNSUPPORTED_FILE_TYPE, "unsupportedFileType", "This file type is not supported yet."},
    {SanitizeErrorCode::fileOpenFailed, PELLORIN_STATUS_FILE_UNREADABLE, "fileOpenFailed", "The file could not be opened."},
    {SanitizeErrorCode::parseFailed, PELLORIN_STATUS_PARSE_FAILED, "parseFailed", "The file could not be parsed."},
    {SanitizeErrorCode::encryptedPdf, PELLORIN_STATUS_ENCRYPTED_PDF, "encryptedPdf",
     "This PDF is encrypted. Pellorin cannot read password-protected files."},
    {SanitizeErrorCode::scannedPdfNeedsOcr, PELLORIN_STATUS_SCANNED_PDF_NEEDS_OCR, "scannedPdfNeedsOcr",
     "This PDF is image-only (scanned), and no readable text was found in it."},
    {SanitizeErrorCode::tokenizerVocabMissing, PELLORIN_STATUS_TOKENIZER_VOCAB_MISSING, "tokenizerVocabMissing",
     "The tokenizer vocab file is missing. Download it from Settings, or switch to the Char Count tokenizer."},
    {SanitizeErrorCode::outOfMemory, kStatusOutOfMemory, "outOfMemory", "The engine ran out of memory."},
    {SanitizeErrorCode::invalidPiiRegex, PELLORIN_STATUS_INVALID_PII_REGEX, "invalidPiiRegex",
     "Your custom PII regex is invalid. Edit it in Settings."},
    {SanitizeErrorCode::documentTooComplex, PELLORIN_STATUS_DOCUMENT_TOO_COMPLEX, "documentTooComplex",
     "This document is too complex to read safely."},
    {SanitizeErrorCode::unknown, PELLORIN_STATUS_INTERNAL, "unknown", "An unknown error occurred."},
};

// A code without a row falls back to the last row, so unknown must stay the final entry.
const CodeRow& row(SanitizeErrorCode code) {
  for (const CodeRow& r : kCodes)
    if (r.code == code) return r;
  return kCodes[std::size(kCodes) - 1];
}

// Blank input gives a null value; with exceptions off, a syntax error gives a discarded value.
// Neither is an array or an object, so callers return empty. ordered_json keeps object keys in
// their input order.
Json parseLenient(const QString& text) {
  const QByteArray utf8 = text.trimmed().toUtf8();
  if (utf8.isEmpty()) return Json();
  return Json::parse(utf8.constBegin(), utf8.constEnd(), nullptr, /*allow_exceptions=*/false);
}

// An integer JSON number as int64; unsigned values beyond int64 do not fit.
std::optional<std::int64_t> integerOf(const Json& v) {
  // Non-negative integers are stored as unsigned, so this branch comes first; 2^63 and above give
  // none, and a float such as 3.0 is not an integer here.
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  if (v.is_number_integer()) return v.get<std::int64_t>();
  return std::nullopt;
}

// Called only after is_string() checks; the bytes are decoded as UTF-8.
QString qstr(const Json& v) { return QString::fromStdString(v.get<std::string>()); }

}  // namespace

// Shares invalidPiiRegex with a bad pattern, so anything that acts on the code treats both alike;
// only the message differs.
SanitizeFailure SanitizeFailure::customRuleSearchLimit() {
  return {SanitizeErrorCode::invalidPiiRegex,
          QStringLiteral("Your custom PII rule hit its search limit on this text. Simplify the rule in Settings.")};
}
QString fixedMessage(SanitizeErrorCode code) { return QString::fromUtf8(row(code).message); }
QString toString(SanitizeErrorCode code) {
  return QStringLiteral("SanitizeErrorCode.") + QString::fromLatin1(row(code).name);
}

// The first row whose status matches wins; a status that no row lists maps to unknown.
SanitizeErrorCode sanitizeErrorCodeFromCode(std::int64_t status) {
  for (const CodeRow& r : kCodes)
    if (r.status == status) return r.code;
  return SanitizeErrorCode::unknown;
}

// An entry needs all four keys, a string kind, original and replacement and an integer index;
// anything else is dropped without affecting the rest, so
// [{"kind":"EMAIL","index":1,"original":"a","replacement":"b"}, 7] gives one finding.
QList<RedactionFinding> RedactionFinding::parseList(const QString& json) {
  QList<RedactionFinding> out;
  const Json doc = parseLenient(json);
  if (!doc.is_array()) return out;
  for (const Json& e : doc) {
    if (!e.is_object()) continue;
    const auto kind = e.find("kind");
    const auto index = e.find("index");
    const auto original = e.find("original");
    const auto replacement = e.find("replacement");
    if (kind == e.end() || index == e.end() || original == e.end() || replacement == e.end()) continue;
    if (!kind->is_string() || !original->is_string() || !replacement->is_string()) continue;
    const std::optional<std::int64_t> n = integerOf(*index);
    if (!n) continue;
    out.append({qstr(*kind), *n, qstr(*original), qstr(*replacement)});
  }
  return out;
}

QString RedactionFinding::toString() const {
  return QStringLiteral("RedactionFinding(kind: %1, index: %2, original: <%3 chars>, replacement: %4)")
      .arg(kind, QString::number(index), QString::number(original.size()), replacement);
}

// Mixes all four fields, each stage seeding the next.
std::size_t qHash(const RedactionFinding& f, std::size_t seed) noexcept {
  return qHashMulti(seed, f.kind, f.index, f.original, f.replacement);
}

QString SanitizeFailure::toString() const {
  return QStringLiteral("SanitizeFailure(%1, %2)").arg(pellorin::toString(code), message);
}

QString SanitizeSuccess::toString() const {
  QStringList perKind;
  for (const auto& [kind, n] : counts) perKind.append(kind + QStringLiteral(": ") + QString::number(n));
  return QStringLiteral(
             "SanitizeSuccess(markdown: <%1 chars>, sourceText: <%2 chars>, originalTokens: %3, sanitizedTokens: %4, "
             "redactions: %5, executionMs: %6, chunkCount: %7, pageCount: %8, findings: %9, ")
             .arg(QString::number(markdown.size()), QString::number(sourceText.size()), QString::number(originalTokens),
                  QString::number(sanitizedTokens), QString::number(redactions), QString::number(executionMs),
                  QString::number(chunkCount), QString::number(pageCount), QString::number(findings.size())) +
         QStringLiteral("counts: {") + perKind.join(QStringLiteral(", ")) + QStringLiteral("})");
}

// Guarded against division by zero. 200 original and 150 sanitized tokens give 25; a sanitized
// count above the original gives a negative percentage.
int SanitizeSuccess::reductionPercent() const {
  if (originalTokens == 0) return 0;
  const double p = static_cast<double>(originalTokens - sanitizedTokens) / static_cast<double>(originalTokens) * 100.0;
  return static_cast<int>(std::round(p));  // std::round rounds halves away from zero
}

// Keeps only integer counts above zero, in key order: {"EMAIL":2,"PHONE":0,"IP":1.5} gives just
// EMAIL: 2. A document that is not an object gives an empty list.
CategoryCounts SanitizeSuccess::parseCountsJson(const QString& json) {
  CategoryCounts out;
  const Json doc = parseLenient(json);
  if (!doc.is_object()) return out;
  for (const auto& [key, value] : doc.items()) {
    const std::optional<std::int64_t> n = integerOf(value);
    if (n && *n > 0) out.emplace_back(QString::fromStdString(key), *n);
  }
  return out;
}

}  // namespace pellorin
