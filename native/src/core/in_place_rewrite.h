// InPlaceRewriter: rewrites a large text piece by piece inside its own
// buffer, so a stage that changes a text of hundreds of megabytes needs no
// second buffer of that size.
//
//   InPlaceRewriter rw(text);
//   while (!rw.rest().empty()) {
//     const std::size_t n = piece_length(rw.rest());
//     std::string out = transform(rw.rest().substr(0, n));  // a copy, never a view
//     rw.replace(n, out);                                    // or rw.keep(n)
//   }
//   rw.finish();                                             // text is the output
//
// The buffer holds the output written so far, a gap, then the input not
// read yet. Output that shrinks or keeps the length only ever lands on
// bytes already read. When output would reach unread input, the unread
// rest moves towards the end of a grown buffer, leaving a gap of a quarter
// of what is left (at most 1 MiB), so a text that grows in places moves its
// rest a few times, not once per piece. Give the text spare capacity
// (reserve) where growth is likely: growing past it moves the whole buffer.
//
// Why not a fresh buffer per stage: the first write to every page of a new
// buffer is a page fault, and for large texts those faults, not the
// transform, were most of a stage's time.
//
// Lifetime: views from rest() are invalidated by replace(), keep() and
// finish(); the text must not be touched otherwise until finish().
// Thread safety: one rewriter, one thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pellorin {

class InPlaceRewriter {
 public:
  explicit InPlaceRewriter(std::string& text) noexcept : text_(text), end_(text.size()) {}
  InPlaceRewriter(const InPlaceRewriter&) = delete;
  InPlaceRewriter& operator=(const InPlaceRewriter&) = delete;

  // The input not read yet.
  [[nodiscard]] std::string_view rest() const noexcept {
    return std::string_view(text_.data() + read_, end_ - read_);
  }

  // The next `n` bytes of input go to the output unchanged.
  void keep(std::size_t n);

  // The next `n` bytes of input are dropped and `out` written in their
  // place. `out` must not point into the text.
  void replace(std::size_t n, std::string_view out);

  // Output bytes written so far.
  [[nodiscard]] std::size_t written() const noexcept { return write_; }

  // The text becomes the output; any unread input is kept after it.
  void finish();

 private:
  // Makes room for `n` more output bytes before the unread input.
  void make_room(std::size_t n);

  std::string& text_;
  std::size_t write_ = 0;  // output is [0, write_)
  std::size_t read_ = 0;   // unread input is [read_, end_)
  std::size_t end_;
};

}  // namespace pellorin
