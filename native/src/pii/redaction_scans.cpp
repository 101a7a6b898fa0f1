#include "pii/redaction_scans.h"

#include <unicode/uchar.h>

#include <array>
#include <cctype>
#include <optional>

#include "core/utf8.h"
#include "pellorin_common/card_layout.h"
#include "pellorin_common/pii_categories.h"
#include "pii/line_break_values.h"
#include "pii/pii_catalog.h"

namespace pellorin {
namespace {

// Gathers one scan's replacements in text order: the matches a scan
// decides on, and the values across line breaks, which give way to a
// replaced match they overlap (that match was whole on one line).
class ReplacementCollector {
 public:
  ReplacementCollector(std::string_view text, ReplacementPlan& plan) : text_(text), plan_(plan) { plan_.clear(); }

  // [begin, end) of the text is to be replaced.
  void replace(std::size_t begin, std::size_t end) {
    for (; next_broken_ < broken_.size() && broken_[next_broken_].begin < end; ++next_broken_) {
      BrokenValue& v = broken_[next_broken_];
      if (v.end <= begin) add_broken(v);
    }
    plan_.push_back({begin, end, {}, false, Redactor::hash_of(text_.substr(begin, end - begin))});
  }

  // Values across line breaks (sorted, not overlapping) to be replaced as
  // well, unless a replaced match overlaps them; the finding's original is
  // `value` (the pieces joined).
  void replace_broken(std::vector<BrokenValue>&& values) { broken_ = std::move(values); }

  void finish() {
    for (; next_broken_ < broken_.size(); ++next_broken_) add_broken(broken_[next_broken_]);
  }

 private:
  void add_broken(BrokenValue& v) {
    const std::uint64_t hash = Redactor::hash_of(v.value);
    plan_.push_back({v.begin, v.end, std::move(v.value), v.keep_break, hash});
  }

  std::string_view text_;
  ReplacementPlan& plan_;
  std::vector<BrokenValue> broken_;
  std::size_t next_broken_ = 0;
};

// Builds the scan's output in the spare buffer, starting only once
// something is replaced; until then the text stands as it is.
//
// Each replaced value's replacement comes from the Redactor a few values
// later than the scan finds it: its slot in the Redactor's table is
// fetched into the cache when it is found and read when that many more
// have been found (or at the end). The table of a large text is too big to
// stay in the cache across the other categories' scans, and looking each
// value up at once waited on memory every time.
class TextRebuilder {
 public:
  TextRebuilder(WorkingText& w, Redactor& r) : w_(w), r_(r) {}

  // [begin, end) of the text becomes the Redactor's replacement of
  // `value`, or of the text there when `value` is empty (a view that must
  // outlive finish()).
  void replace(std::size_t begin, std::size_t end) {
    const std::uint64_t hash = r_.prefetch(std::string_view(w_.text).substr(begin, end - begin));
    queue(begin, end, {}, false, hash);
  }

  // The same for a planned replacement, whose hash is known.
  void replace(const PlannedReplacement& p) {
    r_.prefetch_hash(p.hash);
    queue(p.begin, p.end, p.value, p.keep_break, p.hash);
  }

  // The rebuilt text becomes the working text, when anything changed.
  void finish() {
    for (; pending_ > 0; --pending_, first_ = (first_ + 1) % kAhead) emit(queue_[first_]);
    if (!started_) return;
    w_.spare.append(w_.text, copied_);
    update_digits(w_);  // edits of an earlier rewrite, against the text as it was until now
    w_.text.swap(w_.spare);
    if (w_.digits) w_.digit_edits.swap(edits_);
  }

 private:
  static constexpr std::size_t kAhead = 8;
  struct Pending {
    std::size_t begin, end;
    std::uint64_t hash;
    std::string_view value;  // empty: the text of [begin, end)
    bool keep_break;
  };

  void queue(std::size_t begin, std::size_t end, std::string_view value, bool keep_break, std::uint64_t hash) {
    if (pending_ == kAhead) emit(queue_[first_]);
    queue_[(first_ + pending_) % kAhead] = {begin, end, hash, value, keep_break};
    if (pending_ == kAhead) {
      first_ = (first_ + 1) % kAhead;
    } else {
      ++pending_;
    }
  }

