// Invisible and control characters hide text from a reader and split
// identifiers so patterns miss them ("123\u200B456"); NFKC folds
// compatibility forms (ligatures, full-width digits, no-break spaces) into
// the plain characters the detectors are written for.
#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>

#include <cstdint>
#include <cstring>

#include "core/byte_vectors.h"
#include "core/in_place_rewrite.h"
#include "core/utf8.h"
#include "core/wipe.h"
#include "prepare/text_preparation.h"

namespace pellorin {
namespace {

constexpr bool is_removed(char32_t c) {
  if (c < 0x20) return c != 0x09 && c != 0x0A && c != 0x0D;
  if (c >= 0x7F && c <= 0x9F) return true;
  switch (c) {
    case 0x00AD:
    case 0x180E:
    case 0x200B:
    case 0x200C:
    case 0x200D:
    case 0x2060:
    case 0xFEFF:
      return true;
    default:
      return false;
  }
}

// Bytes nothing in this file has to look at: printable ASCII, tab, line
// feed and carriage return.
constexpr bool is_plain(unsigned char b) { return (b >= 0x20 && b < 0x7F) || b == 0x09 || b == 0x0A || b == 0x0D; }

// Length of the plain bytes at the start of `s`. Bytes from 0x80 up are
// negative as signed chars, so "below 0x20" catches them with the controls.
std::size_t plain_prefix(std::string_view s) {
  std::size_t i = 0;
  for (; i + bytes::kWidth <= s.size(); i += bytes::kWidth) {
    const bytes::Vector v = bytes::load(s.data() + i);
    if (bytes::any(((v < 0x20) & (v != 0x09) & (v != 0x0A) & (v != 0x0D)) | (v == 0x7F))) break;
  }
  while (i < s.size() && is_plain(static_cast<unsigned char>(s[i]))) ++i;
  return i;
}

// Removes them in place: the text only shrinks, and real documents rarely
// hold one, so usually nothing moves at all.
void remove_invisible(std::string& text) {
  const std::string_view view(text);
  std::size_t pos = 0;
  std::size_t copied_to = 0;  // bytes before this are settled
  std::size_t write = 0;      // where the bytes from copied_to go
  while (true) {
    pos += plain_prefix(view.substr(pos));
    if (pos >= view.size()) break;
    const std::size_t start = pos;
    const char32_t c = utf8::next(view, pos);
    if (is_removed(c)) {
      if (write != copied_to) std::memmove(text.data() + write, text.data() + copied_to, start - copied_to);
      write += start - copied_to;
      copied_to = pos;
    }
  }
  if (write == copied_to) return;
  std::memmove(text.data() + write, text.data() + copied_to, text.size() - copied_to);
  text.resize(write + text.size() - copied_to);
}

// The text is normalised in pieces cut only before a character that
// nothing before it can combine with, so normalising piece by piece gives
// exactly what normalising the whole text gives. Long non-ASCII stretches
// are cut into pieces of about this size, to stay in the cache.
constexpr std::size_t kPiece = 64 * 1024;

std::size_t piece_length(std::string_view rest, const icu::Normalizer2& nfkc) {
  if (rest.size() <= kPiece) return rest.size();
  std::size_t cut = kPiece;
  while (cut > 0 && !utf8::is_boundary(rest, cut)) --cut;
  while (cut > 0) {
    std::size_t p = cut;
    if (nfkc.hasBoundaryBefore(static_cast<UChar32>(utf8::next(rest, p)))) return cut;
    do --cut;
    while (cut > 0 && !utf8::is_boundary(rest, cut));
  }
  // 64 KiB without a boundary (combining marks only): no cut there keeps
  // the result exact, so take the whole rest.
  return rest.size();
}

// Bytes at the start of `s` below 0x80.
std::size_t ascii_prefix(std::string_view s) {
  std::size_t i = 0;
  for (; i + bytes::kWidth <= s.size(); i += bytes::kWidth)
    if (bytes::any(bytes::load(s.data() + i) < 0)) break;
  while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) ++i;
  return i;
}

// Length of the next stretch of `rest` to hand to ICU, which starts at a
// normalisation boundary: every ASCII character is its own NFKC form and
// nothing before it combines with it, so a stretch of ASCII needs no look,
// except its last character, which a following combining mark may join.
// The mixed stretch after it ends before the next ASCII character.
struct Stretch {
  std::size_t length;
  bool plain_ascii;
};

Stretch next_stretch(std::string_view rest, const icu::Normalizer2& nfkc) {
  const std::size_t ascii = ascii_prefix(rest);
  if (ascii == rest.size()) return {ascii, true};
  if (ascii > 1) return {ascii - 1, true};
  std::size_t end = 1;
  while (end < rest.size() && static_cast<unsigned char>(rest[end]) >= 0x80) ++end;
  if (end > kPiece) return {piece_length(rest, nfkc), false};
  return {end, false};
}

}  // namespace

std::string normalize_text(std::string text) {
  remove_invisible(text);
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
  if (U_FAILURE(status) || nfkc == nullptr) return text;  // ICU data missing: keep the text readable
  // Most pieces are normalised already and stay where they are; the others
  // are normalised into a scratch string and written back in place.
  InPlaceRewriter rewriter(text);
  std::string scratch;
  while (!rewriter.rest().empty()) {
    const std::string_view rest = rewriter.rest();
    const Stretch stretch = next_stretch(rest, *nfkc);
    const std::size_t n = stretch.length;
    if (stretch.plain_ascii) {
      rewriter.keep(n);
      continue;
    }
    const std::string_view piece = rest.substr(0, n);
    // StringPiece holds an int32 length: a piece longer than that (a run
    // of 2 GiB without a boundary) is left as it is.
    if (n > static_cast<std::size_t>(INT32_MAX)) {
      rewriter.keep(n);
      continue;
    }
    const icu::StringPiece source(piece.data(), static_cast<int32_t>(n));
    status = U_ZERO_ERROR;
    if (nfkc->isNormalizedUTF8(source, status) && U_SUCCESS(status)) {
      rewriter.keep(n);
      continue;
    }
    scratch.clear();
    icu::StringByteSink<std::string> sink(&scratch);
    status = U_ZERO_ERROR;
    nfkc->normalizeUTF8(0, source, sink, nullptr, status);
    if (U_FAILURE(status)) {
      rewriter.keep(n);  // out of memory in ICU: keep the text readable
      continue;
    }
    rewriter.replace(n, scratch);
  }
  rewriter.finish();
  wipe_and_release(scratch);  // the last pieces it normalised
  return text;
}

}  // namespace pellorin
