#include "pii/validators.h"

#include <array>
#include <cstddef>

#include "core/utf8.h"

namespace pellorin {

bool validate_iban(std::string_view text) noexcept {
  // Compact form: every Unicode white-space character removed.
  std::array<char, 34> compact{};
  std::size_t len = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t at = pos;
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;  // ASCII, the usual case: no decoding
      if (utf8::is_white_space(static_cast<unsigned char>(text[at]))) continue;
    } else if (utf8::is_white_space(utf8::next(text, pos))) {
      continue;
    }
    for (std::size_t k = at; k < pos; ++k) {
      if (len == compact.size()) return false;  // longer than 34 bytes
      compact[len++] = text[k];
    }
  }
  return common::iban_compact_passes(std::string_view(compact.data(), len));
}

bool validate_always(std::string_view) noexcept { return true; }

}  // namespace pellorin
