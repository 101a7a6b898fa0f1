#include "pipeline.h"

#include <chrono>
#include <limits>
#include <span>
#include <string_view>

#include "core/huge_pages.h"
#include "core/wipe.h"
#include "engine_warm_up.h"
#include "pii/pii_scan.h"
#include "prepare/text_preparation.h"
#include "readers/extract_document.h"
#include "tokens/chunk_text.h"
#include "tokens/count_tokens.h"

namespace pellorin {

// Whether the engine's set-up thread started when it was loaded
// (engine_warm_up.cpp); reading it links that starter into every program
// that runs the pipeline.
extern const bool kEngineWarmUpStarted;

namespace {

constexpr std::uint32_t kU32Max = std::numeric_limits<std::uint32_t>::max();

// The stages after extraction over the document text `source` (and, for a
// PDF, its pages); the output's source_text is left to the caller, who
// holds the text.
Expected<PipelineOutput> run_stages(std::string_view source, std::span<const PdfPageText> pages,
                                    std::uint32_t page_count, const PipelineOptions& options,
                                    std::uint8_t tokenizer, std::chrono::steady_clock::time_point started) {
  if (!kEngineWarmUpStarted) warm_up_engine();  // no thread: the set-up happens here, as it would lazily
  PipelineOutput out;
  std::string text;
  // The working text holds the document until it becomes the output; an
  // error on the way must not leave it in freed memory.
  const WipeOnExit text_wiped(text);
  if (options.strip_headers_footers) {
    text = strip_headers_footers(source, pages);
  } else {
    // The working copy; the extracted text stays for sourceText. Spare
    // room as in strip_headers_footers: the later stages rewrite it in
    // place and replacements may make it longer.
    text.reserve(source.size() + source.size() / 16 + 4096);
    advise_huge_pages(text.data(), text.capacity());
    text.assign(source);
  }
  if (options.scrub_pii) text = normalize_text(std::move(text));
  text = sanitizer_output(std::move(text), options);

  if (options.scrub_pii) {
    auto detected = scan_pii(std::move(text), options);
    if (!detected) return std::unexpected(std::move(detected.error()));
    text = std::move(detected->text);
    out.findings = std::move(detected->findings);
    out.counters = detected->counters;
  }

  auto original = count_tokens(source, tokenizer);
  if (!original) return std::unexpected(std::move(original.error()));
  out.original_tokens = *original;
  auto sanitized = count_tokens(text, tokenizer);
  if (!sanitized) return std::unexpected(std::move(sanitized.error()));
  out.sanitized_tokens = *sanitized;

  if (options.auto_chunk) {
    auto chunked = chunk_and_join(std::move(text), options.chunk_budget, tokenizer, out.sanitized_tokens);
    if (!chunked) return std::unexpected(std::move(chunked.error()));
    out.markdown = std::move(chunked->text);
    out.chunk_count = chunked->count > kU32Max ? kU32Max : static_cast<std::uint32_t>(chunked->count);
  } else {
    out.markdown = std::move(text);
    out.chunk_count = 1;
  }

  const auto elapsed = std::chrono::steady_clock::now() - started;
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
  out.execution_ms = ms < 0 ? 0 : ms > kU32Max ? kU32Max : static_cast<std::uint32_t>(ms);
  out.page_count = page_count;
  std::uint32_t redactions = 0;
  for (const std::uint32_t c : out.counters) redactions += c;  // wraps, as the record's field does
  out.redactions = redactions;
  return out;
}

// The stages over an extracted document, which gives its text over as
// the source text.
Expected<PipelineOutput> run_stages(ExtractedDocument doc, const PipelineOptions& options, std::uint8_t tokenizer,
                                    std::chrono::steady_clock::time_point started) {
  auto out = run_stages(doc.text, doc.pages, doc.page_count, options, tokenizer, started);
  if (out) out->source_text = std::move(doc.text);
  wipe_and_release(doc.text);
  for (PdfPageText& page : doc.pages) {
    wipe_and_release(page.text);
    for (PdfLine& line : page.lines) wipe_and_release(line.text);
  }
  return out;
}

}  // namespace

Expected<PipelineOutput> run_pipeline_on(ExtractedDocument doc, const PipelineOptions& options,
                                         std::uint8_t tokenizer) {
  return run_stages(std::move(doc), options, tokenizer, std::chrono::steady_clock::now());
}

Expected<PipelineOutput> run_pipeline_on_text(std::string_view text, const PipelineOptions& options,
                                              std::uint8_t tokenizer) {
  // A text is its own extracted document (extract_document does no more
  // with it), so it is read where it lies.
  return run_stages(text, {}, 1, options, tokenizer, std::chrono::steady_clock::now());
}

Expected<PipelineOutput> run_pipeline(const DocumentInput& input, const PipelineOptions& options,
                                      std::uint8_t tokenizer) {
  const auto started = std::chrono::steady_clock::now();
  auto doc = extract_document(input);
  if (!doc) return std::unexpected(std::move(doc.error()));
  return run_stages(std::move(*doc), options, tokenizer, started);
}

Expected<PipelineOutput> run_pipeline(DocumentInput&& input, const PipelineOptions& options,
                                      std::uint8_t tokenizer) {
  const auto started = std::chrono::steady_clock::now();
  if (input.kind == DocumentInput::Kind::Text) {
    // Text is taken as it is (extract_document does no more with it), and
    // handing it on saves a copy of the whole text.
    ExtractedDocument doc;
    doc.text = std::move(input.data);
    return run_stages(std::move(doc), options, tokenizer, started);
  }
  auto doc = extract_document(input);
  wipe_and_release(input.data);  // the file's bytes are not needed once read
  if (!doc) return std::unexpected(std::move(doc.error()));
  return run_stages(std::move(*doc), options, tokenizer, started);
}

}  // namespace pellorin
