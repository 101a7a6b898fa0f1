// The scans that replace one category's values in the working text.
//
//   DetectionContext ctx{allowlist, pseudonymize, partial};
//   Redactor ssn(PiiKind::Ssn, ctx);
//   WorkingText w{std::move(text)};
//   auto ok = redact_matches(w, force_regex(PiiKind::Ssn), ssn, scan_aids(PiiKind::Ssn));
//   if (!ok) ...;  // ok.error(): the regex engine's message (a limit was hit)
//   counters[...] = ssn.occurrences(); findings = collect_findings(std::move(ssn));
//
// Each scan walks the pattern's matches left to right without overlap and
// rewrites the working text: matched values become replacement_for()'s
// text, everything else is copied unchanged. A scan that replaces nothing
// leaves the text untouched (no copy). Empty matches (only a user pattern
// can produce them) replace nothing: there is no value in them to hide.
// The Redactor carries the numbering and the counts, so one Redactor may
// serve several scans of consecutive pieces of a text.
//
// For the two alternations of the catalogue (IPV6, PHONE) a match is taken
// as far as the longest match of any single branch at its start, short of
// the next match: an early branch can match only the first part of an
// address or number.
//
// ScanAids, when given, must be the pattern's own (scan_aids()): they make
// the scan visit only the stretches where a match is possible and never
// change the result.
//
// Thread safety: the scans touch only their arguments; the compiled
// patterns may be shared between threads.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/regex.h"
#include "ner/ner_detect.h"
#include "pii/pii_finding.h"
#include "pii/pii_kind.h"
#include "pii/redactor.h"
#include "pii/region_filter.h"
#include "pii/start_filter.h"
#include "pii/validators.h"

