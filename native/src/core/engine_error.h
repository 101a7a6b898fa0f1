// EngineError: the error type of the engine's stages.
//
// Which functions return what:
//  - The stages the pipeline calls, and everything whose failure decides a
//    request's status (extract_document and each reader, PII detection,
//    token counting, chunking, the name model's ONNX Runtime layer), return
//    Expected<T> = std::expected<T, EngineError>.
//  - Helpers that wrap one facility and cannot know which kind a failure
//    is (core/regex and the PII scans over it, tokens/tokenizer and its
//    models, the HTML renderer, the ZIP archive, the child-process runner,
//    the EPUB spine resolution) return std::expected<T, std::string> (or a
//    small error struct of their own, such as ZipReadError) carrying the
//    facility's text. Their caller picks the kind and adds its prefix: the
//    same regex failure is InvalidPiiRegex for a user's custom rule but
//    Internal for a built-in pattern, and a ZIP error becomes
//    "docx: zip open: ..." or "epub: ...".
//  - Functions that cannot fail, or whose failure only means "nothing found"
//    (sniff_format, ner_detect_names, the validators), return plain values.
// A string error never passes a stage boundary: the stage turns it into an
// EngineError.
//
// The message is for diagnostics and tests only: the C interface reports the
// kind's status code and drops the text, so it may name internals freely but
// must never be needed by a caller.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <utility>

namespace pellorin {

enum class EngineErrorKind : std::uint8_t {
  AbiMismatch = 0,
  InvalidRequest = 1,
  UnsupportedFileType = 2,
  FileOpenFailed = 3,
  ParseFailed = 4,
  EncryptedPdf = 5,
  ScannedPdfNeedsOcr = 6,
  TokenizerVocabMissing = 7,
  InvalidPiiRegex = 8,
  Internal = 9,
  // The document exceeded the per-document budget of work or output.
  DocumentTooComplex = 10,
};

struct EngineError {
  EngineErrorKind kind = EngineErrorKind::Internal;
  std::string message;
};

template <typename T>
using Expected = std::expected<T, EngineError>;

[[nodiscard]] inline std::unexpected<EngineError> engine_error(EngineErrorKind kind,
                                                               std::string message) {
  return std::unexpected(EngineError{kind, std::move(message)});
}

// The status code the C interface reports for a kind (fixed table; status 9
// is never produced).
[[nodiscard]] constexpr std::int32_t status_for(EngineErrorKind kind) {
  constexpr std::int32_t table[11] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 99, 11};
  const auto i = static_cast<std::uint8_t>(kind);
  return i < 11 ? table[i] : 99;
}

}  // namespace pellorin
