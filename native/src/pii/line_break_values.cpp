#include "pii/line_break_values.h"

#include "pellorin_common/card_layout.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

#include "pii/pii_catalog.h"
#include "pii/validators.h"

namespace pellorin {
namespace {

enum Chars : std::uint8_t {
  kUpper = 1,   // A-Z
  kLower = 2,   // a-z
  kDigit = 4,   // 0-9
  kSpace = 8,   // ' '
  kDash = 16,   // '-'
  kKeyMark = 32,   // '_' '.'
  kMailMark = 64,  // '%' '+' '@'
};

constexpr std::array<std::uint8_t, 256> make_classes() {
  std::array<std::uint8_t, 256> t{};
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = kUpper;
  for (int c = 'a'; c <= 'z'; ++c) t[c] = kLower;
  for (int c = '0'; c <= '9'; ++c) t[c] = kDigit;
  t[' '] = kSpace;
  t['-'] = kDash;
  t['_'] = t['.'] = kKeyMark;
  t['%'] = t['+'] = t['@'] = kMailMark;
  return t;
}
constexpr std::array<std::uint8_t, 256> kClass = make_classes();

// What each joining category's values are made of, which of those may
// stand right before and right after the break, and how its pieces join.
struct Joining {
  std::uint8_t piece;   // characters a piece is made of
  std::uint8_t before;  // the last character of the line before the break
  std::uint8_t after;   // the first character of the line after it
  std::string_view separator;
};

constexpr Joining kIbanJoin{kUpper | kDigit | kSpace, kUpper | kDigit, kUpper | kDigit, " "};
constexpr Joining kCardJoin{kDigit | kSpace | kDash, kDigit | kDash, kDigit, " "};
constexpr Joining kMailJoin{kUpper | kLower | kDigit | kDash | kKeyMark | kMailMark,
                            kUpper | kLower | kDigit | kDash | kKeyMark | kMailMark,
                            kUpper | kLower | kDigit | kDash | kKeyMark, ""};
constexpr Joining kKeyJoin{kUpper | kLower | kDigit | kDash | kKeyMark, kUpper | kLower | kDigit | kDash | kKeyMark,
                           kUpper | kLower | kDigit | kDash | kKeyMark, ""};

// The shortest key the SECRET pattern takes is 15 characters ("xoxb-" and
// ten); a shorter pair of pieces is ordinary words.
constexpr std::size_t kShortestKey = 15;

const Joining* joining_of(PiiKind kind) noexcept {
  switch (kind) {
    case PiiKind::Iban: return &kIbanJoin;
    case PiiKind::Card: return &kCardJoin;
    case PiiKind::Email: return &kMailJoin;
    case PiiKind::Secret: return &kKeyJoin;
    default: return nullptr;
  }
}

bool is(unsigned char c, std::uint8_t classes) noexcept { return (kClass[c] & classes) != 0; }

// A character after which, or before which, a pattern's \b or character
// class could see the value go on: ASCII word characters and every
// non-ASCII byte (which may be a letter or a digit).
bool word_like(unsigned char c) noexcept { return c >= 0x80 || c == '_' || (kClass[c] & (kUpper | kLower | kDigit)); }

std::size_t count_digits(std::string_view s) noexcept {
  std::size_t n = 0;
  for (const char c : s) n += (c >= '0' && c <= '9') ? 1 : 0;
  return n;
}

bool ascii_digit(char c) noexcept { return c >= '0' && c <= '9'; }

// A piece that starts on the decimals or a later digit group of a number
// ("6120.82" before a break, "7.215,40") or ends right before them is a
// part of that number, not of a value wrapped onto the next line: the
// lines of a table's rows end and start with numbers.
bool number_goes_on_before(std::string_view text, std::size_t begin) noexcept {
  return begin >= 2 && begin < text.size() && ascii_digit(text[begin]) &&
         (text[begin - 1] == '.' || text[begin - 1] == ',') && ascii_digit(text[begin - 2]);
}
bool number_goes_on_after(std::string_view text, std::size_t end) noexcept {
  return end >= 1 && end + 1 < text.size() && ascii_digit(text[end - 1]) && (text[end] == '.' || text[end] == ',') &&
         ascii_digit(text[end + 1]);
}

// Pieces of one value may stand on up to this many lines.
constexpr std::size_t kMaxPieces = 4;

// A run of pieces, each on a line of its own, joined.
struct Chain {
  std::string joined;
  // Where each piece starts in `joined` and in the text; the separators
  // between pieces stand in `joined` only.
  std::array<std::size_t, kMaxPieces> at_joined{}, at_text{}, length{};
  std::size_t pieces = 0;
  bool open_before = false;  // the value might go on before the first piece
  bool open_after = false;   // ... or after the last
  // The last piece is followed by more text on its line (a word of the next
  // table row, say) rather than by a line break.
  bool last_shares_line = false;

