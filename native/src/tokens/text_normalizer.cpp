/*
 * Normalizes text by the configured kind and, when asked, records for every output byte the input
 * byte range behind it. NFKC goes through ICU's UTF-8 normaliser and reads the alignment from its
 * fine-grained edit list. BERT walks the code points itself, dropping, replacing or padding them
 * and recording ranges as it appends. Both give an identity result with no source table when the
 * output equals the input, and NFKC also does so when ICU fails.
 */
#include "tokens/text_normalizer.h"

#include <unicode/bytestream.h>
#include <unicode/edits.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>

#include "core/utf8.h"

namespace pellorin {
namespace {

NormalizedText unchanged(std::string_view input) {
  NormalizedText out;
  out.text.assign(input);
  out.identity = true;
  return out;
}

// Control characters of the BERT normaliser: every "other" category (Cc, Cf,
// Cn, Co, Cs) except the tab and line breaks, which count as white space.
bool is_bert_control(char32_t c) {
  if (c == '\t' || c == '\n' || c == '\r') return false;
  switch (u_charType(static_cast<UChar32>(c))) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_UNASSIGNED:
    case U_PRIVATE_USE_CHAR:
    case U_SURROGATE:
      return true;
    default:
      return false;
  }
}

// The CJK ideograph blocks that BERT separates with spaces.
bool is_cjk_ideograph(char32_t c) {
  return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x20000 && c <= 0x2A6DF) ||
         (c >= 0x2A700 && c <= 0x2B73F) || (c >= 0x2B740 && c <= 0x2B81F) || (c >= 0x2B920 && c <= 0x2CEAF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x2F800 && c <= 0x2FA1F);
}

}  // namespace

NormalizedText TextNormalizer::normalize(std::string_view input, bool align) const {
  switch (kind_) {
    case Kind::Nfkc:
      return nfkc(input, align);
    case Kind::Bert:
      return bert(input, align);
    case Kind::None:
      break;
  }
  return unchanged(input);
}

NormalizedText TextNormalizer::nfkc(std::string_view input, bool align) const {
  UErrorCode ec = U_ZERO_ERROR;
  const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(ec);
  // Without the ICU instance, the text passes through as if it were already normal.
  if (U_FAILURE(ec) || nfkc == nullptr) return unchanged(input);
  const icu::StringPiece piece(input.data(), static_cast<std::int32_t>(input.size()));
  // Input that is already normal returns early, so the common case copies once and builds no
  // alignment.
  if (nfkc->isNormalizedUTF8(piece, ec) && U_SUCCESS(ec)) return unchanged(input);
  ec = U_ZERO_ERROR;

  NormalizedText out;
  icu::StringByteSink<std::string> sink(&out.text, static_cast<std::int32_t>(input.size()));
  icu::Edits edits;
  // Edits are collected only when alignment is wanted; without it, the output text is the whole
  // result.
  nfkc->normalizeUTF8(0, piece, sink, align ? &edits : nullptr, ec);
  if (U_FAILURE(ec)) return unchanged(input);
  if (!align) return out;

  out.source.reserve(out.text.size());
  auto it = edits.getFineIterator();
  while (it.next(ec)) {
    const auto src = static_cast<std::uint32_t>(it.sourceIndex());
    if (!it.hasChange()) {
      // An unchanged span maps byte for byte: a span at source 5 of length 3 gives [5,6), [6,7)
      // and [7,8).
      for (std::int32_t k = 0; k < it.newLength(); ++k) out.source.emplace_back(src + k, src + k + 1);
    } else {
      // A changed span maps every output byte to the whole source span. For example, U+FB01 at
      // input bytes 10..13 becomes "fi", and both bytes map to [10,13).
      const auto src_end = static_cast<std::uint32_t>(src + it.oldLength());
      for (std::int32_t k = 0; k < it.newLength(); ++k) out.source.emplace_back(src, src_end);
    }
  }
  if (U_FAILURE(ec) || out.source.size() != out.text.size()) {
    // Should ICU ever report edits that do not cover the output, map every
    // byte to the whole input rather than hand out wrong offsets.
    out.source.assign(out.text.size(), {0u, static_cast<std::uint32_t>(input.size())});
  }
  return out;
}

NormalizedText TextNormalizer::bert(std::string_view input, bool align) const {
  NormalizedText out;
  out.text.reserve(input.size() + input.size() / 8);
  if (align) out.source.reserve(input.size());
  auto push = [&](std::string_view bytes, std::uint32_t from, std::uint32_t to) {
    out.text.append(bytes);
    if (align)
      for (std::size_t k = 0; k < bytes.size(); ++k) out.source.emplace_back(from, to);
  };
  std::size_t pos = 0;
  while (pos < input.size()) {
    const std::size_t start = pos;
    const char32_t c = utf8::next(input, pos);
    const auto from = static_cast<std::uint32_t>(start), to = static_cast<std::uint32_t>(pos);
    const std::string_view bytes = input.substr(start, pos - start);
    if (clean_text_) {
      // Dropped characters append neither text nor source entries. With clean text off, white
      // space falls through and is copied as it is.
      if (c == 0 || c == 0xFFFD || is_bert_control(c)) continue;
      if (utf8::is_white_space(c)) {
        push(" ", from, to);
        continue;
      }
    }
    // The two padding spaces and the ideograph's bytes all map to the ideograph's input range.
    if (chinese_chars_ && is_cjk_ideograph(c)) {
      push(" ", from, to);
      push(bytes, from, to);
      push(" ", from, to);
      continue;
    }
    if (align) {
      for (std::uint32_t k = from; k < to; ++k) out.source.emplace_back(k, k + 1);
      out.text.append(bytes);
    } else {
      out.text.append(bytes);
    }
  }
  // Output equal to the input makes the byte-for-byte identity valid, so the table is dropped and
  // source_range passes offsets through.
  if (out.text == input) {
    out.source.clear();
    out.identity = true;
  }
  return out;
}

}  // namespace pellorin
