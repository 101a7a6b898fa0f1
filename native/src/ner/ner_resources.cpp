#include "ner/ner_resources.h"

// Defined by the embedded-resource object linked into the program (see
// ner_resource_embed.c.in); begin == end when nothing is embedded.
extern "C" {
__attribute__((visibility("hidden"))) extern const unsigned char pellorin_ner_model_begin[];
__attribute__((visibility("hidden"))) extern const unsigned char pellorin_ner_model_end[];
__attribute__((visibility("hidden"))) extern const unsigned char pellorin_ner_vocabulary_begin[];
__attribute__((visibility("hidden"))) extern const unsigned char pellorin_ner_vocabulary_end[];
}

namespace pellorin {

std::span<const std::byte> ner_builtin_model() noexcept {
  const auto* begin = reinterpret_cast<const std::byte*>(pellorin_ner_model_begin);
  const auto* end = reinterpret_cast<const std::byte*>(pellorin_ner_model_end);
  return {begin, end};
}

std::string_view ner_builtin_vocabulary() noexcept {
  const auto* begin = reinterpret_cast<const char*>(pellorin_ner_vocabulary_begin);
  const auto* end = reinterpret_cast<const char*>(pellorin_ner_vocabulary_end);
  return {begin, static_cast<std::size_t>(end - begin)};
}

}  // namespace pellorin
