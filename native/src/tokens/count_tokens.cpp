#include "tokens/count_tokens.h"

#include <limits>

#include "core/utf8.h"

namespace pellorin {

std::uint32_t estimate_tokens(std::string_view text) noexcept {
  const std::size_t n = utf8::count_chars(text);
  if (n == 0) return 0;
  const std::size_t t = (n - 1) / 4 + 1;
  return t > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                       : static_cast<std::uint32_t>(t);
}

Expected<std::uint32_t> count_tokens(std::string_view text, std::uint8_t code) {
  switch (code) {
    case 0:
    case 1:
    case 2:
      return engine_error(EngineErrorKind::TokenizerVocabMissing, "vocabulary not built into this engine");
    default:
      return estimate_tokens(text);
  }
}

}  // namespace pellorin