  // The chain without its last piece.
  void drop_last() {
    --pieces;
    joined.resize(at_joined[pieces - 1] + length[pieces - 1]);
    open_after = false;  // it ended at a line break
    last_shares_line = false;
  }

  // `p`, an offset in `joined` inside or at the end of a piece, in the text.
  [[nodiscard]] std::size_t text_offset(std::size_t p) const noexcept {
    std::size_t i = pieces - 1;
    while (i > 0 && p < at_joined[i]) --i;
    return at_text[i] + (p - at_joined[i]);
  }
  // True when [start, end) of `joined` reaches from one piece into another.
  [[nodiscard]] bool crosses(std::size_t start, std::size_t end) const noexcept {
    for (std::size_t i = 1; i < pieces; ++i)
      if (start < at_joined[i - 1] + length[i - 1] && end > at_joined[i]) return true;
    return false;
  }
};

// The line break at `nl` as a place where a value of this kind may go on:
// the end of the text before it (trailing [ \t\r] skipped) and the start of
// the text after it ([ \t] skipped), or false.
bool break_at(std::string_view text, std::size_t nl, const Joining& j, std::size_t& before, std::size_t& after) {
  std::size_t a = nl;
  while (a > 0 && (text[a - 1] == ' ' || text[a - 1] == '\t' || text[a - 1] == '\r')) --a;
  std::size_t b = nl + 1;
  while (b < text.size() && (text[b] == ' ' || text[b] == '\t')) ++b;
  if (a == 0 || b >= text.size() || !is(static_cast<unsigned char>(text[a - 1]), j.before) ||
      !is(static_cast<unsigned char>(text[b]), j.after))
    return false;
  before = a;
  after = b;
  return true;
}

// The chain whose first break is at `nl` (break_at true, ending the first
// piece at `a` and starting the second at `b`); `last_nl` is set to the
// last break it takes.
void chain_from(std::string_view text, std::size_t nl, std::size_t a, std::size_t b, const Joining& j, Chain& c,
                std::size_t& last_nl) {
  auto byte = [&](std::size_t p) { return static_cast<unsigned char>(text[p]); };
  std::size_t begin = a;
  while (begin > 0 && a - begin < kMaxPieceBytes && is(byte(begin - 1), j.piece)) --begin;
  c.joined.assign(text.substr(begin, a - begin));
  c.pieces = 1;
  c.at_joined[0] = 0;
  c.at_text[0] = begin;
  c.length[0] = a - begin;
  c.open_before = (begin > 0 && (word_like(byte(begin - 1)) || is(byte(begin - 1), j.piece))) ||
                  number_goes_on_before(text, begin);
  last_nl = nl;
  for (;;) {
    std::size_t end = b;
    while (end < text.size() && end - b < kMaxPieceBytes && is(byte(end), j.piece)) ++end;
    std::size_t nl2 = end;
    while (nl2 < text.size() && (text[nl2] == ' ' || text[nl2] == '\t' || text[nl2] == '\r')) ++nl2;
    // A piece that reaches its line's end ends where the line's text does.
    if (nl2 < text.size() && text[nl2] == '\n')
      while (end > b && text[end - 1] == ' ') --end;
    // A piece that ends in a group separator of its own needs no other.
    if (c.joined.empty() || !is(static_cast<unsigned char>(c.joined.back()), kSpace | kDash))
      c.joined.append(j.separator);
    c.at_joined[c.pieces] = c.joined.size();
    c.at_text[c.pieces] = b;
    c.length[c.pieces] = end - b;
    ++c.pieces;
    c.joined.append(text.substr(b, end - b));
    // The piece fills the rest of its line and the next break goes on.
    std::size_t a2 = 0, b2 = 0;
    if (c.pieces < kMaxPieces && nl2 < text.size() && text[nl2] == '\n' && break_at(text, nl2, j, a2, b2) &&
        a2 == end) {
      last_nl = nl2;
      b = b2;
      continue;
    }
    c.open_after = (end < text.size() && (word_like(byte(end)) || is(byte(end), j.piece))) ||
                   number_goes_on_after(text, end);
    c.last_shares_line = nl2 < text.size() && text[nl2] != '\n';
    return;
  }
}

// Whether `s` holds one of the fixed texts every key of the SECRET
// pattern contains (its prefixes, or the "_" of the payment keys).
bool has_key_prefix(std::string_view s) {
  for (std::size_t i = 0; i + 2 < s.size(); ++i) {
    const std::string_view r = s.substr(i);
    switch (s[i]) {
      case 'A': if (r.starts_with("AKIA") || r.starts_with("ASIA") || r.starts_with("AIza")) return true; break;
      case 'g': if (r.starts_with("gh")) return true; break;
      case 's': if (r.starts_with("sk-") || r.starts_with("sk_")) return true; break;
      case 'p': if (r.starts_with("proj-") || r.starts_with("pk_")) return true; break;
      case 'r': if (r.starts_with("rk_")) return true; break;
      case 'x': if (r.starts_with("xox")) return true; break;
      case 'S': if (r.starts_with("SG.")) return true; break;
      case 'e': if (r.starts_with("eyJ")) return true; break;
      default: break;
    }
  }
  return false;
}

// A test on the two pieces next to a break, without copying them, that
// most breaks of ordinary prose fail: a value that starts in the piece
// before the break shows its key prefix there, an address its "@" in one
// of the two, an IBAN or card a few digits. (A value that only starts on
// a later line is looked for from the break before it.)
bool may_start_chain(PiiKind kind, std::string_view text, std::size_t a, std::size_t b, const Joining& j) {
  std::size_t begin = a;
  // Every key prefix holds a "-", "_", "G.", "yJ" or "AK", "AS", "AI".
  bool key_mark = false;
  for (char next = 0; begin > 0 && a - begin < kMaxPieceBytes && is(static_cast<unsigned char>(text[begin - 1]), j.piece);
       --begin) {
    const char c = text[begin - 1];
    key_mark = key_mark || c == '-' || c == '_' || (c == 'G' && next == '.') || (c == 'y' && next == 'J') ||
               (c == 'A' && (next == 'K' || next == 'S' || next == 'I'));
    next = c;
  }
  const std::string_view before = text.substr(begin, a - begin);
  if (kind == PiiKind::Secret) return key_mark && has_key_prefix(before);
  std::size_t end = b;
  while (end < text.size() && end - b < kMaxPieceBytes && is(static_cast<unsigned char>(text[end]), j.piece)) ++end;
  const std::string_view after = text.substr(b, end - b);
  if (kind == PiiKind::Email) return before.find('@') != std::string_view::npos || after.find('@') != std::string_view::npos;
  return count_digits(before) + count_digits(after) >= 4;
}

// Cheap tests that most breaks of ordinary prose fail before any search.
bool worth_searching(PiiKind kind, const Chain& c) {
  switch (kind) {
    case PiiKind::Email: return c.joined.find('@') != std::string::npos;
    case PiiKind::Secret: return c.joined.size() >= kShortestKey && has_key_prefix(c.joined);
    // Every IBAN has at least its two check digits and a few more; every
    // card number thirteen digits.
    case PiiKind::Iban: return count_digits(c.joined) >= 4;
    case PiiKind::Card: return count_digits(c.joined) >= 13;
    default: return true;
  }
}

// Whether the category takes [start, end) of the chain as a value that
// crosses a break; for an IBAN whose check digits fail, a shorter prefix
// may be taken (end is then moved).
std::expected<bool, std::string> accept(PiiKind kind, const Chain& c, std::size_t start, std::size_t& end) {
  const std::string_view joined = c.joined;
  // A piece cut short (by the reach or by a character that may continue a
  // word) does not show where the value starts or ends.
  if ((start == 0 && c.open_before) || (end == joined.size() && c.open_after)) return false;
  const std::string_view value = joined.substr(start, end - start);
  switch (kind) {
    case PiiKind::Iban: {
      if (validate_iban(value)) return true;
      std::size_t first_join = 0;  // the prefix must still reach the piece after the first break it crosses
      for (std::size_t i = 1; i < c.pieces && first_join == 0; ++i)
        if (c.at_joined[i] > start) first_join = c.at_joined[i];
      auto prefix = valid_iban_prefix_end(joined, start, end, first_join);
      if (!prefix) return std::unexpected(std::move(prefix.error()));
      if (*prefix == 0) return false;
      end = *prefix;
      return true;
    }
    case PiiKind::Card: {
      // The pieces are all digits and separators: a number that runs on
      // beyond the match is a longer row of figures.
      if (count_digits(joined) != count_digits(value) || !validate_luhn(value)) return false;
      std::array<std::size_t, kMaxPieces> joins{};
      std::size_t n = 0;
      for (std::size_t i = 1; i < c.pieces; ++i)
        if (c.at_joined[i] > start && c.at_joined[i] <= end) joins[n++] = c.at_joined[i] - 1 - start;
      return common::card_layout(value, std::span<const std::size_t>(joins.data(), n));
    }
    default:
      return true;
  }
}

}  // namespace

bool joins_line_breaks(PiiKind kind) noexcept { return joining_of(kind) != nullptr; }


std::expected<std::size_t, std::string> valid_iban_prefix_end(std::string_view text, std::size_t start,
                                                              std::size_t end, std::size_t min_end) {
  const Regex& whole = force_iban_whole_regex();
  // Every character of a match is a word character except the single
  // spaces between groups, so a shorter match can only end before one of
  // those spaces.
  for (std::size_t e = end - 1; e > start && e > min_end; --e) {
    if (text[e] != ' ') continue;
    auto again = whole.search(text.substr(0, e), start);
    if (!again) return std::unexpected(std::move(again.error()));
    if (*again && validate_iban(text.substr(start, e - start))) return e;
  }
  return 0;
}

namespace {

// The line breaks worth a look, in order. An address that crosses a break
// has its "@" in the piece right before or right after it (may_start_chain),
// so for EMAIL only the breaks next to an "@" are visited: the first after
// it and the last before it, when they lie within a piece's reach; most
// text has few "@" and many line breaks. Every other kind visits them all.
class BreakWalk {
 public:
  BreakWalk(std::string_view text, PiiKind kind, const Joining& j) : text_(text), mail_(kind == PiiKind::Email), j_(j) {}

