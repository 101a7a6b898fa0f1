#include "shared/text/secure_wipe.h"

#include <cstring>
#include <string.h>

namespace pellorin {

void wipe(QByteArray& bytes) noexcept {
  // isDetached() is false for shared data and for raw or static data this
  // array does not own; neither may be written.
  if (!bytes.isEmpty() && bytes.isDetached()) explicit_bzero(bytes.data(), static_cast<std::size_t>(bytes.size()));
  bytes.clear();
}

void wipe(QString& text) noexcept {
  if (!text.isEmpty() && text.isDetached()) {
    explicit_bzero(text.data(), static_cast<std::size_t>(text.size()) * sizeof(QChar));
  }
  text.clear();
}

void wipeCString(char* text) noexcept {
  if (text != nullptr) explicit_bzero(text, std::strlen(text));
}

}  // namespace pellorin
