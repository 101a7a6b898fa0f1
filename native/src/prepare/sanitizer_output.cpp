// Layout repair: text extracted from PDFs and e-mails arrives hard-wrapped,
// hyphenated and padded. Rejoining wrapped sentences lets the detectors see
// a name or number split over two lines, and saves tokens.
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/utf8.h"
#include "core/wipe.h"
#include "prepare/text_preparation.h"

namespace pellorin {
namespace {

constexpr std::string_view kSoftHyphen = "\xC2\xAD";

// Each pass below rewrites the text in its own buffer: none of them makes
// a text longer, so output never overtakes input, and a large text costs no
// new buffer (whose first touch, page by page, cost more than the pass).

void join_soft_hyphens(std::string& text) {
  std::size_t hit = text.find(kSoftHyphen);
  if (hit == std::string::npos) return;
  std::size_t write = hit;
  std::size_t read = hit;
  while (hit != std::string::npos) {
    if (write != read) std::memmove(text.data() + write, text.data() + read, hit - read);
    write += hit - read;
    read = hit + kSoftHyphen.size();
    if (read < text.size() && text[read] == '\n') ++read;
    hit = text.find(kSoftHyphen, read);
  }
  std::memmove(text.data() + write, text.data() + read, text.size() - read);
  text.resize(write + text.size() - read);
}

bool is_ascii_space(unsigned char b) { return b == ' ' || (b >= 0x09 && b <= 0x0D); }

// Both look at ASCII bytes directly (most of a line's padding) and decode
// only what is not ASCII.
std::string_view skip_leading_white_space(std::string_view s) {
  std::size_t pos = 0;
  while (pos < s.size()) {
    const auto b = static_cast<unsigned char>(s[pos]);
    if (b < 0x80) {
      if (!is_ascii_space(b)) break;
      ++pos;
      continue;
    }
    std::size_t p = pos;
    if (!utf8::is_white_space(utf8::next(s, p))) break;
    pos = p;
  }
  return s.substr(pos);
}

std::string_view strip_trailing_white_space(std::string_view s) {
  while (!s.empty()) {
    const auto b = static_cast<unsigned char>(s.back());
    if (b < 0x80) {
      if (!is_ascii_space(b)) break;
      s.remove_suffix(1);
      continue;
    }
    std::size_t start = s.size() - 1;
    while (start > 0 && utf8::is_continuation(static_cast<unsigned char>(s[start]))) --start;
    std::size_t p = start;
    if (!utf8::is_white_space(utf8::next(s, p))) break;
    s = s.substr(0, start);
  }
  return s;
}

bool is_list_item(std::string_view body) {
  if (body.empty()) return false;
  const char c = body[0];
  if (c == '-' || c == '*' || c == '+') return body.size() == 1 || body[1] == ' ';
  std::size_t i = 0;
  while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i;
  return i > 0 && i < body.size() && (body[i] == '.' || body[i] == ')');
}

bool is_lower(char c) { return c >= 'a' && c <= 'z'; }

std::string_view last_word(std::string_view s) {
  const std::size_t space = s.find_last_of(" \t");
  return space == std::string_view::npos ? s : s.substr(space + 1);
}

std::string_view first_word(std::string_view s) { return s.substr(0, s.find_first_of(" \t\r")); }

// A word with an "@" that is not a whole address: no "." and two or more
// letters after the domain's last dot (closing punctuation aside).
bool partial_address(std::string_view word) {
  const std::size_t at = word.find('@');
  if (at == std::string_view::npos) return false;
  while (!word.empty() && !std::isalnum(static_cast<unsigned char>(word.back()))) word.remove_suffix(1);
  const std::size_t dot = word.rfind('.');
  if (dot == std::string_view::npos || dot < at + 2 || word.size() - dot < 3) return true;
  for (std::size_t i = dot + 1; i < word.size(); ++i)
    if (!std::isalpha(static_cast<unsigned char>(word[i]))) return true;
  return false;
}

// Whether `line` continues as a wrapped sentence on `next`.
bool joins(std::string_view line, std::string_view next) {
  if (line.empty() || next.empty()) return false;
  // The cheap tests first: most line breaks fail one of them.
  if (!is_lower(next[0])) return false;
  // A last byte that is ASCII, no white space, and no letter a-z or digit
  // settles the ending test below without decoding anything.
  const auto last_byte = static_cast<unsigned char>(line.back());
  if (last_byte < 0x80 && !is_ascii_space(last_byte) && !is_lower(static_cast<char>(last_byte)) &&
      !(last_byte >= '0' && last_byte <= '9'))
    return false;
  const std::string_view body = skip_leading_white_space(line);
  if (body.starts_with("#") || body.starts_with("```")) return false;
  if (is_list_item(body)) return false;
  const std::string_view trimmed = strip_trailing_white_space(line);
  if (trimmed.empty()) return false;
  const char last = trimmed.back();
  if (!is_lower(last) && !(last >= '0' && last <= '9')) return false;
  // A piece of an address at either side of the break is an address cut
  // by the line end ("jane.doe@exam" / "ple.com"): a space would split it
  // for good, while the line break lets the e-mail detector join its pieces.
  return !partial_address(last_word(trimmed)) && !partial_address(first_word(next));
}

// A code fence: up to three spaces, then three or more backticks or tildes.
// A backtick fence's info string holds no backtick; a closing fence has
// nothing after its run but white space.
struct FenceLine {
  char mark;
  std::size_t length;
  bool opens;
  bool closes;
};

std::optional<FenceLine> fence_line(std::string_view line) {
  std::size_t i = 0;
  while (i < 3 && i < line.size() && line[i] == ' ') ++i;
  if (i >= line.size() || (line[i] != '`' && line[i] != '~')) return std::nullopt;
  const char mark = line[i];
  std::size_t n = 0;
  while (i + n < line.size() && line[i + n] == mark) ++n;
  if (n < 3) return std::nullopt;
  const std::string_view rest = line.substr(i + n);
  return FenceLine{mark, n, mark == '~' || rest.find('`') == std::string_view::npos,
                   rest.find_first_not_of(" \t\r") == std::string_view::npos};
}

// Where the closing fences of a text are, to tell an opening fence that is
// closed later (a code block, kept line for line) from a stray one, which
// must not stop the rest of the text from being repaired. For each mark it
// keeps only the fences no later fence outruns: positions rising, lengths
// falling, so "is there a closing fence of at least n marks after here" is
// the first entry past here. Asked in text order, it answers in one walk.
class ClosingFences {
 public:
  // The fences of `text` from `from` on.
  ClosingFences(std::string_view text, std::size_t from) {
    collect(text, from, '`', backticks_);
    collect(text, from, '~', tildes_);
  }

