#include "pii/detect_pii.h"

#include <algorithm>
#include <array>
#include <deque>
#include <mutex>

#include "core/huge_pages.h"
#include "core/in_place_rewrite.h"
#include "core/wavefront.h"
#include "pii/placeholder_protection.h"
#include "pii/redaction_scans.h"
#include "pii/scan_seams.h"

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

// The search of one scan: what it would replace in `w`. Reads the
// Redactor's category and allowlist only, so it may run while the
// Redactor numbers another block's values.
ScanStatus plan_scan(WorkingText& w, const CatalogEntry& entry, const Redactor& redactor, bool prefilter,
                     ReplacementPlan& plan) {
  const ScanAids aids = prefilter ? scan_aids(entry.kind) : ScanAids{};
  const RegionFilter* filter = aids.regions;
  // Most categories look for digits; from the first that does, the digit
  // index is built once and kept current by every scan.
  update_digits(w);
  if (filter != nullptr && !w.digits && DigitClusterIndex::can_index(w.text) &&
      (filter->seed == RegionFilter::Seed::Digit || filter->seed == RegionFilter::Seed::DigitOrHigh)) {
    w.digits.emplace().build(w.text);
  }
  plan.clear();
  switch (entry.scan) {
    case ScanKind::Plain:
      return plan_matches(w, force_regex(entry.kind), redactor, aids, plan);
    case ScanKind::Validated:
      if (entry.kind == PiiKind::Iban) return plan_iban_matches(w, redactor, aids, plan);
      if (entry.kind == PiiKind::Card) return plan_card_matches(w, redactor, aids, plan);
      return plan_validated_matches(w, force_regex(entry.kind), entry.validator, redactor, aids, plan);
    case ScanKind::Labelled:
      return plan_labeled_matches(w, force_regex(entry.kind), entry.validator, redactor, aids, plan);
    case ScanKind::Names:
      break;  // run by run_detectors_with on the whole text
  }
  return {};
}

ScanStatus run_scan(WorkingText& w, const CatalogEntry& entry, Redactor& redactor, bool prefilter) {
  ReplacementPlan plan;
  if (auto status = plan_scan(w, entry, redactor, prefilter, plan); !status) return status;
  apply_replacements(w, redactor, plan);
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

// The line break at text[nl] judged for every scan of `entries`, in the
// text as it came (scan_seams.h); `text` begins at a block's start.
bool seam_for_all(std::string_view text, std::size_t nl, std::span<const std::size_t> entries,
                  std::span<const CatalogEntry* const> enabled) {
  const std::size_t from = nl > kSeamContext ? nl - kSeamContext : 0;
  const std::size_t to = std::min(text.size(), nl + 1 + kSeamContext);
  const std::string_view window = text.substr(from, to - from);
  std::string error;
  for (const std::size_t i : entries)
    if (seam_may_join(enabled[i]->kind, window, nl - from, from > 0, to < text.size(), error)) return false;
  return true;
}

// A text cut into blocks, each ending after a barrier, at a judged line
// break (a seam) or at the text's end.
struct BlockPlan {
  struct Block {
    std::size_t length;
    bool seam;  // ends with a line break that scans must judge again as they rewrite the text
  };
  std::vector<Block> blocks;
  bool has_seams = false;
};

// Line breaks tried as seams per block, at least this far apart: a text
// whose breaks all fail costs a few checks per block, not one per line.
constexpr std::size_t kSeamTries = 16;
constexpr std::size_t kSeamSpacing = 1024;

// Blocks of at least `size` bytes (or the rest of the text): each goes on
// up to and including the next barrier, or, with `entries` given, the next
// line break judged a seam for all of them, whichever comes first.
BlockPlan plan_blocks(std::string_view text, std::size_t size, std::span<const std::size_t> entries,
                      std::span<const CatalogEntry* const> enabled, bool seams) {
  BlockPlan plan;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::string_view rest = text.substr(start);
    // At least one byte: a block is never empty (and the byte before its
    // end is always there to look at).
    std::size_t end = std::min(rest.size(), std::max<std::size_t>(size, 1));
    bool seam = false;
    // A barrier close ahead is taken as ever: seams are for stretches that
    // have none, and judging them costs searches.
    std::size_t near = end;
    while (near < rest.size() && near - end < kSeamSpacing && !barrier_at(rest, near)) ++near;
    const bool look_for_seams = seams && (near == rest.size() || near - end >= kSeamSpacing);
    std::size_t tries = 0, next_try = end;
    for (; end < rest.size(); ++end) {
      if (barrier_at(rest, end)) break;
      if (look_for_seams && rest[end - 1] == '\n' && end >= next_try && tries < kSeamTries) {
        ++tries;
        next_try = end + kSeamSpacing;
        if (seam_for_all(rest, end - 1, entries, enabled)) {
          seam = true;
          break;
        }
      }
    }
    plan.blocks.push_back({end, seam});
    plan.has_seams = plan.has_seams || seam;
    start += end;
  }
  return plan;
}

