#include "pii/region_filter.h"

#include <cstring>
#include <initializer_list>

#include "pii/byte_search.h"

namespace pellorin {
namespace {

using Seed = RegionFilter::Seed;

constexpr bool is_upper(unsigned char c) noexcept { return c >= 'A' && c <= 'Z'; }
constexpr bool is_digit(unsigned char c) noexcept { return c >= '0' && c <= '9'; }
constexpr bool is_ascii_space(unsigned char c) noexcept { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

unsigned char at(std::string_view text, std::size_t pos) noexcept { return static_cast<unsigned char>(text[pos]); }

// Member tables, built from character classes.
struct Members {
  std::array<bool, 256> t{};
  Members& chars(std::string_view cs) {
    for (const char c : cs) t[static_cast<unsigned char>(c)] = true;
    return *this;
  }
  Members& range(char lo, char hi) {
    for (int c = lo; c <= hi; ++c) t[static_cast<unsigned char>(c)] = true;
    return *this;
  }
  Members& digits() { return range('0', '9'); }
  Members& upper() { return range('A', 'Z'); }
  Members& letters() { return range('A', 'Z').range('a', 'z'); }
  Members& ascii_space() { return chars(" \t\n\v\f\r"); }
  Members& high() {
    for (int c = 0x80; c <= 0xFF; ++c) t[static_cast<std::size_t>(c)] = true;
    return *this;
  }
};

// --- seed checks: what must stand next to the seed in every match ---------

// [A-Z]{2} right before the first digit (IBAN, DEA).
bool two_upper_before(std::string_view text, std::size_t pos) noexcept {
  return pos >= 2 && is_upper(at(text, pos - 1)) && is_upper(at(text, pos - 2));
}

// [A-Z] right before the first digit (codice fiscale).
bool upper_before(std::string_view text, std::size_t pos) noexcept { return pos >= 1 && is_upper(at(text, pos - 1)); }

// ICD-10: [A-TV-Z] right before the first of two ASCII digits.
bool icd10_letter_before(std::string_view text, std::size_t pos) noexcept {
  if (pos == 0) return false;
  const unsigned char c = at(text, pos - 1);
  return is_upper(c) && c != 'U';
}

// NINO: two letters, an optional white-space character, then the digits.
// A non-ASCII byte before the digit may end a non-ASCII space: accepted.
bool nino_letters_before(std::string_view text, std::size_t pos) noexcept {
  if (pos == 0) return false;
  const unsigned char c = at(text, pos - 1);
  if (is_upper(c) || c >= 0x80) return true;
  return is_ascii_space(c) && pos >= 2 && is_upper(at(text, pos - 2));
}

// Every key form starts with a short fixed text that ends at its first
// "_", "-" or "." or is itself the seed (case matters: the pattern has no
// (?i)):
//   "_" after "gh" + [pousr], "github", or "sk"/"pk"/"rk";
//   "-" after "sk" (also "sk-ant-", "sk-proj-"), "proj" or "xox" + [baprs];
//   "." after "SG", or before "eyJ": a token's first "." follows its first
//       part, whose characters ([A-Za-z0-9_-]) hold no ".";
//   "A" of "AKIA", "ASIA" (access key ids) and "AIza" (cloud API keys),
//       the two forms without a separator.
// Those bytes are part of the match, so every match holds a seed this
// accepts. The seed search (find_key_marker) already wants the neighbour
// next to the separator or "A", a wider test than this one, so prose's
// "." and "-" rarely get here.
bool secret_marker(std::string_view text, std::size_t pos) noexcept {
  const char* p = text.data() + pos;
  const std::size_t after = text.size() - pos - 1;
  const char prev = pos >= 1 ? p[-1] : '\0';
  auto ends = [&](std::string_view s) { return pos >= s.size() && std::memcmp(p - s.size(), s.data(), s.size()) == 0; };
  switch (*p) {
    case '_':
      switch (prev) {
        case 'k': return pos >= 2 && (p[-2] == 's' || p[-2] == 'p' || p[-2] == 'r');
        case 'b': return ends("github");
        case 'p': case 'o': case 'u': case 's': case 'r': return pos >= 3 && p[-3] == 'g' && p[-2] == 'h';
        default: return false;
      }
    case '-':
      switch (prev) {
        case 'k': return pos >= 2 && p[-2] == 's';
        case 'j': return ends("proj");
        case 'b': case 'a': case 'p': case 'r': case 's': return pos >= 4 && p[-4] == 'x' && p[-3] == 'o' && p[-2] == 'x';
        default: return false;
      }
    case '.':
      return (prev == 'G' && pos >= 2 && p[-2] == 'S') || (after >= 3 && p[1] == 'e' && p[2] == 'y' && p[3] == 'J');
    case 'A':
      return after >= 3 && ((p[1] == 'K' && p[2] == 'I' && p[3] == 'A') || (p[1] == 'S' && p[2] == 'I' && p[3] == 'A') ||
                            (p[1] == 'I' && p[2] == 'z' && p[3] == 'a'));
    default: return false;
  }
}

// --- region shapes: what every match holds beyond its counts ------------

// Phone numbers. The shapes without a "+" or "(" have \b on both sides, so
// the digit groups of a match are whole runs of digits of its region, one
// after another. Their groups make one of:
//   a run of five digits or more: "020 79460958", "98765 43210",
//     "0612345678", "12 34567" (the second group run on with the third);
//   three runs whose middle has three digits or more: "12 345 67",
//     "03 123 4567", "06 1234 5678";
//   three runs of ten digits in all: "0612 34 5678" (the French pairs);
//   four runs or more: "06 12 34 56 78".
// A year range ("1998-2002"), a date or an SSN ("123-45-6789") makes none.
// A non-ASCII digit only lengthens a run; a non-ASCII space joins two
// groups into one run of five bytes or more, as none of these shapes has
// a one-digit group.
bool phone_shape(std::string_view region) noexcept {
  std::size_t runs = 0, run = 0;
  std::size_t a = 0, b = 0;  // the two runs before the current one
  for (std::size_t i = 0; i <= region.size(); ++i) {
    const auto c = i < region.size() ? static_cast<unsigned char>(region[i]) : '\0';
    if (is_digit(c) || c >= 0x80) {
      if (++run >= 5) return true;
      continue;
    }
    if (c == '+' || c == '(') return true;
    if (run == 0) continue;
    if (++runs >= 4) return true;
    if (runs == 3 && (b >= 3 || a + b + run >= 10)) return true;
    a = b;
    b = run;
    run = 0;
  }
  return false;
}

// National numbers written as \b\d{a}[-\s]?\d{b}[-\s]?\d{c}\b: with \b on
// both sides and one ASCII separator between groups, the groups of a match
// in an ASCII region are whole runs of digits, one after another, each run
// one group or several joined where the separator may be left out. A
// region with a non-ASCII byte (a digit or space of another script) is
// let through unchecked, as is one of very many runs.
struct DigitGroups {
  std::array<std::uint8_t, 3> sizes;
  std::size_t count;
  unsigned optional;  // bit k: the separator after group k may be left out
};

template <std::size_t N>
bool fits_digit_groups(std::string_view region, const std::array<DigitGroups, N>& shapes) noexcept {
  std::array<std::size_t, 32> runs{};
  std::size_t n = 0, run = 0;
  for (std::size_t i = 0; i <= region.size(); ++i) {
    const unsigned char c = i < region.size() ? static_cast<unsigned char>(region[i]) : 0;
    if (c >= 0x80) return true;
    if (is_digit(c)) {
      ++run;
      continue;
    }
    if (run == 0) continue;
    if (n == runs.size()) return true;
    runs[n++] = run;
    run = 0;
  }
  for (std::size_t first = 0; first < n; ++first) {
    for (const DigitGroups& g : shapes) {
      std::size_t r = first, k = 0;
      bool fits = true;
      while (fits && k < g.count) {
        if (r == n) {
          fits = false;
          break;
        }
        std::size_t need = g.sizes[k];
        while (need < runs[r] && k + 1 < g.count && (g.optional >> k & 1u) != 0) need += g.sizes[++k];
        fits = need == runs[r];
        ++r;
        ++k;
      }
      if (fits) return true;
    }
  }
  return false;
}

bool il_id_groups(std::string_view region) noexcept {  // 3-3-3 or 9
  static constexpr std::array<DigitGroups, 2> kShapes{{{{3, 3, 3}, 3, 0u}, {{9, 0, 0}, 1, 0u}}};
  return fits_digit_groups(region, kShapes);
}
bool nhs_groups(std::string_view region) noexcept {
  static constexpr std::array<DigitGroups, 1> kShapes{{{{3, 3, 4}, 3, 3u}}};
  return fits_digit_groups(region, kShapes);
}
bool ca_sin_groups(std::string_view region) noexcept {
  static constexpr std::array<DigitGroups, 1> kShapes{{{{3, 3, 3}, 3, 3u}}};
  return fits_digit_groups(region, kShapes);
}
bool jp_my_number_groups(std::string_view region) noexcept {
  static constexpr std::array<DigitGroups, 1> kShapes{{{{4, 4, 4}, 3, 3u}}};
  return fits_digit_groups(region, kShapes);
}
bool kr_rrn_groups(std::string_view region) noexcept {
  static constexpr std::array<DigitGroups, 1> kShapes{{{{6, 7, 0}, 2, 1u}}};
  return fits_digit_groups(region, kShapes);
}

// --- start tests: where in a region a match may begin ---------------------
//
// Each accepts every offset where its pattern could start a match and
// turns away most others by the bytes around it. A byte that starts a
// non-ASCII character (0xC0 and up) may be a digit, a letter or a space
// under \d, (?i) and \s: accepted wherever it stands, as is an ASCII run
// that a non-ASCII character ends, or one behind such a character (\b
// cannot be judged there). A UTF-8 continuation byte starts nothing.

constexpr bool is_word(unsigned char c) noexcept {
  return is_digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// What stands at `pos` for a pattern that starts with \b and an ASCII
// digit: kNo when no such match can start there, kUnknown when a non-ASCII
// character decides it, else the length of the run of ASCII digits there.
constexpr std::size_t kNo = 0;
constexpr std::size_t kUnknown = ~std::size_t{0};

std::size_t digit_run_at(std::string_view text, std::size_t pos) noexcept {
  const unsigned char c = at(text, pos);
  if (c >= 0xC0) return kUnknown;
  if (!is_digit(c)) return kNo;
  if (pos > 0) {
    const unsigned char before = at(text, pos - 1);
    if (before >= 0x80) return kUnknown;
    if (is_word(before)) return kNo;  // no \b between two word characters
  }
  std::size_t end = pos + 1;
  while (end < text.size() && is_digit(at(text, end))) ++end;
  if (end < text.size() && at(text, end) >= 0x80) return kUnknown;
  return end - pos;
}

// A start whose first run of digits is one of the lengths in `lengths`
// (bit n: a run of n digits). Runs longer than 31 digits match none of
// these patterns.
template <std::uint32_t kLengths>
bool run_of(std::string_view text, std::size_t pos) noexcept {
  const std::size_t run = digit_run_at(text, pos);
  if (run == kUnknown) return true;
  return run != kNo && run < 32 && ((kLengths >> run) & 1u) != 0;
}

constexpr std::uint32_t lengths(std::initializer_list<unsigned> ns) {
  std::uint32_t bits = 0;
  for (const unsigned n : ns) bits |= 1u << n;
  return bits;
}

// The first runs of each pattern: its first group, or its first groups
// written without their separators.
constexpr std::uint32_t kIpRuns = lengths({1, 2, 3});
constexpr std::uint32_t kIlRuns = lengths({3, 9});
constexpr std::uint32_t kNhsRuns = lengths({3, 6, 10});
constexpr std::uint32_t kCaSinRuns = lengths({3, 6, 9});
constexpr std::uint32_t kJpRuns = lengths({4, 8, 12});
constexpr std::uint32_t kKrRuns = lengths({6, 13});
constexpr std::uint32_t kNdcRuns = lengths({4, 5});
constexpr std::uint32_t kSsnRuns = lengths({3});
// PHONE's digit starts: two to four digits before a separator, four or
// five of a trunk-0 number, the pairs of a French number (two, four, ...
// ten), the five of an Indian mobile one or the eleven of a British number
// written as one run.
constexpr std::uint32_t kPhoneRuns = lengths({2, 3, 4, 5, 6, 8, 10, 11});

// \b\d with any run after it (CARD).
bool digit_at_word_start(std::string_view text, std::size_t pos) noexcept {
  return digit_run_at(text, pos) != kNo;
}

// \b[12] (FR_NIR).
bool one_or_two_at_word_start(std::string_view text, std::size_t pos) noexcept {
  const unsigned char c = at(text, pos);
  if (c >= 0x80) return false;  // [12] is ASCII
  return (c == '1' || c == '2') && digit_run_at(text, pos) != kNo;
}

// PHONE: "+" or "(" (four branches), else a digit after \b whose run is
// the first group (kPhoneRuns).
bool phone_start(std::string_view text, std::size_t pos) noexcept {
  const unsigned char c = at(text, pos);
  if (c == '+' || c == '(') return true;
  return run_of<kPhoneRuns>(text, pos);
}

// IPV6: a group of one to four hex digits and its ":" after \b, or "::"
// after a word character (\b::).
bool ipv6_start(std::string_view text, std::size_t pos) noexcept {
  auto hex = [](unsigned char c) { return is_digit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); };
  const unsigned char c = at(text, pos);
  if (c >= 0xC0) return true;
  if (c == ':') {
    if (pos + 1 >= text.size() || at(text, pos + 1) != ':') return false;
    return pos > 0 && (at(text, pos - 1) >= 0x80 || is_word(at(text, pos - 1)));
  }
  if (!hex(c)) return false;
  if (pos > 0) {
    const unsigned char before = at(text, pos - 1);
    if (before < 0x80 && is_word(before)) return false;
  }
  std::size_t end = pos + 1;
  while (end < text.size() && end - pos <= 4 && hex(at(text, end))) ++end;
  if (end - pos > 4) return false;
  return end < text.size() && (at(text, end) == ':' || at(text, end) >= 0x80);
}

// --- the table --------------------------------------------------------------

struct FilterTable {
  std::array<RegionFilter, kPiiKindCount> filters{};
  std::array<bool, kPiiKindCount> present{};

  void set(PiiKind kind, const RegionFilter& f) {
    filters[counter_index(kind)] = f;
    present[counter_index(kind)] = true;
  }
};

RegionFilter make(const Members& m, Seed seed, char seed_byte = 0) {
  RegionFilter f;
  f.member = m.t;
  f.seed = seed;
  f.seed_byte = seed_byte;
  return f;
}

// Digit-only identifiers: \d with optional separators.
RegionFilter digits_filter(const Members& m, std::size_t min_digits, std::size_t min_run) {
  RegionFilter f = make(m, Seed::DigitOrHigh);
  f.within_clusters = true;
  f.high_is_digit = true;
  f.min_digits = min_digits;
  f.min_digit_run = min_run;
  f.min_length = min_digits;
  return f;
}

FilterTable build_table() {
  FilterTable t;

  {  // Eleven key forms of [A-Za-z0-9_.-], the shortest "xoxb-" + 10 characters.
    RegionFilter f = make(Members().letters().digits().chars("_.-"), Seed::KeyMarker);
    f.verify = secret_marker;
    f.min_length = 15;
    t.set(PiiKind::Secret, f);
  }
  {  // local@domain.tld, all ASCII, at least "a@b.cd".
    RegionFilter f = make(Members().letters().digits().chars("._%+-@"), Seed::Byte, '@');
    f.min_length = 6;
    t.set(PiiKind::Email, f);
  }
  {  // [A-Z]{2}\d{2} then groups of [A-Z0-9] joined by single spaces.
    RegionFilter f = make(Members().upper().digits().chars(" ").high(), Seed::DigitOrHigh);
    f.verify = two_upper_before;
    f.high_is_digit = true;
    f.min_digits = 2;
    f.min_length = 10;
    f.seed_cluster_run = 2;
    f.seed_cluster_head = 1;
    t.set(PiiKind::Iban, f);
  }
  {  // Hex groups and colons (case-insensitive); at least two colons ("a::").
    RegionFilter f = make(Members().digits().range('a', 'f').range('A', 'F').chars(":").high(), Seed::Byte, ':');
    f.counted_byte = ':';
    f.min_counted = 2;
    f.min_length = 3;
    f.may_start = ipv6_start;
    t.set(PiiKind::Ipv6, f);
  }
  {  // Four dotted numbers.
    RegionFilter f = digits_filter(Members().digits().chars(".").high(), 4, 0);
    f.counted_byte = '.';
    f.min_counted = 3;
    f.min_length = 7;
    f.may_start = run_of<kIpRuns>;
    f.start_runs = kIpRuns;
    t.set(PiiKind::Ip, f);
  }
  const Members spaced = Members().digits().chars("-").ascii_space().high();  // \d, [-\s]
  {
    RegionFilter f = digits_filter(Members().digits().chars(" -").high(), 13, 0);
    f.may_start = digit_at_word_start;
    t.set(PiiKind::Card, f);
  }
  using StartTest = bool (*)(std::string_view, std::size_t) noexcept;
  auto grouped = [&](std::size_t min_digits, bool (*groups)(std::string_view) noexcept, StartTest starts,
                     std::uint32_t runs) {
    RegionFilter f = digits_filter(spaced, min_digits, 0);
    f.shape = groups;
    f.may_start = starts;
    f.start_runs = runs;
    return f;
  };
  // Exactly `digits` in a row.
  auto run = [&](std::size_t digits, StartTest starts, std::uint32_t runs) {
    RegionFilter f = digits_filter(Members().digits().high(), digits, digits);
    f.may_start = starts;
    f.start_runs = runs;
    return f;
  };
  t.set(PiiKind::IlNationalId, grouped(9, il_id_groups, run_of<kIlRuns>, kIlRuns));
  {
    RegionFilter f = make(Members().upper().digits().ascii_space().high(), Seed::DigitOrHigh);
    f.verify = nino_letters_before;
    f.high_is_digit = true;
    f.min_digits = 6;
    f.min_length = 9;
    f.seed_cluster_run = 2;
    // The letters are no cluster bytes, so the cluster starts with the
    // first digit or the \s between: an ASCII space puts the digit second;
    // a non-ASCII space's first byte is itself a seed (a byte >= 0x80 right
    // after a capital).
    f.seed_cluster_head = 2;
    t.set(PiiKind::UkNino, f);
  }
  t.set(PiiKind::NhsNumber, grouped(10, nhs_groups, run_of<kNhsRuns>, kNhsRuns));
  t.set(PiiKind::CaSin, grouped(9, ca_sin_groups, run_of<kCaSinRuns>, kCaSinRuns));
  t.set(PiiKind::JpMyNumber, grouped(12, jp_my_number_groups, run_of<kJpRuns>, kJpRuns));
  t.set(PiiKind::DeSteuerId, run(11, run_of<lengths({11})>, lengths({11})));
  {
    RegionFilter f = digits_filter(spaced, 15, 0);
    f.may_start = one_or_two_at_word_start;
    t.set(PiiKind::FrNir, f);
  }
  {  // [A-Z]{6}\d{2}[A-Z]\d{2}[A-Z]\d{3}[A-Z]
    RegionFilter f = make(Members().upper().digits().high(), Seed::DigitOrHigh);
    f.verify = upper_before;
    f.high_is_digit = true;
    f.min_digits = 7;
    f.min_length = 16;
    f.seed_cluster_run = 2;
    f.seed_cluster_head = 1;
    t.set(PiiKind::ItCodiceFiscale, f);
  }
  {  // \d{8}[A-Z] or [XYZ]\d{7}[A-Z]
    RegionFilter f = make(Members().upper().digits().high(), Seed::DigitOrHigh);
    f.high_is_digit = true;
    f.min_digits = 7;
    f.min_digit_run = 7;
    f.min_length = 9;
    f.seed_cluster_run = 7;
    t.set(PiiKind::EsDni, f);
  }
  t.set(PiiKind::AuTfn, run(8, run_of<lengths({8, 9})>, lengths({8, 9})));
  t.set(PiiKind::NlBsn, run(9, run_of<lengths({9})>, lengths({9})));
  t.set(PiiKind::KrRrn, grouped(13, kr_rrn_groups, run_of<kKrRuns>, kKrRuns));

  t.set(PiiKind::Npi, run(10, run_of<lengths({10})>, lengths({10})));
  {  // [A-Z]{2}\d{7}
    RegionFilter f = make(Members().upper().digits().high(), Seed::DigitOrHigh);
    f.verify = two_upper_before;
    f.high_is_digit = true;
    f.min_digits = 7;
    f.min_digit_run = 7;
    f.min_length = 9;
    f.seed_cluster_run = 7;
    f.seed_cluster_head = 1;
    t.set(PiiKind::Dea, f);
  }
  {  // \d{4,5}-\d{3,4}-\d{1,2}
    RegionFilter f = digits_filter(Members().digits().chars("-").high(), 8, 0);
    f.counted_byte = '-';
    f.min_counted = 2;
    f.min_length = 10;
    f.may_start = run_of<kNdcRuns>;
    f.start_runs = kNdcRuns;
    t.set(PiiKind::Ndc, f);
  }
  {  // [A-TV-Z][0-9][0-9](\.[0-9A-Z]{1,4})?, ASCII only
    RegionFilter f = make(Members().upper().digits().chars("."), Seed::Digit);
    f.verify = icd10_letter_before;
    f.min_digits = 2;
    f.min_length = 3;
    f.seed_cluster_run = 2;
    f.seed_cluster_head = 1;
    t.set(PiiKind::Icd10, f);
  }
  // Eleven phone shapes; the shortest holds seven digits ("12 345 67").
  {
    RegionFilter f = digits_filter(Members().digits().chars("+().-").ascii_space().high(), 7, 0);
    f.shape = phone_shape;
    f.may_start = phone_start;
    f.start_runs = kPhoneRuns;
    f.starts_at_opener = true;
    t.set(PiiKind::Phone, f);
  }
  {  // \d{3}-\d{2}-\d{4}
    RegionFilter f = digits_filter(Members().digits().chars("-").high(), 9, 0);
    f.counted_byte = '-';
    f.min_counted = 2;
    f.min_length = 11;
    f.may_start = run_of<kSsnRuns>;
    f.start_runs = kSsnRuns;
    t.set(PiiKind::Ssn, f);
  }
  return t;
}

const FilterTable& table() {
  static const FilterTable t = build_table();
  return t;
}

}  // namespace

const RegionFilter* region_filter(PiiKind kind) noexcept {
  const FilterTable& t = table();
  const std::size_t i = counter_index(kind);
  return t.present[i] ? &t.filters[i] : nullptr;
}

namespace region_detail {

std::size_t find_seed(std::string_view text, std::size_t from, const RegionFilter& f) noexcept {
  if (from >= text.size()) return text.size();
  switch (f.seed) {
    case Seed::Byte: {
      const void* hit = std::memchr(text.data() + from, f.seed_byte, text.size() - from);
      return hit == nullptr ? text.size() : static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
    }
    case Seed::Digit: return byte_search::find_digit(text, from, false);
    case Seed::DigitOrHigh: return byte_search::find_digit(text, from, true);
    case Seed::AnyOf: return byte_search::find_any(text, from, f.bytes);
    case Seed::KeyMarker: return byte_search::find_key_marker(text, from);
    case Seed::FoldedPair: return byte_search::find_folded_pair(text, from, f.bytes);
  }
  return text.size();
}

Span expand(std::string_view text, std::size_t pos, const RegionFilter& f) noexcept {
  if (!f.member[at(text, pos)]) return {pos, pos};
  std::size_t begin = pos;
  while (begin > 0 && f.member[at(text, begin - 1)]) --begin;
  std::size_t end = pos + 1;
  while (end < text.size() && f.member[at(text, end)]) ++end;
  return {begin, end};
}

bool admits(std::string_view text, Span region, const RegionFilter& f) noexcept {
  if (region.end - region.begin < f.min_length) return false;
  if (f.min_digits == 0 && f.min_digit_run == 0 && f.min_counted == 0 && f.shape == nullptr) return true;
  std::size_t digits = 0, run = 0, best_run = 0, counted = 0;
  for (std::size_t i = region.begin; i < region.end; ++i) {
    const unsigned char c = at(text, i);
    if (is_digit(c) || (f.high_is_digit && c >= 0x80)) {
      ++digits;
      if (++run > best_run) best_run = run;
    } else {
      run = 0;
    }
    if (f.min_counted != 0 && c == static_cast<unsigned char>(f.counted_byte)) ++counted;
  }
  if (digits < f.min_digits || best_run < f.min_digit_run || counted < f.min_counted) return false;
  return f.shape == nullptr || f.shape(text.substr(region.begin, region.end - region.begin));
}

std::size_t subject_end(std::string_view text, std::size_t region_end) noexcept {
  if (region_end >= text.size()) return text.size();
  std::size_t end = region_end + 1;
  while (end < text.size() && (at(text, end) & 0xC0) == 0x80) ++end;
  return end;
}

}  // namespace region_detail
}  // namespace pellorin
