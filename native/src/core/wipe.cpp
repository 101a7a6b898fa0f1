#include "core/wipe.h"

#include <cstdlib>
#include <cstring>

namespace pellorin {

void wipe(void* data, std::size_t bytes) noexcept {
  if (data == nullptr || bytes == 0) return;
  // glibc's explicit_bzero is a store the compiler must keep.
  ::explicit_bzero(data, bytes);
}

void wipe_contents(std::string& text) noexcept { wipe(text.data(), text.capacity()); }

void wipe_and_release(std::string& text) noexcept {
  wipe_contents(text);
  std::string().swap(text);
}

void wipe_and_free(char* text) noexcept {
  if (text == nullptr) return;
  wipe(text, std::strlen(text));
  std::free(text);
}

}  // namespace pellorin