  std::size_t first() { return mail_ ? next_near_at(0) : text_.find('\n'); }
  std::size_t next(std::size_t nl) { return mail_ ? next_near_at(nl + 1) : text_.find('\n', nl + 1); }

 private:
  // The first break at or after `from` that lies next to an "@".
  std::size_t next_near_at(std::size_t from) {
    for (;;) {
      if (pending_ != std::string_view::npos && pending_ >= from) return std::exchange(pending_, std::string_view::npos);
      pending_ = std::string_view::npos;
      const std::size_t at = text_.find('@', std::max(from, scanned_));
      if (at == std::string_view::npos) return std::string_view::npos;
      scanned_ = at + 1;
      // The break before the "@": the piece after it starts a line.
      std::size_t p = at;
      while (p > 0 && at - p <= kMaxPieceBytes && is(static_cast<unsigned char>(text_[p - 1]), j_.piece)) --p;
      while (p > 0 && (text_[p - 1] == ' ' || text_[p - 1] == '\t')) --p;
      const std::size_t before = p > 0 && text_[p - 1] == '\n' ? p - 1 : std::string_view::npos;
      // The break after it: the piece before it ends a line.
      std::size_t q = at + 1;
      while (q < text_.size() && q - at <= kMaxPieceBytes && is(static_cast<unsigned char>(text_[q]), j_.piece)) ++q;
      while (q < text_.size() && (text_[q] == ' ' || text_[q] == '\t' || text_[q] == '\r')) ++q;
      const std::size_t after = q < text_.size() && text_[q] == '\n' ? q : std::string_view::npos;
      if (before != std::string_view::npos && before >= from) {
        pending_ = after;
        return before;
      }
      if (after != std::string_view::npos && after >= from) return after;
    }
  }

