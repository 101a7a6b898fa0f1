#include "core/in_place_rewrite.h"

#include <cstring>

namespace pellorin {

void InPlaceRewriter::keep(std::size_t n) {
  if (write_ != read_) std::memmove(text_.data() + write_, text_.data() + read_, n);
  write_ += n;
  read_ += n;
}

void InPlaceRewriter::replace(std::size_t n, std::string_view out) {
  read_ += n;
  if (write_ + out.size() > read_) make_room(write_ + out.size() - read_);
  if (!out.empty()) std::memcpy(text_.data() + write_, out.data(), out.size());
  write_ += out.size();
}

void InPlaceRewriter::make_room(std::size_t n) {
  const std::size_t unread = end_ - read_;
  const std::size_t shift = n + unread / 4 + 4096;
  text_.resize(end_ + shift);  // may move the buffer: offsets stay valid
  std::memmove(text_.data() + read_ + shift, text_.data() + read_, unread);
  read_ += shift;
  end_ += shift;
}

void InPlaceRewriter::finish() {
  keep(end_ - read_);
  text_.resize(write_);
}

}  // namespace pellorin
