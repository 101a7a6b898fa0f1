#include "pii/start_filter.h"

#include <array>
#include <cstring>

#include "pii/byte_search.h"

namespace pellorin {
namespace {

unsigned char at(std::string_view text, std::size_t pos) { return static_cast<unsigned char>(text[pos]); }
bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }
bool is_letter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

// The first three letters of every label; "\x80" stands for any non-ASCII
// byte (the long s, U+017F, folds to "s").
std::string_view label_triples(PiiKind kind) {
  switch (kind) {
    case PiiKind::Mrn: return "mrnmedchapat";
    case PiiKind::FinAccount: return "acc";
    case PiiKind::Docket: return "cascaudocca\x80";
    default: return {};
  }
}

// A value hyphen: a digit before it, a letter after it (non-ASCII bytes
// stand for \d's other digits and (?i)'s other letters).
bool value_hyphen(std::string_view text, std::size_t h) {
  if (h == 0 || h + 1 >= text.size()) return false;
  const unsigned char before = at(text, h - 1), after = at(text, h + 1);
  return (is_digit(before) || before >= 0x80) && (is_letter(after) || after >= 0x80);
}

// Start of the character that ends right before `pos`.
std::size_t char_before(std::string_view text, std::size_t pos) {
  std::size_t p = pos - 1;
  while (p > 0 && (at(text, p) & 0xC0) == 0x80) --p;
  return p;
}

}  // namespace

bool has_start_filter(PiiKind kind) noexcept { return !label_triples(kind).empty(); }

std::size_t StartFinder::next_label(std::string_view text, std::size_t from) noexcept {
  if (label_valid_ && label_ >= from) return label_;
  const std::size_t pos = byte_search::find_folded_triple(text, from, label_triples(kind_));
  label_ = pos;
  label_valid_ = true;
  return pos;
}

std::size_t StartFinder::next_value(std::string_view text, std::size_t from) noexcept {
  // Candidates of a hyphen h: the starts of the 5th to the 2nd character
  // before it, ascending. Hyphens are taken in order; a hyphen whose
  // candidates all lie before `from` is passed over.
  if (hyphen_valid_ && hyphen_ >= text.size()) return text.size();
  std::size_t h = hyphen_valid_ ? hyphen_ : from;
  bool fresh = !hyphen_valid_;
  while (true) {
    if (fresh) {
      // A candidate at or after `from` needs its hyphen after `from`.
      if (h < from) h = from;
      const void* hit = h < text.size() ? std::memchr(text.data() + h, '-', text.size() - h) : nullptr;
      if (hit == nullptr) {
        hyphen_ = text.size();
        hyphen_valid_ = true;
        return text.size();
      }
      h = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
      if (!value_hyphen(text, h)) {
        ++h;
        continue;
      }
    }
    hyphen_ = h;
    hyphen_valid_ = true;
    std::array<std::size_t, 5> back{};  // back[k]: start of the k-th character before h
    std::size_t p = h;
    std::size_t k = 0;
    while (k < 5 && p > 0) {
      p = char_before(text, p);
      back[++k - 1] = p;
    }
    for (std::size_t d = k; d >= 2; --d)
      if (back[d - 1] >= from) return back[d - 1];
    ++h;
    fresh = true;
  }
}

std::size_t StartFinder::next(std::string_view text, std::size_t from) noexcept {
  const std::size_t label = next_label(text, from);
  if (kind_ != PiiKind::Docket) return label;
  const std::size_t value = next_value(text, from);
  return label < value ? label : value;
}

}  // namespace pellorin
