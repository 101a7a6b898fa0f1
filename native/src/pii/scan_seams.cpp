#include "pii/scan_seams.h"

#include <span>

#include "pii/line_break_values.h"
#include "pii/pii_catalog.h"

namespace pellorin {
namespace {

enum class Crossing : std::uint8_t {
  Never,     // no match holds a line break and nothing joins lines
  Joined,    // values cut by line breaks are joined (SECRET, EMAIL, IBAN, CARD)
  Labelled,  // a label's white space may run over line breaks (MRN, DOCKET, FIN_ACCOUNT)
  Bounded,   // \s between digit groups: matches of bounded length
};

Crossing crossing_of(PiiKind kind) noexcept {
  switch (kind) {
    case PiiKind::Secret:
    case PiiKind::Email:
    case PiiKind::Iban:
    case PiiKind::Card: return Crossing::Joined;
    case PiiKind::Mrn:
    case PiiKind::Docket:
    case PiiKind::FinAccount: return Crossing::Labelled;
    case PiiKind::IlNationalId:
    case PiiKind::UkNino:
    case PiiKind::NhsNumber:
    case PiiKind::CaSin:
    case PiiKind::JpMyNumber:
    case PiiKind::FrNir:
    case PiiKind::KrRrn:
    case PiiKind::Phone: return Crossing::Bounded;
    default: return Crossing::Never;  // their patterns hold no \s (IBAN's and CARD's gaps are spaces and dashes)
  }
}

// The longest match, in bytes, of the patterns that may take a line break
// between digit groups: FR_NIR's sixteen characters and fourteen gaps,
// each digit up to four bytes and each gap a three-byte space, stay below
// it; PHONE's longest branch is shorter.
constexpr std::size_t kLongestCrossing = 112;
// Bytes beyond a match that its look-arounds read (\b, a dot or dash and a
// digit after it, three characters before its start).
constexpr std::size_t kLookAround = 16;

// The labelled patterns take a line break only in the white space (with
// ":", "#" and ".") between a label word and its value, so the character
// before the break is one of those or a letter of the label.
bool may_be_in_label(unsigned char before) noexcept {
  if (before >= 0x80) return true;  // a letter or a space beyond ASCII
  const bool letter = (before | 0x20) >= 'a' && (before | 0x20) <= 'z';
  const bool space = before == ' ' || (before >= 0x09 && before <= 0x0D);
  return letter || space || before == '.' || before == ':' || before == '#';
}

// True when some match of `pattern`, or of one of `branches` (the
// lengthened alternations), starts at or before the break and ends after it.
bool match_takes_break(const Regex& pattern, std::span<const Regex> branches, std::string_view window, std::size_t nl,
                       std::string& error) {
  const std::size_t first = nl > kLongestCrossing ? nl - kLongestCrossing : 0;
  auto takes = [&](const Regex& re, std::size_t start) {
    auto m = re.search(window, start);
    if (!m) {
      error = std::move(m.error());
      return true;
    }
    return *m && (*m)->start() == start && (*m)->end() > nl;
  };
  for (std::size_t start = first; start <= nl; ++start) {
    if ((static_cast<unsigned char>(window[start]) & 0xC0) == 0x80) continue;  // inside a character
    if (takes(pattern, start)) return true;
    for (const Regex& branch : branches)
      if (takes(branch, start)) return true;
  }
  return false;
}

}  // namespace

bool seam_may_join(PiiKind kind, std::string_view window, std::size_t nl, bool open_start, bool open_end,
                   std::string& error) {
  switch (crossing_of(kind)) {
    case Crossing::Never:
      return false;
    case Crossing::Joined:
      return break_may_join(window, nl, kind, open_start, open_end, error);
    case Crossing::Labelled:
      // At a block's start the break before stands at an edge judged safe
      // already: no label's white space runs over it into this one.
      if (nl == 0) return open_start;
      return may_be_in_label(static_cast<unsigned char>(window[nl - 1]));
    case Crossing::Bounded:
      if (open_start && nl < kLongestCrossing + kLookAround) return true;
      if (open_end && window.size() - nl < kLongestCrossing + kLookAround) return true;
      return match_takes_break(force_anchored_regex(kind), force_branch_regexes(kind), window, nl, error);
  }
  return true;
}

}  // namespace pellorin