  [[nodiscard]] bool closed_after(const FenceLine& fence, std::size_t line_start) {
    Marks& marks = fence.mark == '`' ? backticks_ : tildes_;
    while (marks.next < marks.entries.size() && marks.entries[marks.next].line_start <= line_start) ++marks.next;
    return marks.next < marks.entries.size() && marks.entries[marks.next].length >= fence.length;
  }

 private:
  struct Entry {
    std::size_t line_start;
    std::size_t length;
  };
  struct Marks {
    std::vector<Entry> entries;
    std::size_t next = 0;
  };

  // Looks only at lines that hold three marks in a row, each line once.
  static void collect(std::string_view text, std::size_t from, char mark, Marks& marks) {
    const std::string run(3, mark);
    while (from < text.size()) {
      const std::size_t hit = text.find(run, from);
      if (hit == std::string_view::npos) return;
      const std::size_t newline = hit == 0 ? std::string_view::npos : text.rfind('\n', hit - 1);
      const std::size_t line_start = newline == std::string_view::npos ? 0 : newline + 1;
      std::size_t line_end = text.find('\n', hit);
      if (line_end == std::string_view::npos) line_end = text.size();
      if (line_start >= from) {
        const std::optional<FenceLine> fence = fence_line(text.substr(line_start, line_end - line_start));
        if (fence && fence->mark == mark && fence->closes) {
          while (!marks.entries.empty() && marks.entries.back().length <= fence->length) marks.entries.pop_back();
          marks.entries.push_back({line_start, fence->length});
        }
      }
      from = line_end + 1;
    }
  }

  Marks backticks_;
  Marks tildes_;
};

// Compacts a text in place from front to back: input bytes are kept or
// dropped in order, and kept bytes that follow each other in the input are
// moved together, once, when a drop ends their run. Most lines of a text
// lose nothing, so a text with a few changes moves in a few large pieces,
// not line by line.
class Compactor {
 public:
  explicit Compactor(std::string& text) noexcept : text_(text) {}

  // The next `n` input bytes stay.
  void keep(std::size_t n) noexcept { read_ += n; }
  // The next `n` input bytes go.
  void drop(std::size_t n) noexcept {
    flush();
    read_ += n;
    run_ = read_;
  }
  // The text becomes the kept bytes.
  void finish() {
    flush();
    text_.resize(write_);
  }