  std::string_view text_;
  bool mail_;
  const Joining& j_;
  std::size_t scanned_ = 0;  // "@" before this were looked at
  std::size_t pending_ = std::string_view::npos;
};

// The values of one chain, appended to `out` in text order.
std::expected<void, std::string> values_of_chain(std::string_view text, PiiKind kind, const Regex& pattern,
                                                 const Chain& c, std::vector<BrokenValue>& out) {
  std::string error;
  auto walked = pattern.for_each_match(c.joined, [&](const RegexMatch& m) {
    if (!error.empty() || !c.crosses(m.start(), m.end())) return;
    std::size_t end = m.end();
    auto taken = accept(kind, c, m.start(), end);
    if (!taken) {
      error = std::move(taken.error());
      return;
    }
    if (!*taken || !c.crosses(m.start(), end)) return;
    BrokenValue v{c.text_offset(m.start()), c.text_offset(end), c.joined.substr(m.start(), end - m.start()), false};
    // A line break stays after the replacement when the value's last line
    // goes on with more words, so they keep a line of their own;
    // punctuation right after the value stays with it.
    std::size_t after = v.end;
    while (after < text.size() && (text[after] == ' ' || text[after] == '\t' || text[after] == '\r')) ++after;
    v.keep_break = after > v.end && after < text.size() && text[after] != '\n';
    // A chain cut at its longest may begin with the last piece of the one
    // before; a value that piece already belongs to keeps it.
    if (!out.empty() && v.begin < out.back().end) return;
    out.push_back(std::move(v));
  });
  if (!walked) return std::unexpected(std::move(walked.error()));
  if (!error.empty()) return std::unexpected(std::move(error));
  return {};
}

}  // namespace

bool break_may_join(std::string_view text, std::size_t nl, PiiKind kind, bool open_start, bool open_end,
                    std::string& error) {
  const Joining* j = joining_of(kind);
  if (j == nullptr) return false;
  auto space_before = [&](std::size_t p) { return text[p - 1] == ' ' || text[p - 1] == '\t' || text[p - 1] == '\r'; };
  // Bytes an answer would need beyond an open edge of the window: unknown.
  auto near_start = [&](std::size_t p) { return open_start && p < 4; };
  auto near_end = [&](std::size_t p) { return open_end && p + 4 >= text.size(); };
  std::size_t x = nl;
  while (x > 0 && space_before(x)) --x;
  std::size_t y = nl + 1;
  while (y < text.size() && (text[y] == ' ' || text[y] == '\t')) ++y;
  if (near_start(x) || near_end(y)) return true;
  std::size_t a = 0, b = 0;
  if (!break_at(text, nl, *j, a, b)) return false;  // no chain takes this break

  // A chain from an earlier break reaches this one when the piece after
  // that break fills its whole line (see chain_from): its line then holds
  // only white space before at most kMaxPieceBytes piece characters.
  std::size_t run = a;
  while (run > 0 && a - run < kMaxPieceBytes && is(static_cast<unsigned char>(text[run - 1]), j->piece)) --run;
  std::size_t line = run;
  while (line > 0 && (text[line - 1] == ' ' || text[line - 1] == '\t')) --line;
  if (line == 0 && open_start) return true;
  if (line > 0 && text[line - 1] == '\n') {
    std::size_t start = line;
    while (start < a && (text[start] == ' ' || text[start] == '\t')) ++start;
    std::size_t end = start;
    while (end < text.size() && end - start < kMaxPieceBytes && is(static_cast<unsigned char>(text[end]), j->piece)) ++end;
    std::size_t next = end;
    while (next < text.size() && (text[next] == ' ' || text[next] == '\t' || text[next] == '\r')) ++next;
    if (next == nl) {
      while (end > start && text[end - 1] == ' ') --end;
      if (end == a) return true;
    }
  }

  // The chain that starts here must end at the line after it, so the
  // breaks after it start their own chains as they would in the text after
  // it alone, and must hold no value.
  if (near_start(a > kMaxPieceBytes ? a - kMaxPieceBytes : 0)) return true;
  std::size_t end = b;
  while (end < text.size() && end - b < kMaxPieceBytes && is(static_cast<unsigned char>(text[end]), j->piece)) ++end;
  std::size_t next = end;
  while (next < text.size() && (text[next] == ' ' || text[next] == '\t' || text[next] == '\r')) ++next;
  if (near_end(next + 1)) return true;
  if (!may_start_chain(kind, text, a, b, *j)) return false;
  Chain c;
  std::size_t last_nl = nl;
  chain_from(text, nl, a, b, *j, c, last_nl);
  if (last_nl != nl) return true;
  if (!worth_searching(kind, c)) return false;
  std::vector<BrokenValue> found;
  if (auto ok = values_of_chain(text, kind, force_regex(kind), c, found); !ok) {
    error = std::move(ok.error());
    return true;
  }
  return !found.empty();
}

std::expected<std::vector<BrokenValue>, std::string> find_broken_values(std::string_view text, PiiKind kind) {
  std::vector<BrokenValue> out;
  const Joining* j = joining_of(kind);
  if (j == nullptr) return out;
  const Regex& pattern = force_regex(kind);
  Chain c;
  std::vector<BrokenValue> longer;
  std::size_t next_free = 0;  // breaks before this one were taken by a chain
  BreakWalk walk(text, kind, *j);
  for (std::size_t nl = walk.first(); nl != std::string_view::npos; nl = walk.next(nl)) {
    std::size_t a = 0, b = 0;
    if (nl < next_free || !break_at(text, nl, *j, a, b) || !may_start_chain(kind, text, a, b, *j)) continue;
    std::size_t last_nl = nl;
    chain_from(text, nl, a, b, *j, c, last_nl);
    next_free = last_nl + 1;
    if (!worth_searching(kind, c)) continue;
    // A last piece that shares its line with other text is more likely the
    // start of that text (a label of the next row) than the value's end:
    // it is taken only where the lines before it give no value.
    if (!c.last_shares_line || c.pieces < 3) {
      if (auto found = values_of_chain(text, kind, pattern, c, out); !found) return std::unexpected(found.error());
      continue;
    }
    longer.clear();
    if (auto found = values_of_chain(text, kind, pattern, c, longer); !found) return std::unexpected(found.error());
    const std::size_t first = out.size();
    c.drop_last();
    if (auto found = values_of_chain(text, kind, pattern, c, out); !found) return std::unexpected(found.error());
    for (BrokenValue& v : longer) {
      bool overlaps = false;
      // The value before this chain's, too: chains may share a piece.
      for (std::size_t i = first > 0 ? first - 1 : 0; i < out.size() && !overlaps; ++i)
        overlaps = v.begin < out[i].end && out[i].begin < v.end;
      if (!overlaps) out.push_back(std::move(v));
    }
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
              [](const BrokenValue& x, const BrokenValue& y) { return x.begin < y.begin; });
  }
  return out;
}

}  // namespace pellorin