namespace pellorin {

// The text the scans rewrite, and a spare buffer each scan builds its output
// in before the two swap: a run of scans reuses two buffers instead of
// allocating (and page-faulting) a fresh copy of a large text per scan.
// When `digits` holds an index of `text`, scans with digit seeds use it and
// every scan keeps it current: the edits of the last rewrite wait in
// `digit_edits` until the next search brings the index up to date
// (update_digits), so that work falls to the search, which may run beside
// other blocks' searches, not to the rewrite, which takes the blocks in
// turn.
struct WorkingText {
  std::string text;
  std::string spare;
  std::optional<DigitClusterIndex> digits;
  std::vector<TextEdit> digit_edits;  // from the text `digits` indexes to `text`
};

// Applies `digit_edits` to `digits` (or drops an index the text outgrew).
void update_digits(WorkingText& text);

// How a catalogue pattern's scan may skip text: its region filter, or, for
// the labelled categories, anchored attempts at label starts only.
struct ScanAids {
  const RegionFilter* regions = nullptr;
  bool label_starts = false;
};

[[nodiscard]] ScanAids scan_aids(PiiKind kind) noexcept;

// Error: the regex engine's message.
using ScanStatus = std::expected<void, std::string>;

// One replacement a scan decided on, before the Redactor numbers it: the
// range of the text it takes and, for a value across line breaks, its
// original (the pieces joined; empty: the text of the range).
struct PlannedReplacement {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::string value;
  bool keep_break = false;  // a line break stays after the replacement
  std::uint64_t hash = 0;   // Redactor::hash_of the original
};
// In text order, not overlapping.
using ReplacementPlan = std::vector<PlannedReplacement>;

// Each redact_ scan below is its plan_ scan, which searches the text and
// decides what to replace without touching the Redactor's numbering (it
// reads only its category and allowlist), then apply_replacements, which
// numbers the values in order and rewrites the text. Apart, the searches
// of several blocks may run at once while their numbering stays in text
// order. A plan belongs to the text it was made from, unchanged; a plan_
// scan changes nothing but the digit index, which it brings up to date.
void apply_replacements(WorkingText& text, Redactor& redactor, const ReplacementPlan& plan);

[[nodiscard]] ScanStatus plan_matches(WorkingText& text, const Regex& pattern, const Redactor& redactor,
                                      ScanAids aids, ReplacementPlan& plan);
[[nodiscard]] ScanStatus plan_validated_matches(WorkingText& text, const Regex& pattern, Validator validator,
                                                const Redactor& redactor, ScanAids aids, ReplacementPlan& plan);
[[nodiscard]] ScanStatus plan_iban_matches(WorkingText& text, const Redactor& redactor, ScanAids aids,
                                           ReplacementPlan& plan);
[[nodiscard]] ScanStatus plan_card_matches(WorkingText& text, const Redactor& redactor, ScanAids aids,
                                           ReplacementPlan& plan);
[[nodiscard]] ScanStatus plan_labeled_matches(WorkingText& text, const Regex& pattern, Validator validator,
                                              const Redactor& redactor, ScanAids aids, ReplacementPlan& plan);

// Plain: the whole match is the value; allowlisted values stay.
[[nodiscard]] ScanStatus redact_matches(WorkingText& text, const Regex& pattern, Redactor& redactor,
                                        ScanAids aids = {});

// Validated: as plain, and the validator must accept the value.
[[nodiscard]] ScanStatus redact_validated_matches(WorkingText& text, const Regex& pattern, Validator validator,
                                                  Redactor& redactor, ScanAids aids = {});

// IBAN: validated, and when the check digits reject a match, the longest
// shorter prefix that the pattern matches whole and that validates is
// replaced instead. The pattern is greedy over its optional groups, so an
// IBAN written in groups swallows a following upper-case word ("... 00
// BIC", "... 013000 EUR") and would fail as a whole; the rest of the match
// stays text for the later scans.
[[nodiscard]] ScanStatus redact_iban_matches(WorkingText& text, Redactor& redactor, ScanAids aids = {});

// CARD: validated, and when the check rejects a match that began on
// another number before the card (a short one: "Card 2 4012 8888 8888
// 1881"; the cell before it in a row joined by spaces: "10000 3782 822463
// 10005"), the number from each later group start is tried, unless every
// group before that start has four digits (a row of such figures): the
// leftmost match swallowed the card's first digits, and the later scans
// would otherwise take them for a phone number. The number from that
// start, as far as its digits go, must be 13 to 19 digits, grouped like a
// card and pass the check. A match with both spaces and dashes is two
// numbers side by side; a card found from a later start goes before its
// own check. A match that the text goes on after with a decimal point and
// a digit is no card: it is figures of a table row that end in a decimal
// ("... 64800.1").
[[nodiscard]] ScanStatus redact_card_matches(WorkingText& text, Redactor& redactor, ScanAids aids = {});

// Labelled: capture group 1 is the value, the rest of the match (a label
// such as "Account #") stays. `validator` may be nullptr.
[[nodiscard]] ScanStatus redact_labeled_matches(WorkingText& text, const Regex& pattern, Validator validator,
                                                Redactor& redactor, ScanAids aids = {});

// Names: replaces the given name spans (byte ranges sorted by start) as
// the Redactor's category (NAME). Skips spans that overlap a used one,
// leave the text, cut a character, are shorter than two characters once
// trimmed, contain no letter, or are allowlisted.
void redact_name_spans(WorkingText& text, std::span<const NerSpan> spans, Redactor& redactor);

// For IPV6 and PHONE: false when no branch of the pattern can match beyond
// `end`, so a match ending there cannot be lengthened (exposed for tests).
[[nodiscard]] bool may_run_longer(PiiKind kind, std::string_view text, std::size_t end);

// For IPV6: a bound on the end of the match that branch `branch` (0-based,
// as force_branch_regexes lists them) gives at `start`: no match of it
// there ends beyond it, and 0 means it has none. nullopt when no bound is
// known (non-ASCII text in the way). Exposed for tests.
[[nodiscard]] std::optional<std::size_t> ipv6_branch_reach(std::string_view text, std::size_t start,
                                                           std::size_t branch);

// True when `value` may be a name: at least two characters once trimmed of
// white space, and a letter among them (ASCII, or Alphabetic from U+00AA).
[[nodiscard]] bool plausible_name(std::string_view value);

}  // namespace pellorin
