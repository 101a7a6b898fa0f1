#include "ner/ner_windows.h"

#include <algorithm>

#include "core/utf8.h"

namespace pellorin {
namespace {

bool ends_sentence(char32_t c) { return c == U'.' || c == U'!' || c == U'?' || c == U'\u2026'; }

bool breaks_after_mark(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

// Collects windows from pieces in text order and says when to stop.
class WindowBuilder {
 public:
  WindowBuilder(std::size_t limit, std::size_t max_windows) : limit_(limit), max_windows_(max_windows) {}

  // False once the last allowed window has been closed.
  bool add_piece(std::size_t start, std::size_t end, std::size_t tokens) {
    const std::size_t cost = std::max<std::size_t>(tokens, 1);
    if (open_ && total_ + cost > limit_) {
      windows_.push_back(current_);
      open_ = false;
      if (windows_.size() >= max_windows_) return false;
    }
    if (!open_) {
      current_ = {start, end};
      total_ = cost;
      open_ = true;
    } else {
      current_.end = end;
      total_ += cost;
    }
    return true;
  }

  std::vector<NerWindow> finish() && {
    if (open_) windows_.push_back(current_);
    return std::move(windows_);
  }

 private:
  std::size_t limit_;
  std::size_t max_windows_;
  std::vector<NerWindow> windows_;
  NerWindow current_;
  std::size_t total_ = 0;
  bool open_ = false;
};

// Feeds the pieces of one trimmed segment to `builder`; false to stop.
//
// A piece cut from a long segment is counted as the sum of its words'
// counts rather than encoded again: the model's pre-tokenizer splits at
// white space first, so a word's tokens do not depend on its neighbours
// and the sum equals the piece's own count. Each long segment is thus
// encoded once whole and once word by word, never a third time.
bool add_segment(std::string_view text, std::size_t start, std::size_t end, const NerTokenCounter& count,
                 std::size_t limit, WindowBuilder& builder) {
  const std::string_view segment = text.substr(start, end - start);
  const std::size_t whole = count(segment);
  if (whole <= limit) return builder.add_piece(start, end, whole);

  bool have_piece = false;
  std::size_t piece_start = 0;
  std::size_t piece_cost = 0;    // words counted at least 1, as the limit sees them
  std::size_t piece_tokens = 0;  // the piece's own token count
  std::size_t pos = start;
  while (pos < end) {
    std::size_t word_start = pos;
    const char32_t c = utf8::next(text, pos);
    if (utf8::is_white_space(c)) continue;
    std::size_t word_end = pos;
    while (word_end < end) {
      std::size_t next = word_end;
      if (utf8::is_white_space(utf8::next(text, next))) break;
      word_end = next;
    }
    pos = word_end;
    const std::size_t tokens = count(text.substr(word_start, word_end - word_start));
    const std::size_t cost = std::max<std::size_t>(tokens, 1);
    if (have_piece && piece_cost + cost > limit) {
      if (!builder.add_piece(piece_start, word_start, piece_tokens)) return false;
      have_piece = false;
    }
    if (!have_piece) {
      have_piece = true;
      piece_start = word_start;
      piece_cost = 0;
      piece_tokens = 0;
    }
    piece_cost += cost;
    piece_tokens += tokens;
  }
  return !have_piece || builder.add_piece(piece_start, end, piece_tokens);
}

}  // namespace

std::vector<NerWindow> ner_split_windows(std::string_view text, const NerTokenCounter& count,
                                         std::size_t window_limit, std::size_t max_windows) {
  if (max_windows == 0) return {};
  WindowBuilder builder(window_limit, max_windows);
  // Trims [start, end) and hands it on; false to stop.
  const auto segment = [&](std::size_t start, std::size_t end) {
    const std::string_view trimmed = utf8::trim(text.substr(start, end - start));
    if (trimmed.empty()) return true;
    const auto first = static_cast<std::size_t>(trimmed.data() - text.data());
    return add_segment(text, first, first + trimmed.size(), count, window_limit, builder);
  };
  std::size_t segment_start = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t char_start = pos;
    const char32_t c = utf8::next(text, pos);
    if (c == U'\n') {
      if (!segment(segment_start, char_start)) return std::move(builder).finish();
      segment_start = pos;
    } else if (ends_sentence(c) && pos < text.size() && breaks_after_mark(text[pos])) {
      if (!segment(segment_start, pos)) return std::move(builder).finish();
      segment_start = pos;
    }
  }
  segment(segment_start, text.size());
  return std::move(builder).finish();
}

}  // namespace pellorin