// The bytes around one seam, as each scan found them: the end of the block
// before it (the line break last) and the start of the block after it.
// A window one byte longer than kSeamContext means the block goes on
// beyond it.
struct SeamWindows {
  std::vector<std::string> tail;  // per scan of `entries`
  std::vector<std::string> head;
};

void record_tail(SeamWindows* seam, std::size_t stage, std::string_view block) {
  if (seam == nullptr) return;
  const std::size_t n = std::min(block.size(), kSeamContext + 1);
  seam->tail[stage].assign(block.substr(block.size() - n));
}

void record_head(SeamWindows* seam, std::size_t stage, std::string_view block) {
  if (seam == nullptr) return;
  seam->head[stage].assign(block.substr(0, std::min(block.size(), kSeamContext + 1)));
}

// Whether every scan's view of every seam leaves its matches on one side:
// as the text came (the plan judged it so) or, where an earlier scan
// changed the bytes around it, judged again as that scan found them.
bool seams_held(const std::deque<SeamWindows>& seams, std::span<const std::size_t> entries,
                std::span<const CatalogEntry* const> enabled) {
  std::string error;
  for (const SeamWindows& s : seams) {
    for (std::size_t k = 1; k < entries.size(); ++k) {
      if (s.tail[k] == s.tail[0] && s.head[k] == s.head[0]) continue;
      const bool open_start = s.tail[k].size() > kSeamContext;
      const bool open_end = s.head[k].size() > kSeamContext;
      const std::string_view tail = std::string_view(s.tail[k]).substr(open_start ? 1 : 0);
      const std::string_view head = std::string_view(s.head[k]).substr(0, open_end ? kSeamContext : s.head[k].size());
      if (tail.empty() || tail.back() != '\n') return false;
      const std::string window = std::string(tail) + std::string(head);
      if (seam_may_join(enabled[entries[k]]->kind, window, tail.size() - 1, open_start, open_end, error)) return false;
    }
  }
  return true;
}

// One block on its way through the scans.
struct BlockSlot {
  WorkingText w;
  std::size_t length = 0;  // bytes of the input it came from
  bool changed = false;    // a scan replaced something
  SeamWindows* seam_before = nullptr;  // the seam it starts after, if any
  SeamWindows* seam_after = nullptr;   // the seam it ends with, if any
  ReplacementPlan plan;                // the last search's findings, until they are applied
};

