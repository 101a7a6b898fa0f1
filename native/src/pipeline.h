// run_pipeline: one sanitize call from input to output figures.
//
// Order: extract, strip headers/footers, normalise, repair layout and wrap,
// detect and replace PII, count tokens before and after, chunk. The first
// error ends the call; nothing partial survives it.
//
// Thread safety: runs on the caller's thread; stages share only
// process-wide read-only caches.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/document.h"
#include "core/engine_error.h"
#include "pii/pii_finding.h"

namespace pellorin {

struct PipelineOutput {
  std::string source_text;
  std::string markdown;
  std::vector<PiiFinding> findings;
  CategoryCounters counters{};
  std::uint32_t original_tokens = 0;
  std::uint32_t sanitized_tokens = 0;
  std::uint32_t redactions = 0;
  std::uint32_t chunk_count = 1;
  std::uint32_t execution_ms = 0;
  std::uint32_t page_count = 1;
};

[[nodiscard]] Expected<PipelineOutput> run_pipeline(const DocumentInput& input, const PipelineOptions& options,
                                                    std::uint8_t tokenizer);
// The same, taking the input over: text input becomes the extracted text
// without a copy, and a document's bytes are freed once read. The results
// are those of the overload above.
[[nodiscard]] Expected<PipelineOutput> run_pipeline(DocumentInput&& input, const PipelineOptions& options,
                                                    std::uint8_t tokenizer);

// The pipeline over a UTF-8 text that the caller holds for the whole call:
// the text is read where it lies, never copied, and the output's
// source_text is left empty, since the caller's text is the source text.
// Otherwise as run_pipeline on a text input.
[[nodiscard]] Expected<PipelineOutput> run_pipeline_on_text(std::string_view text, const PipelineOptions& options,
                                                            std::uint8_t tokenizer);

// The pipeline after extraction; lets tests hand in a built document (PDF
// page lines, for instance) without a reader.
[[nodiscard]] Expected<PipelineOutput> run_pipeline_on(ExtractedDocument doc, const PipelineOptions& options,
                                                       std::uint8_t tokenizer);

}  // namespace pellorin