 private:
  void flush() noexcept {
    if (write_ != run_) std::memmove(text_.data() + write_, text_.data() + run_, read_ - run_);
    write_ += read_ - run_;
  }

  std::string& text_;
  std::size_t write_ = 0;  // output is [0, write_)
  std::size_t run_ = 0;    // kept input not moved yet is [run_, read_)
  std::size_t read_ = 0;
};

// Wrapped lines, blank-line runs and line ends in one pass, line by line,
// with the result of three passes made in turn: a line break joins its two
// lines with a space when joins() says so, runs of more than two line
// breaks shrink to two, and each line then loses its trailing spaces, tabs
// and carriage returns.
//
// The decisions read the lines as they were: a joined line keeps its
// padding, and a line stripped to nothing still parts two line breaks (it
// was not empty when the runs were counted). A line joined to the one
// before it starts with a letter, so stripping never reaches back past a
// joining space. A joining line break becomes a space where it stands,
// before it is moved: it is input not read yet, which no output has reached.
//
// Code is no prose: the lines between an opening and a closing fence stay
// as they are, each on its own, with their indentation, trailing spaces and
// blank lines (only a carriage return at a line's end goes, so that the text
// has one kind of line end). An opening fence that nothing closes is read
// as text, so that a stray one does not stop the repair of all that follows.
void repair_lines(std::string& text) {
  char* const data = text.data();
  const std::size_t size = text.size();
  // Found when the first opening fence is met: a text without one pays
  // nothing but a look at its lines' first bytes.
  std::optional<ClosingFences> closing;
  std::optional<FenceLine> open_fence;
  auto line_end_from = [&](std::size_t from) {
    const void* nl = std::memchr(data + from, '\n', size - from);
    return nl == nullptr ? size : static_cast<std::size_t>(static_cast<const char*>(nl) - data);
  };
  auto is_trailing = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  Compactor out(text);
  std::size_t breaks = 0;  // line breaks in a row just before this line
  std::size_t pos = 0;
  std::size_t end = line_end_from(0);
  while (true) {
    const std::string_view line(data + pos, end - pos);
    const bool last = end == size;
    // Inside a code block: this line and the line break after it are kept.
    bool code = false;
    bool opens = false;
    if (open_fence) {
      const std::optional<FenceLine> fence = fence_line(line);
      if (fence && fence->mark == open_fence->mark && fence->length >= open_fence->length && fence->closes) {
        open_fence.reset();
      } else {
        code = true;
      }
    } else if (const std::optional<FenceLine> fence = fence_line(line); fence && fence->opens) {
      // Only input not read yet is looked at: the text from here on is as
      // it came.
      if (!closing) closing.emplace(std::string_view(data, size), pos);
      if (closing->closed_after(*fence, pos)) {
        open_fence = fence;
        opens = true;
      }
    }
    std::size_t next_end = size;
    bool joined = false;
    if (!last) {
      next_end = line_end_from(end + 1);
      if (!code && !opens) joined = joins(line, std::string_view(data + end + 1, next_end - end - 1));
    }
    std::size_t kept = line.size();
    if (code) {
      if (kept > 0 && line[kept - 1] == '\r') --kept;
    } else if (!joined) {
      while (kept > 0 && is_trailing(line[kept - 1])) --kept;
    }
    out.keep(kept);
    if (kept < line.size()) out.drop(line.size() - kept);
    if (!line.empty() || code) breaks = 0;
    if (last) break;
    if (code) {
      out.keep(1);
    } else if (joined) {
      data[end] = ' ';
      out.keep(1);
    } else if (++breaks <= 2) {
      out.keep(1);
    } else {
      out.drop(1);
    }
    pos = end + 1;
    end = next_end;
  }
  out.finish();
}

}  // namespace

std::string sanitizer_output(std::string text, const PipelineOptions& options) {
  std::string out = std::move(text);
  if (options.normalize_layout) {
    join_soft_hyphens(out);
    repair_lines(out);
  }
  if (options.wrap_xml) {
    constexpr std::string_view kOpen = "<context>\n";
    constexpr std::string_view kClose = "\n</context>\n";
    if (out.size() + kOpen.size() + kClose.size() > out.capacity()) {
      // Grown into a buffer of its own, so that the old one is wiped first.
      std::string wrapped;
      wrapped.reserve(out.size() + kOpen.size() + kClose.size());
      wrapped.append(kOpen).append(out).append(kClose);
      wipe_and_release(out);
      return wrapped;
    }
    out.insert(0, kOpen);
    out += kClose;
  }
  return out;
}

}  // namespace pellorin
