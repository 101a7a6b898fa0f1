// SpanCopy: assembles a new text from slices of an old one, joined by
// "\n\n", with one copy of each byte, several threads sharing the copy
// when the text is large.
//
//   SpanCopy copy(text);
//   copy.add(begin, end, /*separated=*/false);   // slices in output order
//   copy.add(begin2, end2, true);                // "\n\n" goes before this one
//   std::string out = copy.build(spare);         // capacity: size + spare
//
// Why threads: the first write to each page of a new buffer is a page
// fault, and on virtual machines those faults, not the copying, are most of
// the time of a large copy; threads take their faults at the same time.
// The threads live only inside build() and are joined before it returns;
// where none can be started, the calling thread copies their parts.
//
// Slices that follow each other in `text` with exactly "\n\n" between them
// are merged as they are added, so a text that keeps most of its bytes
// costs a few large copies, not one per block.
//
// Lifetime: `text` must outlive the SpanCopy. Thread safety: one SpanCopy,
// one thread (build() starts and joins its own).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pellorin {

class SpanCopy {
 public:
  explicit SpanCopy(std::string_view text) noexcept : text_(text) {}

  // Appends text[begin, end) to the output, after "\n\n" when `separated`.
  void add(std::size_t begin, std::size_t end, bool separated);

  // Output bytes so far.
  [[nodiscard]] std::size_t size() const noexcept { return size_; }

  // The output, in a buffer with room for `spare` more bytes, copied in up
  // to `parts` pieces at once (0: as many as suit the size and machine).
  [[nodiscard]] std::string build(std::size_t spare, std::size_t parts = 0) const;

 private:
  struct Span {
    std::size_t from;  // offset in text_
    std::size_t size;  // bytes from there
    std::size_t to;    // offset in the output, after the separator
    bool separated;    // "\n\n" at [to - 2, to)
  };
  void copy_part(char* out, std::size_t lo, std::size_t hi) const noexcept;

  std::string_view text_;
  std::vector<Span> spans_;
  std::size_t size_ = 0;
};

}  // namespace pellorin
