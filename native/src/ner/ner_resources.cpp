/*
 * Gives views over the model and vocabulary bytes that the linker placed between each begin and
 * end symbol pair, and can hand the model's memory back to the kernel. The release step uses only
 * the model view and rounds its bounds inward to page boundaries, so nothing outside the model is
 * advised.
 */
#include "ner/ner_resources.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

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
  // The length is the pointer difference, so a build that embeds nothing gives an empty view of
  // length 0.
  return {begin, static_cast<std::size_t>(end - begin)};
}

void ner_release_builtin_model_pages() noexcept {
  const std::span<const std::byte> model = ner_builtin_model();
  const long page_size = sysconf(_SC_PAGESIZE);
  // An empty model, or a failed sysconf that returns -1, leaves memory untouched.
  if (model.empty() || page_size <= 0) return;
  const auto page = static_cast<std::uintptr_t>(page_size);
  // Only whole pages that hold nothing but model bytes.
  const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(model.data()) + page - 1) / page * page;
  // Start rounds up and end rounds down. With 4096-byte pages, a model at 0x1010 of 0x3000 bytes
  // gives first 0x2000 and last 0x4000, so 0x2000 bytes are advised and both partial pages stay
  // resident.
  const std::uintptr_t last = (reinterpret_cast<std::uintptr_t>(model.data()) + model.size()) / page * page;
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

}  // namespace pellorin
