#include "core/in_place_rewrite.h"

#include <algorithm>
#include <cstring>

#include "core/wipe.h"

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
  // A gap of a quarter of the rest, but at most 1 MiB: texts mostly grow a
  // little in a few places, and the gap is memory the text did not need.
  const std::size_t shift = n + std::min<std::size_t>(unread / 4, 1u << 20) + 4096;
  // The new bytes are all written (moved rest, then output) before they
  // are read: no need to clear them first. Offsets stay valid if the buffer
  // moves.
  if (end_ + shift > text_.capacity()) {
    // Outgrown: the new buffer is made here rather than by the string, so
    // that the old one, the document's text, is wiped before it goes.
    std::string grown;
    grown.reserve(std::max(end_ + shift, text_.capacity() + text_.capacity() / 2));
    grown.assign(text_.data(), end_);
    wipe_and_release(text_);
    text_ = std::move(grown);
  }
  text_.resize_and_overwrite(end_ + shift, [](char*, std::size_t size) { return size; });
  std::memmove(text_.data() + read_ + shift, text_.data() + read_, unread);
  read_ += shift;
  end_ += shift;
}

void InPlaceRewriter::finish() {
  keep(end_ - read_);
  text_.resize(write_);
}

}  // namespace pellorin
