// StartFilter: for the labelled categories, the only places where a match
// can begin, so the pattern is tried there, anchored, and nowhere else.
//
//   if (auto starts = start_filter(PiiKind::Mrn))
//     for_each_anchored_match(text, force_anchored_regex(PiiKind::Mrn), *starts, on_match);
//
// A labelled pattern begins with its label ("MRN", "Account", "Case"), so
// every match starts where the label's first three letters stand (none of
// them has a non-ASCII case partner under (?i), except the "s" of "case",
// which the check allows for). A docket number may also stand without its
// label; then it starts two to five characters before the first hyphen of
// its value, which follows a digit and precedes a letter ("1:21-cv",
// "21-cr"). Trying the anchored pattern at each such position in order,
// from the end of the previous match on, finds exactly the matches of a
// search over the whole text: the first position where the pattern matches
// is the leftmost match, and anchored it matches exactly as it would there
// unanchored.
//
// Thread safety: a StartFinder belongs to one scan; the filters are
// constants.
#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include "core/regex.h"
#include "pii/pii_kind.h"

namespace pellorin {

class StartFinder {
 public:
  explicit StartFinder(PiiKind kind) : kind_(kind) {}
  // The next possible start at or after `from` (a character boundary), or
  // text.size(). Calls must not go backwards.
  [[nodiscard]] std::size_t next(std::string_view text, std::size_t from) noexcept;

 private:
  std::size_t next_label(std::string_view text, std::size_t from) noexcept;
  std::size_t next_value(std::string_view text, std::size_t from) noexcept;

  PiiKind kind_;
  std::size_t label_ = 0;  // last label found (valid when >= the asked position)
  bool label_valid_ = false;
  std::size_t hyphen_ = 0;  // last verified value hyphen and the scan position after it
  bool hyphen_valid_ = false;
};

// True for the categories that have a start filter (MRN, DOCKET, FIN_ACCOUNT).
[[nodiscard]] bool has_start_filter(PiiKind kind) noexcept;

// Calls on_match(const RegexMatch&) for every match, left to right without
// overlap, trying `anchored` (the pattern behind \G) only where `kind`'s
// matches can start. Error: the regex engine's message.
template <typename OnMatch>
[[nodiscard]] std::expected<void, std::string> for_each_anchored_match(std::string_view text, const Regex& anchored,
                                                                       PiiKind kind, OnMatch&& on_match) {
  StartFinder starts(kind);
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t at = starts.next(text, from);
    if (at >= text.size()) break;
    auto found = anchored.search(text, at);
    if (!found) return std::unexpected(std::move(found.error()));
    if (*found && (*found)->start() == at && (*found)->end() > at) {
      on_match(**found);
      from = (*found)->end();
    } else {
      from = at + 1;  // every start is an ASCII byte or a character's first byte
      while (from < text.size() && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80) ++from;
    }
  }
  return {};
}

}  // namespace pellorin