// The scans of `entries` over the planned blocks of a large text, several
// blocks at once on different threads: each block goes through the scans
// in order, and each scan's numbering through the blocks in order
// (run_wavefront), so every scan sees every block exactly as the
// single-threaded loop shows it and each Redactor numbers its values in
// text order; only the searches, which read their block alone, may take
// several blocks at once. The results are the same.
ScanStatus run_blocks_in_parallel(std::string& text, const BlockPlan& plan, std::span<const std::size_t> entries,
                                  std::span<const CatalogEntry* const> enabled, std::vector<Redactor>& redactors,
                                  bool prefilter, std::size_t block_bytes, unsigned threads,
                                  std::deque<SeamWindows>& seams) {
  std::vector<BlockSlot> slots(static_cast<std::size_t>(threads) + 2);
  InPlaceRewriter rewriter(text);
  std::size_t pending = 0;  // bytes of rest() loaded into slots, not stored yet
  std::size_t next_block = 0;
  SeamWindows* open_seam = nullptr;  // the seam the last loaded block ended with
  std::mutex error_mutex;
  std::string error;

  // Each scan is two stages: its search, which several blocks may go
  // through at once (the costly part, on a page of figures most of the
  // time), and the numbering and rewriting of what it found, which takes
  // the blocks in order.
  WavefrontJob job;
  job.stages = 2 * entries.size();
  job.slots = slots.size();
  job.unordered.resize(job.stages);
  for (std::size_t stage = 0; stage < job.stages; stage += 2) job.unordered[stage] = true;
  job.load = [&](std::size_t slot) {
    const std::string_view rest = rewriter.rest().substr(pending);
    if (rest.empty() || next_block == plan.blocks.size()) return false;
    const BlockPlan::Block& block = plan.blocks[next_block++];
    BlockSlot& s = slots[slot];
    s.length = block.length;
    if (s.w.text.capacity() == 0) {
      // Sized once, so no scan has to grow them (fresh memory is paid for
      // page by page).
      s.w.text.reserve(block_bytes + block_bytes / 4);
      s.w.spare.reserve(block_bytes + block_bytes / 4);
    }
    s.w.text.assign(rest.substr(0, s.length));
    s.w.digits.reset();
    s.w.digit_edits.clear();
    s.changed = false;
    s.seam_before = open_seam;
    s.seam_after = nullptr;
    if (block.seam) {
      // Made here, under the scheduler's lock; the work calls reach it
      // through the slots only (a deque keeps its elements in place).
      s.seam_after = &seams.emplace_back();
      s.seam_after->tail.resize(entries.size());
      s.seam_after->head.resize(entries.size());
    }
    open_seam = s.seam_after;
    pending += s.length;
    return true;
  };
  job.work = [&](std::size_t stage, std::size_t slot) {
    BlockSlot& s = slots[slot];
    const std::size_t k = stage / 2;
    const std::size_t i = entries[k];
    if (stage % 2 == 1) {
      if (s.plan.empty()) return true;
      apply_replacements(s.w, redactors[i], s.plan);
      s.changed = true;
      return true;
    }
    record_head(s.seam_before, k, s.w.text);
    record_tail(s.seam_after, k, s.w.text);
    auto status = plan_scan(s.w, *enabled[i], redactors[i], prefilter, s.plan);
    if (!status) {
      const std::scoped_lock lock(error_mutex);
      if (error.empty()) error = std::string(code_of(enabled[i]->kind)) + " search failed: " + status.error();
      return false;
    }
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

// The scans over the planned blocks one after another on this thread; each
// block is copied out (the scans rebuild it in cache-sized buffers) and its
// result written back into the text's own buffer, so a large text needs no
// second buffer of its size.
ScanStatus run_blocks_in_turn(std::string& text, const BlockPlan& plan, std::span<const std::size_t> entries,
                              std::span<const CatalogEntry* const> enabled, std::vector<Redactor>& redactors,
                              bool prefilter, std::size_t block, std::deque<SeamWindows>& seams) {
  auto replaced = [&] {
    std::uint64_t n = 0;
    for (const std::size_t i : entries) n += redactors[i].occurrences();
    return n;
  };
  WorkingText w;
  // The two block buffers are sized once, so no scan of any block has to
  // grow them (a grown buffer is fresh memory, paid for page by page).
  w.text.reserve(block + block / 4);
  w.spare.reserve(block + block / 4);
  InPlaceRewriter rewriter(text);
  SeamWindows* seam_before = nullptr;
  for (const BlockPlan::Block& b : plan.blocks) {
    w.text.assign(rewriter.rest().substr(0, b.length));
    w.digits.reset();
    w.digit_edits.clear();
    SeamWindows* seam_after = nullptr;
    if (b.seam) {
      seam_after = &seams.emplace_back();
      seam_after->tail.resize(entries.size());
      seam_after->head.resize(entries.size());
    }
    const std::uint64_t before = replaced();
    for (std::size_t k = 0; k < entries.size(); ++k) {
      const std::size_t i = entries[k];
      record_head(seam_before, k, w.text);
      record_tail(seam_after, k, w.text);
      auto status = run_scan(w, *enabled[i], redactors[i], prefilter);
      if (!status) return std::unexpected(std::string(code_of(enabled[i]->kind)) + " search failed: " + status.error());
    }
    if (replaced() == before) {
      rewriter.keep(b.length);  // nothing replaced: the block is as it was
    } else {
      rewriter.replace(b.length, w.text);
    }
    seam_before = seam_after;
  }
  rewriter.finish();
  return {};
}

// Runs the scans over `text`, block by block when it is large.
ScanStatus run_blocks(std::string& text, std::span<const std::size_t> entries,
                      std::span<const CatalogEntry* const> enabled, std::vector<Redactor>& redactors,
                      const DetectorTuning& tuning) {
  const bool large = tuning.block_bytes != 0 && text.size() >= 2 * tuning.block_bytes;
  // A text of a few blocks is cut finer, down to a quarter of the size:
  // the two block buffers are fresh memory, whose first touch, page by
  // page, is much of a first call on such a text.
  const unsigned threads = tuning.threads != 0 ? tuning.threads : usable_threads(kMaxScanThreads);
  const bool parallel = threads > 1 && text.size() >= 16 * tuning.block_bytes;
  const std::size_t block =
      parallel ? tuning.block_bytes
               : std::min(tuning.block_bytes, std::max(tuning.block_bytes / 4, text.size() / 16));
  BlockPlan plan;
  if (large) plan = plan_blocks(text, block, entries, enabled, tuning.line_seams);
  // A text with no character a block may end after (words, numbers and
  // full stops only, as some exports and logs are) and no line break to
  // cut at is one block however long. It is scanned where it lies, as a
  // small text is: copied into a block buffer it would stand in memory
  // twice more, the copy and the buffer its scans rebuild it in.
  if (!large || plan.blocks.size() == 1) {
    WorkingText w;
    w.text = std::move(text);
    auto status = run_scans(w, entries, enabled, redactors, tuning.prefilter);
    text = std::move(w.text);
    return status;
  }
  // Seams are judged again as the scans rewrite the text; should one turn
  // out to be taken, the text as it came is scanned again without them.
  std::string original;
  if (plan.has_seams) original = text;
  std::deque<SeamWindows> seams;
  // Below some sixteen blocks the threads cost more than they save: each
  // first touches memory of its own, and a document of a megabyte or two
  // is scanned in a few milliseconds on one.
  auto status = parallel ? run_blocks_in_parallel(text, plan, entries, enabled, redactors, tuning.prefilter, block,
                                                  threads, seams)
                         : run_blocks_in_turn(text, plan, entries, enabled, redactors, tuning.prefilter, block, seams);
  if (!status || !plan.has_seams || seams_held(seams, entries, enabled)) return status;
  text = std::move(original);
  // Each category is scanned by one call of this, so its Redactor was new.
  for (const std::size_t i : entries) redactors[i] = Redactor(enabled[i]->kind, redactors[i].context());
  DetectorTuning without = tuning;
  without.line_seams = false;
  return run_blocks(text, entries, enabled, redactors, without);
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
    append_findings(std::move(redactors[i]), result.findings);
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
    append_findings(std::move(redactor), detected->findings);
  }

  restore_placeholders(detected->text, placeholders);
  return detected;
}

}  // namespace pellorin
