#include "pii/detect_pii.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "core/huge_pages.h"
#include "core/in_place_rewrite.h"
#include "core/wavefront.h"
#include "pii/placeholder_protection.h"
#include "pii/redaction_scans.h"

namespace pellorin {
namespace {

// ASCII characters that no catalogue pattern's match contains and that are
// no word characters: a block may end right after one.
constexpr std::array<bool, 256> make_barriers() {
  std::array<bool, 256> t{};
  for (const char c : std::string_view("!\"$&'*,/;<=>?[\\]^`{|}~")) t[static_cast<unsigned char>(c)] = true;
  return t;
}
constexpr std::array<bool, 256> kBarrier = make_barriers();

ScanStatus run_scan(WorkingText& w, const CatalogEntry& entry, Redactor& redactor, bool prefilter) {
  const ScanAids aids = prefilter ? scan_aids(entry.kind) : ScanAids{};
  const RegionFilter* filter = aids.regions;
  // Most categories look for digits; from the first that does, the digit
  // index is built once and kept current by every scan.
  if (filter != nullptr && !w.digits && DigitClusterIndex::can_index(w.text) &&
      (filter->seed == RegionFilter::Seed::Digit || filter->seed == RegionFilter::Seed::DigitOrHigh)) {
    w.digits.emplace().build(w.text);
  }
  switch (entry.scan) {
    case ScanKind::Plain:
      return redact_matches(w, force_regex(entry.kind), redactor, aids);
    case ScanKind::Validated:
      if (entry.kind == PiiKind::Iban) return redact_iban_matches(w, redactor, aids);
      if (entry.kind == PiiKind::Card) return redact_card_matches(w, redactor, aids);
      return redact_validated_matches(w, force_regex(entry.kind), entry.validator, redactor, aids);
    case ScanKind::Labelled:
      return redact_labeled_matches(w, force_regex(entry.kind), entry.validator, redactor, aids);
    case ScanKind::Names:
      break;  // run by run_detectors_with on the whole text
  }
  return {};
}

// One scan each for `entries`, in order, over one piece of text.
ScanStatus run_scans(WorkingText& w, std::span<const std::size_t> entries, std::span<const CatalogEntry* const> enabled,
                     std::vector<Redactor>& redactors, bool prefilter) {
  for (const std::size_t i : entries) {
    auto status = run_scan(w, *enabled[i], redactors[i], prefilter);
    if (!status) return std::unexpected(std::string(code_of(enabled[i]->kind)) + " search failed: " + status.error());
  }
  return {};
}

// Whether a block may end right after rest[end - 1] (`end` < rest.size()).
// A comma between two digits may be a decimal comma: the phone pattern looks
// back across it to refuse a number that starts on its cents
// ("7.215,40 30000"), so the block goes on. A comma after a digit and before
// anything else is a list's (", " in "120, 4500, 77"): no match starts right
// after it, and ending the block there keeps lists of numbers in blocks of
// their own, scanned side by side.
bool barrier_at(std::string_view rest, std::size_t end) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  const unsigned char c = static_cast<unsigned char>(rest[end - 1]);
  if (!kBarrier[c]) return false;
  return c != ',' || end < 2 || !digit(rest[end - 2]) || !digit(rest[end]);
}

// Where the block that starts `rest` ends: at least `size` bytes (or all of
// `rest`), then up to and including the next barrier.
std::size_t block_end(std::string_view rest, std::size_t size) {
  std::size_t end = std::min(rest.size(), size);
  while (end < rest.size() && !barrier_at(rest, end)) ++end;
  return end;
}

// One block on its way through the scans.
struct BlockSlot {
  WorkingText w;
  std::size_t length = 0;  // bytes of the input it came from
  bool changed = false;    // a scan replaced something
};

// The scans of `entries` over the blocks of a large text, several blocks at
// once on different threads: each scan goes through the blocks in order
// and each block through the scans in order (run_wavefront), so every scan
// sees every block exactly as the single-threaded loop shows it and each
// Redactor numbers its values in text order. The results are the same.
ScanStatus run_blocks_in_parallel(std::string& text, std::span<const std::size_t> entries,
                                  std::span<const CatalogEntry* const> enabled, std::vector<Redactor>& redactors,
                                  bool prefilter, std::size_t block_bytes, unsigned threads) {
  std::vector<BlockSlot> slots(static_cast<std::size_t>(threads) + 2);
  InPlaceRewriter rewriter(text);
  std::size_t pending = 0;  // bytes of rest() loaded into slots, not stored yet
  std::mutex error_mutex;
  std::string error;

  WavefrontJob job;
  job.stages = entries.size();
  job.slots = slots.size();
  job.load = [&](std::size_t slot) {
    const std::string_view rest = rewriter.rest().substr(pending);
    if (rest.empty()) return false;
    BlockSlot& s = slots[slot];
    s.length = block_end(rest, block_bytes);
    if (s.w.text.capacity() == 0) {
      // Sized once, so no scan has to grow them (fresh memory is paid for
      // page by page).
      s.w.text.reserve(block_bytes + block_bytes / 4);
      s.w.spare.reserve(block_bytes + block_bytes / 4);
    }
    s.w.text.assign(rest.substr(0, s.length));
    s.w.digits.reset();
    s.changed = false;
    pending += s.length;
    return true;
  };
  job.work = [&](std::size_t stage, std::size_t slot) {
    BlockSlot& s = slots[slot];
    const std::size_t i = entries[stage];
    const std::uint32_t before = redactors[i].occurrences();
    auto status = run_scan(s.w, *enabled[i], redactors[i], prefilter);
    if (!status) {
      const std::scoped_lock lock(error_mutex);
      if (error.empty()) error = std::string(code_of(enabled[i]->kind)) + " search failed: " + status.error();
      return false;
    }
    if (redactors[i].occurrences() != before) s.changed = true;
    return true;
  };
  job.store = [&](std::size_t slot) {
    BlockSlot& s = slots[slot];
    if (s.changed) {
      rewriter.replace(s.length, s.w.text);
    } else {
      rewriter.keep(s.length);  // nothing replaced: the block is as it was
    }
    pending -= s.length;
  };
  if (!run_wavefront(job, threads)) return std::unexpected(std::move(error));  // the text is dropped with the error
  rewriter.finish();
  return {};
}

// Runs the scans over `text`, block by block when it is large.
ScanStatus run_blocks(std::string& text, std::span<const std::size_t> entries,
                      std::span<const CatalogEntry* const> enabled, std::vector<Redactor>& redactors,
                      const DetectorTuning& tuning) {
  WorkingText w;
  // A text with no character a block may end after (words, numbers and
  // full stops only, as some exports and logs are) is one block however
  // long. It is scanned where it lies, as a small text is: copied into a
  // block buffer it would stand in memory twice more, the copy and the
  // buffer its scans rebuild it in.
  if (tuning.block_bytes == 0 || text.size() < 2 * tuning.block_bytes ||
      block_end(text, tuning.block_bytes) == text.size()) {
    w.text = std::move(text);
    auto status = run_scans(w, entries, enabled, redactors, tuning.prefilter);
    text = std::move(w.text);
    return status;
  }
  const unsigned threads = tuning.threads != 0 ? tuning.threads : usable_threads(kMaxScanThreads);
  // Below some sixteen blocks the threads cost more than they save: each
  // first touches memory of its own, and a document of a megabyte or two
  // is scanned in a few milliseconds on one.
  if (threads > 1 && text.size() >= 16 * tuning.block_bytes)
    return run_blocks_in_parallel(text, entries, enabled, redactors, tuning.prefilter, tuning.block_bytes, threads);
  // Each block is copied out (the scans rebuild it in cache-sized buffers)
  // and its result written back into the text's own buffer, so a large
  // text needs no second buffer of its size.
  auto replaced = [&] {
    std::uint64_t n = 0;
    for (const std::size_t i : entries) n += redactors[i].occurrences();
    return n;
  };
  // A text of a few blocks is cut finer, down to a quarter of the size:
  // the two block buffers are fresh memory, whose first touch, page by
  // page, is much of a first call on such a text.
  const std::size_t block = std::min(tuning.block_bytes, std::max(tuning.block_bytes / 4, text.size() / 16));
  // The two block buffers are sized once, so no scan of any block has to
  // grow them (a grown buffer is fresh memory, paid for page by page).
  w.text.reserve(block + block / 4);
  w.spare.reserve(block + block / 4);
  InPlaceRewriter rewriter(text);
  while (!rewriter.rest().empty()) {
    const std::string_view rest = rewriter.rest();
    const std::size_t end = block_end(rest, block);
    w.text.assign(rest.substr(0, end));
    w.digits.reset();
    const std::uint64_t before = replaced();
    auto status = run_scans(w, entries, enabled, redactors, tuning.prefilter);
    if (!status) return status;  // the text is dropped with the error
    if (replaced() == before) {
      rewriter.keep(end);  // nothing replaced: the block is as it was
    } else {
      rewriter.replace(end, w.text);
    }
  }
  rewriter.finish();
  return {};
}

void append(std::vector<PiiFinding>& to, FindingList&& from) {
  to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

}  // namespace

Expected<DetectionResult> run_detectors_with(std::string text, const CategoryFlags& flags,
                                             const DetectionContext& context, NameFinder find_names,
                                             DetectorTuning tuning) {
  std::vector<const CatalogEntry*> enabled;
  std::vector<Redactor> redactors;
  for (const CatalogEntry& entry : kRunOrder) {
    if (entry.kind == PiiKind::Custom || !flags.on(entry.kind)) continue;
    enabled.push_back(&entry);
    redactors.emplace_back(entry.kind, context);
  }

  // Name recognition needs the whole text as it stands at its turn; the
  // scans before and after it run in blocks.
  std::vector<std::size_t> pending;
  for (std::size_t i = 0; i <= enabled.size(); ++i) {
    const bool names = i < enabled.size() && enabled[i]->scan == ScanKind::Names;
    if (i < enabled.size() && !names) {
      pending.push_back(i);
      continue;
    }
    if (!pending.empty()) {
      auto status = run_blocks(text, pending, enabled, redactors, tuning);
      if (!status) return engine_error(EngineErrorKind::Internal, std::move(status.error()));
      pending.clear();
    }
    if (names) {
      WorkingText w;
      w.text = std::move(text);
      const std::vector<NerSpan> spans = find_names(w.text);
      redact_name_spans(w, spans, redactors[i]);
      text = std::move(w.text);
    }
  }

  DetectionResult result;
  result.text = std::move(text);
  // One allocation for all findings: a large text has hundreds of thousands,
  // and growing the list category by category moved them again and again.
  std::size_t total = 0;
  for (const Redactor& r : redactors) total += r.distinct_values();
  result.findings.reserve(total);
  advise_huge_pages(result.findings.data(), total * sizeof(PiiFinding));
  for (std::size_t i = 0; i < enabled.size(); ++i) {
    result.counters[counter_index(enabled[i]->kind)] = redactors[i].occurrences();
    append(result.findings, collect_findings(std::move(redactors[i])));
  }
  return result;
}

Expected<DetectionResult> run_detectors(std::string text, const CategoryFlags& flags,
                                        const DetectionContext& context) {
  // Names were asked for and the model that finds them failed to load: no
  // names would read as "this text has none".
  if (flags.on(PiiKind::Name) && ner_model_failed())
    return engine_error(EngineErrorKind::Internal, "the name model is built in but could not be loaded");
  return run_detectors_with(std::move(text), flags, context, &ner_detect_names);
}

Expected<DetectionResult> detect_pii(std::string text, const CategoryFlags& flags,
                                     const std::optional<std::string>& custom_pattern,
                                     const DetectionContext& context) {
  // The custom pattern is compiled before any work, so an invalid one costs
  // nothing and leaves nothing behind.
  std::optional<Regex> custom;
  if (custom_pattern) {
    auto compiled = Regex::compile(*custom_pattern, Regex::Limits::Bounded);
    if (!compiled) return engine_error(EngineErrorKind::InvalidPiiRegex, std::move(compiled.error()));
    custom.emplace(std::move(*compiled));
  }

  const Placeholders placeholders = protect_allowlisted(text, context.allowlist);
  auto detected = run_detectors(std::move(text), flags, context);
  if (!detected) return detected;

  if (custom) {
    WorkingText w;
    w.text = std::move(detected->text);
    Redactor redactor(PiiKind::Custom, context);
    auto scanned = redact_matches(w, *custom, redactor);
    if (!scanned) {
      return engine_error(EngineErrorKind::InvalidPiiRegex, "custom pattern hit a search limit: " + scanned.error());
    }
    detected->text = std::move(w.text);
    detected->counters[counter_index(PiiKind::Custom)] = redactor.occurrences();
    append(detected->findings, collect_findings(std::move(redactor)));
  }

  restore_placeholders(detected->text, placeholders);
  return detected;
}

}  // namespace pellorin
