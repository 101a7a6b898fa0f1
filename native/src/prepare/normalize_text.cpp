// Invisible and control characters hide text from a reader and split
// identifiers so patterns miss them ("123\u200B456"); NFKC folds
// compatibility forms (ligatures, full-width digits, no-break spaces) into
// the plain characters the detectors are written for.
#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>

#include "core/utf8.h"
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

// Whether any character of `text` is one normalize_text removes. Real
// documents rarely hold one, and checking is cheaper than copying.
bool has_removable(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto b = static_cast<unsigned char>(text[pos]);
    if (b >= 0x20 && b < 0x7F) {
      ++pos;
      continue;
    }
    if (is_removed(utf8::next(text, pos))) return true;
  }
  return false;
}

std::string remove_invisible(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  std::size_t copied_to = 0;  // copy untouched runs in one go
  while (pos < text.size()) {
    const auto b = static_cast<unsigned char>(text[pos]);
    if (b >= 0x20 && b < 0x7F) {
      ++pos;
      continue;
    }
    const std::size_t start = pos;
    const char32_t c = utf8::next(text, pos);
    if (is_removed(c)) {
      out.append(text.data() + copied_to, start - copied_to);
      copied_to = pos;
    }
  }
  out.append(text.data() + copied_to, text.size() - copied_to);
  return out;
}

}  // namespace

std::string normalize_text(std::string text) {
  std::string cleaned = has_removable(text) ? remove_invisible(text) : std::move(text);
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
  if (U_FAILURE(status) || nfkc == nullptr) return cleaned;  // ICU data missing: keep the text readable
  if (cleaned.size() <= static_cast<std::size_t>(INT32_MAX)) {
    const bool normalized =
        nfkc->isNormalizedUTF8(icu::StringPiece(cleaned.data(), static_cast<int32_t>(cleaned.size())), status);
    if (U_SUCCESS(status) && normalized) return cleaned;
    status = U_ZERO_ERROR;
  }
  std::string out;
  out.reserve(cleaned.size());
  icu::StringByteSink<std::string> sink(&out);
  // StringPiece holds an int32 length; normalise texts beyond 2 GiB in
  // pieces cut where no character can combine across the cut.
  std::size_t pos = 0;
  constexpr std::size_t kPiece = 1u << 30;
  while (pos < cleaned.size()) {
    std::size_t end = cleaned.size();
    if (end - pos > kPiece) {
      end = pos + kPiece;
      while (end > pos && !utf8::is_boundary(cleaned, end)) --end;
      // Step back to a normalisation boundary so composition is unaffected.
      while (end > pos) {
        std::size_t p = end;
        const char32_t c = utf8::next(cleaned, p);
        if (nfkc->hasBoundaryBefore(static_cast<UChar32>(c))) break;
        do --end;
        while (end > pos && !utf8::is_boundary(cleaned, end));
      }
      if (end == pos) end = pos + kPiece;  // no boundary at all: cut anyway
    }
    nfkc->normalizeUTF8(0, icu::StringPiece(cleaned.data() + pos, static_cast<int32_t>(end - pos)), sink, nullptr,
                        status);
    if (U_FAILURE(status)) return cleaned;
    pos = end;
  }
  return out;
}

}  // namespace pellorin