  void emit(const Pending& p) {
    if (!started_) {
      w_.spare.clear();
      w_.spare.reserve(w_.text.size() + w_.text.size() / 8 + 64);
      started_ = true;
    }
    const std::string_view original =
        p.value.empty() ? std::string_view(w_.text).substr(p.begin, p.end - p.begin) : p.value;
    const std::string& replacement = replacement_for(r_, original, p.hash);
    w_.spare.append(w_.text, copied_, p.begin - copied_);
    const std::size_t new_begin = w_.spare.size();
    w_.spare.append(replacement);
    if (p.keep_break) w_.spare.push_back('\n');
    if (w_.digits) edits_.push_back({p.begin, p.end, new_begin, w_.spare.size()});
    copied_ = p.end;
  }

  WorkingText& w_;
  Redactor& r_;
  std::vector<TextEdit> edits_;
  std::array<Pending, kAhead> queue_{};
  std::size_t first_ = 0, pending_ = 0;
  std::size_t copied_ = 0;
  bool started_ = false;
};

}  // namespace

void update_digits(WorkingText& w) {
  if (w.digit_edits.empty()) return;
  if (w.digits) {
    if (DigitClusterIndex::can_index(w.text)) {
      w.digits->apply_edits(w.text, w.digit_edits);
    } else {
      w.digits.reset();
    }
  }
  w.digit_edits.clear();
}

namespace {

std::string_view slice(const std::string& text, std::size_t begin, std::size_t end) {
  return std::string_view(text).substr(begin, end - begin);
}

}  // namespace

// False when no branch can match beyond `end`: a longer match would take
// the next character, and only characters of its own kind. An address goes
// on with a hex digit or ":"; a phone number needs one more digit, perhaps
// after separators. Non-ASCII bytes might be digits or spaces: kept.
bool may_run_longer(PiiKind kind, std::string_view text, std::size_t end) {
  auto byte = [&](std::size_t p) { return static_cast<unsigned char>(text[p]); };
  if (kind == PiiKind::Ipv6) {
    if (end >= text.size()) return false;
    const unsigned char c = byte(end);
    return c == ':' || c >= 0x80 || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
  }
  std::size_t p = end;
  while (p < text.size()) {
    const unsigned char c = byte(p);
    if ((c >= '0' && c <= '9') || c >= 0x80) return true;
    const bool separator = c == ' ' || (c >= 0x09 && c <= 0x0D) || c == '.' || c == '-' || c == '(' || c == ')' || c == '+';
    if (!separator) return false;
    ++p;
  }
  return false;
}

// How far each IPV6 branch may reach from `start`: a bound on the end of
// its match there, 0 when it cannot match there. The first branch is eight
// groups joined by single colons, so it ends where the eighth hex run does,
// and only if no "::" comes before. Every other branch holds exactly one
// "::" (its groups cannot pass a second): the second to fifth take at most
// five, four, three or two groups before it and two, three, four or five
// colon-and-group pairs after it, ending after one of them; the sixth
// starts on the "::" and takes up to seven groups, colons between them
// optional, and may end on a colon; the seventh ends right after the "::".
// Pairs are counted over whole hex runs, so a bound never falls short.
// All of it is ASCII ((?i) gives [0-9a-f] no other case beyond ASCII);
// nullopt when a non-ASCII byte ends a run that decides a bound. A column
// of hex dumps has many runs whose first match already reaches as far as
// any branch could: the other branches would be tried at each of them in
// vain.
namespace {

constexpr std::size_t kIpv6Branches = 7;

std::optional<std::array<std::size_t, kIpv6Branches>> ipv6_reach(std::string_view text, std::size_t start) {
  auto hex = [&](std::size_t p) {
    const auto c = static_cast<unsigned char>(text[p]);
    return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
  };
  auto high = [&](std::size_t p) { return p < text.size() && static_cast<unsigned char>(text[p]) >= 0x80; };
  std::array<std::size_t, kIpv6Branches> reach{};
  std::size_t p = start, groups = 0;
  for (;;) {
    const std::size_t run = p;
    while (p < text.size() && hex(p)) ++p;
    if (high(p)) return std::nullopt;
    if (p > run && ++groups == 8) reach[0] = p;
    if (p >= text.size() || text[p] != ':') return reach;  // the run ends without a "::"
    if (p + 1 < text.size() && text[p + 1] == ':') break;  // the first "::", at p
    if (p == run || groups >= 8) return reach;  // a lone colon leads, or too many groups for a "::" branch
    ++p;
  }
  if (groups > 7) return reach;
  // The end after up to `most` colon-and-group pairs from the "::"'s
  // second colon; nullopt when a non-ASCII byte ends the last run counted.
  auto after_pairs = [&](std::size_t most) -> std::optional<std::size_t> {
    std::size_t q = p + 1;
    for (std::size_t pairs = 0; pairs < most && q + 1 < text.size() && text[q] == ':' && hex(q + 1); ++pairs) {
      ++q;
      while (q < text.size() && hex(q)) ++q;
    }
    if (high(q)) return std::nullopt;
    return q;
  };
  if (groups == 0) {
    const auto end = after_pairs(~std::size_t{0});
    if (!end) return std::nullopt;
    reach[5] = *end + 1;
    return reach;
  }
  static constexpr std::array<std::size_t, 4> kBefore{5, 4, 3, 2}, kAfter{2, 3, 4, 5};
  for (std::size_t i = 0; i < 4; ++i) {
    if (groups > kBefore[i]) continue;
    const auto end = after_pairs(kAfter[i]);
    if (!end) return std::nullopt;
    reach[i + 1] = *end;
  }
  reach[6] = p + 2;
  return reach;
}

}  // namespace

std::optional<std::size_t> ipv6_branch_reach(std::string_view text, std::size_t start, std::size_t branch) {
  const auto reach = ipv6_reach(text, start);
  if (!reach || branch >= reach->size()) return std::nullopt;
  return (*reach)[branch];
}

namespace {

// The end of the longest match any single branch of an alternation gives
// at `start`, at least `end` and at most `limit` (where the next match of
// the whole pattern begins). Leftmost-first alternation takes the first
// branch that matches, and for IPV6 and PHONE an early branch can match a
// shorter piece of the same address or number ("2001:db8::ff00:42" of
// "2001:db8::ff00:42:8329"), which would leave the rest in clear.
std::expected<std::size_t, std::string> longest_branch_end(std::string_view text, std::size_t start,
                                                           std::size_t end, std::size_t limit,
                                                           std::span<const Regex> branches, PiiKind kind) {
  if (!may_run_longer(kind, text, end)) return end;
  std::size_t best = end;
  const auto first = static_cast<unsigned char>(text[start]);
  // For IPV6, the bounds on how far each branch may reach skip those that
  // cannot go beyond `best` (every branch may, for PHONE).
  std::optional<std::array<std::size_t, kIpv6Branches>> reach;
  if (kind == PiiKind::Ipv6 && branches.size() == kIpv6Branches) reach = ipv6_reach(text, start);
  for (std::size_t i = 0; i < branches.size(); ++i) {
    const Regex& branch = branches[i];
    if (reach && (*reach)[i] <= best) continue;
    if (!branch.may_start_with(first)) continue;  // most branches begin with "+", "(", "0" or "::"
    auto m = branch.search(text, start);
    if (!m) return std::unexpected(std::move(m.error()));
    if (*m && (*m)->start() == start && (*m)->end() > best && (*m)->end() <= limit) best = (*m)->end();
  }
  return best;
}

// The common walk: `decide` looks at one match, whose value ends at `end`
// (the match's end, or further for an alternation, see above), and either
// replaces a range through the rebuilder or leaves the match alone.
template <typename Decide>
ScanStatus walk(WorkingText& w, const Regex& pattern, const Redactor& redactor, ScanAids aids,
                ReplacementPlan& plan, Decide&& decide) {
  update_digits(w);
  const PiiKind kind = redactor.kind();
  ReplacementCollector rebuilder(w.text, plan);
  const std::span<const Regex> branches = kind == PiiKind::Custom ? std::span<const Regex>{} : force_branch_regexes(kind);
  std::string error;
  // For an alternation a match is held back until the next one is known, so
  // lengthening it never reaches into the next.
  std::optional<RegexMatch> held;
  auto settle = [&](std::size_t limit) {
    if (!held || !error.empty()) return;
    auto longest = longest_branch_end(w.text, held->start(), held->end(), limit, branches, kind);
    if (!longest) {
      error = std::move(longest.error());
      return;
    }
    decide(*held, *longest, redactor, rebuilder);
    held.reset();
  };
  auto on_match = [&](const RegexMatch& m) {
    if (m.start() == m.end() || !error.empty()) return;
    if (branches.empty()) {
      decide(m, m.end(), redactor, rebuilder);
      return;
    }
    settle(m.start());
    held = m;
  };
  if (joins_line_breaks(kind)) {
    auto broken = find_broken_values(w.text, kind);
    if (!broken) return std::unexpected(std::move(broken.error()));
    std::erase_if(*broken, [&](const BrokenValue& v) { return redactor.allowlisted(v.value); });
    rebuilder.replace_broken(std::move(*broken));
  }
  const DigitClusterIndex* digits = w.digits ? &*w.digits : nullptr;
  std::expected<void, std::string> walked;
  if (aids.regions != nullptr) {
    const Regex* anchored = aids.regions->may_start != nullptr ? &force_anchored_regex(kind) : nullptr;
    walked = for_each_region_match(w.text, pattern, *aids.regions, on_match, digits, anchored);
  } else if (aids.label_starts) {
    walked = for_each_anchored_match(w.text, force_anchored_regex(kind), kind, on_match);
  } else {
    walked = pattern.for_each_match(w.text, on_match);
  }
  if (!walked) return std::unexpected(std::move(walked.error()));
  settle(w.text.size());
  if (!error.empty()) return std::unexpected(std::move(error));
  rebuilder.finish();
  return {};
}

bool is_name_letter(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  return c >= 0xAA && u_isUAlphabetic(static_cast<UChar32>(c));
}

}  // namespace

ScanStatus plan_matches(WorkingText& w, const Regex& pattern, const Redactor& redactor, ScanAids aids,
                        ReplacementPlan& plan) {
  return walk(w, pattern, redactor, aids, plan,
              [&](const RegexMatch& m, std::size_t end, const Redactor& r, ReplacementCollector& out) {
    const std::string_view value = slice(w.text, m.start(), end);
    if (r.allowlisted(value)) return;
    out.replace(m.start(), end);
  });
}

ScanStatus plan_validated_matches(WorkingText& w, const Regex& pattern, Validator validator,
                                  const Redactor& redactor, ScanAids aids, ReplacementPlan& plan) {
  const bool digit_identifier = common::is_digit_identifier(code_of(redactor.kind()));
  return walk(w, pattern, redactor, aids, plan,
              [&](const RegexMatch& m, std::size_t end, const Redactor& r, ReplacementCollector& out) {
    const std::string& text = w.text;
    const std::string_view value = slice(text, m.start(), end);
    if (digit_identifier && (value.find('\t') != std::string_view::npos ||
                             (end + 1 < text.size() && text[end] == '.' && text[end + 1] >= '0' && text[end + 1] <= '9')))
      return;
    if (r.allowlisted(value) || !validator(value)) return;
    out.replace(m.start(), end);
  });
}

ScanStatus plan_iban_matches(WorkingText& w, const Redactor& redactor, ScanAids aids, ReplacementPlan& plan) {
  std::string search_error;
  auto result = walk(w, force_regex(PiiKind::Iban), redactor, aids, plan,
                     [&](const RegexMatch& m, std::size_t, const Redactor& r, ReplacementCollector& out) {
    const std::string& text = w.text;
    std::string_view value = slice(text, m.start(), m.end());
    if (r.allowlisted(value)) return;
    if (!validate_iban(value)) {
      auto prefix = valid_iban_prefix_end(text, m.start(), m.end());
      if (!prefix) {
        search_error = std::move(prefix.error());
        return;
      }
      if (*prefix == 0) return;
      value = slice(text, m.start(), *prefix);
      if (r.allowlisted(value)) return;
    }
    out.replace(m.start(), m.start() + value.size());
  });
  if (result && !search_error.empty()) return std::unexpected(std::move(search_error));
  return result;
}

namespace {

bool ascii_digit(char c) { return c >= '0' && c <= '9'; }

// The end of the number that starts at `s`: its digits with spaces or
// dashes between them, as far as they go, when they are 13 to 19 and end
// where a word does (a byte beyond ASCII may be a letter: no end there);
// 0 otherwise. It may end beyond the match it was found in: the pattern
// stops at the first 13 digits that end at a word's end.
std::size_t card_end_from(std::string_view text, std::size_t s) {
  std::size_t digits = 0, p = s;
  for (;;) {
    while (p < text.size() && ascii_digit(text[p])) {
      ++digits;
      ++p;
    }
    std::size_t q = p;
    while (q < text.size() && (text[q] == ' ' || text[q] == '-')) ++q;
    if (q == text.size() || !ascii_digit(text[q]) || digits > 19) break;
    p = q;
  }
  const bool word_end = p == text.size() || !(std::isalnum(static_cast<unsigned char>(text[p])) || text[p] == '_' ||
                                              static_cast<unsigned char>(text[p]) >= 0x80);
  return digits >= 13 && digits <= 19 && word_end ? p : 0;
}

}  // namespace

ScanStatus plan_card_matches(WorkingText& w, const Redactor& redactor, ScanAids aids, ReplacementPlan& plan) {
  // A card found past its match's end owns the text up to `taken`: the
  // matches that start inside it are parts of it.
  std::size_t taken = 0;
  return walk(w, force_regex(PiiKind::Card), redactor, aids, plan,
              [&](const RegexMatch& m, std::size_t, const Redactor& r, ReplacementCollector& out) {
    if (m.start() < taken) return;
    const std::string& text = w.text;
    // Digits that go on after a decimal point are figures of a table row
    // ("176-29-8433 64800.1": an SSN and a salary), not a card and cents.
    if (m.end() + 1 < text.size() && text[m.end()] == '.' && ascii_digit(text[m.end() + 1])) return;
    const std::string_view value = slice(text, m.start(), m.end());
    if (r.allowlisted(value)) return;
    // A card is printed with one kind of separator. Spaces and dashes in
    // one match are two numbers side by side ("219-09-9999 3782 822463
    // 10005": an SSN and a card in the cells of a row), whose digits pass
    // the check one time in ten: a card further on goes first.
    const bool mixed = value.find(' ') != std::string_view::npos && value.find('-') != std::string_view::npos;
    if (!mixed && validate_luhn(value)) {
      out.replace(m.start(), m.end());
      return;
    }
    // The match may have begun on another number before the card: a short
    // one ("Card 2 4012 ..."), or the cell before it in a table row whose
    // cells are joined by spaces (an amount, a phone number:
    // "10000 3782 822463 10005", "+44 20 7946 0958 4111 1111 1111 1111").
    // The card is then the digits from a later group to the number's end.
    // Not while every group before is of four digits: a row of four-digit
    // figures shows no place where a card would begin.
    bool only_fours = true;
    std::size_t s = m.start();
    for (;;) {
      const std::size_t group = s;
      while (s < m.end() && ascii_digit(text[s])) ++s;
      only_fours = only_fours && s - group == 4;
      while (s < m.end() && (text[s] == ' ' || text[s] == '-')) ++s;
      if (s >= m.end() || !ascii_digit(text[s])) break;
      if (only_fours) continue;
      const std::size_t end = card_end_from(text, s);
      if (end == 0) continue;
      const std::string_view card = slice(text, s, end);
      if (r.allowlisted(card) || !validate_luhn(card) || !common::card_layout(card, std::span<const std::size_t>{}))
        continue;
      out.replace(s, end);
      taken = end;
      return;
    }
    if (mixed && validate_luhn(value)) out.replace(m.start(), m.end());
  });
}

ScanStatus plan_labeled_matches(WorkingText& w, const Regex& pattern, Validator validator,
                                const Redactor& redactor, ScanAids aids, ReplacementPlan& plan) {
  return walk(w, pattern, redactor, aids, plan,
              [&](const RegexMatch& m, std::size_t, const Redactor& r, ReplacementCollector& out) {
    const auto group = m.group(1);
    if (!group) return;
    const std::string_view value = slice(w.text, group->first, group->second);
    if (r.allowlisted(value) || (validator != nullptr && !validator(value))) return;
    out.replace(group->first, group->second);
  });
}

void apply_replacements(WorkingText& w, Redactor& redactor, const ReplacementPlan& plan) {
  TextRebuilder rebuilder(w, redactor);
  for (const PlannedReplacement& r : plan) rebuilder.replace(r);
  rebuilder.finish();
}

namespace {

// A scan found in full, then applied.
template <typename Plan>
ScanStatus plan_and_apply(WorkingText& w, Redactor& redactor, Plan&& plan_scan) {
  ReplacementPlan plan;
  if (auto found = plan_scan(plan); !found) return found;
  apply_replacements(w, redactor, plan);
  return {};
}

}  // namespace

ScanStatus redact_matches(WorkingText& w, const Regex& pattern, Redactor& redactor, ScanAids aids) {
  return plan_and_apply(w, redactor, [&](ReplacementPlan& p) { return plan_matches(w, pattern, redactor, aids, p); });
}

ScanStatus redact_validated_matches(WorkingText& w, const Regex& pattern, Validator validator, Redactor& redactor,
                                    ScanAids aids) {
  return plan_and_apply(
      w, redactor, [&](ReplacementPlan& p) { return plan_validated_matches(w, pattern, validator, redactor, aids, p); });
}

ScanStatus redact_iban_matches(WorkingText& w, Redactor& redactor, ScanAids aids) {
  return plan_and_apply(w, redactor, [&](ReplacementPlan& p) { return plan_iban_matches(w, redactor, aids, p); });
}

ScanStatus redact_card_matches(WorkingText& w, Redactor& redactor, ScanAids aids) {
  return plan_and_apply(w, redactor, [&](ReplacementPlan& p) { return plan_card_matches(w, redactor, aids, p); });
}

ScanStatus redact_labeled_matches(WorkingText& w, const Regex& pattern, Validator validator, Redactor& redactor,
                                  ScanAids aids) {
  return plan_and_apply(
      w, redactor, [&](ReplacementPlan& p) { return plan_labeled_matches(w, pattern, validator, redactor, aids, p); });
}

ScanAids scan_aids(PiiKind kind) noexcept {
  return ScanAids{region_filter(kind), has_start_filter(kind)};
}

bool plausible_name(std::string_view value) {
  if (utf8::count_chars(utf8::trim(value)) < 2) return false;
  std::size_t pos = 0;
  while (pos < value.size())
    if (is_name_letter(utf8::next(value, pos))) return true;
  return false;
}

void redact_name_spans(WorkingText& w, std::span<const NerSpan> spans, Redactor& redactor) {
  const std::string& text = w.text;
  TextRebuilder rebuilder(w, redactor);
  std::size_t cursor = 0;
  for (const NerSpan& span : spans) {
    if (span.start < cursor || span.end > text.size() || span.end < span.start) continue;
    if (!utf8::is_boundary(text, span.start) || !utf8::is_boundary(text, span.end)) continue;
    const std::string_view value = slice(text, span.start, span.end);
    if (!plausible_name(value) || redactor.allowlisted(value)) continue;
    rebuilder.replace(span.start, span.end);
    cursor = span.end;
  }
  rebuilder.finish();
}

}  // namespace pellorin
