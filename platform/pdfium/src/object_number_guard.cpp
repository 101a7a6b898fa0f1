#include "object_number_guard.h"

#include <algorithm>
#include <cctype>

namespace pdfium_standin {
namespace {

constexpr std::int64_t kFloor = std::int64_t{1} << 18;
constexpr std::int64_t kCeiling = 8'388'607;
// Numbers are read up to this many digits; longer ones are over any limit.
constexpr std::size_t kMaxDigits = 12;

bool is_space(char c) noexcept {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}
bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }
bool is_delimiter(char c) noexcept { return std::string_view("()<>[]{}/%").find(c) != std::string_view::npos; }

// A cursor over the bytes with the few token reads the scan needs.
class Cursor {
 public:
  Cursor(std::string_view bytes, std::size_t pos) : b_(bytes), pos_(pos) {}

  void skip_space() noexcept {
    while (pos_ < b_.size() && is_space(b_[pos_])) ++pos_;
  }
  // An unsigned integer; a number of more than kMaxDigits digits reads as
  // kCeiling + 1 so that it fails every check.
  bool integer(std::int64_t& value) noexcept {
    const std::size_t start = pos_;
    value = 0;
    while (pos_ < b_.size() && is_digit(b_[pos_])) {
      if (pos_ - start < kMaxDigits) value = value * 10 + (b_[pos_] - '0');
      ++pos_;
    }
    if (pos_ - start > kMaxDigits) value = kCeiling + 1;
    return pos_ > start;
  }
  bool keyword(std::string_view word) noexcept {
    if (b_.substr(pos_, word.size()) != word) return false;
    const std::size_t end = pos_ + word.size();
    if (end < b_.size() && !is_space(b_[end]) && !is_delimiter(b_[end])) return false;
    pos_ = end;
    return true;
  }
  bool at_end() const noexcept { return pos_ >= b_.size(); }

 private:
  std::string_view b_;
  std::size_t pos_;
};

// "N G obj" starting at the digit at `pos`; true with N when it is one.
bool object_header(std::string_view bytes, std::size_t pos, std::int64_t& number) {
  Cursor c(bytes, pos);
  std::int64_t gen = 0;
  if (!c.integer(number)) return false;
  c.skip_space();
  if (!c.integer(gen)) return false;
  c.skip_space();
  return c.keyword("obj");
}

// A classic table after "xref": subsections of "first count" and count
// entries, as Poppler reads them; false when one reaches past `limit`.
bool table_within(std::string_view bytes, std::size_t pos, std::int64_t limit) {
  Cursor c(bytes, pos);
  while (true) {
    c.skip_space();
    std::int64_t first = 0, count = 0;
    if (!c.integer(first)) return true;
    c.skip_space();
    if (!c.integer(count)) return true;
    if (first + count > limit) return false;
    for (std::int64_t i = 0; i < count; ++i) {
      std::int64_t offset = 0, gen = 0;
      c.skip_space();
      if (!c.integer(offset)) return true;
      c.skip_space();
      if (!c.integer(gen)) return true;
      c.skip_space();
      if (!c.keyword("n") && !c.keyword("f")) return true;
    }
  }
}

// The value of "/Size N" or the pairs of "/Index [first count ...]".
bool size_within(std::string_view bytes, std::size_t pos, std::int64_t limit) {
  Cursor c(bytes, pos);
  c.skip_space();
  std::int64_t size = 0;
  return !c.integer(size) || size <= limit;
}

bool index_within(std::string_view bytes, std::size_t pos, std::int64_t limit) {
  std::size_t i = pos;
  while (i < bytes.size() && is_space(bytes[i])) ++i;
  if (i >= bytes.size() || bytes[i] != '[') return true;
  Cursor c(bytes, i + 1);
  while (true) {
    std::int64_t first = 0, count = 0;
    c.skip_space();
    if (!c.integer(first)) return true;
    c.skip_space();
    if (!c.integer(count)) return true;
    if (first + count > limit) return false;
  }
}

}  // namespace

std::int64_t object_number_limit(std::size_t size) noexcept {
  return std::clamp<std::int64_t>(static_cast<std::int64_t>(size / 2), kFloor, kCeiling);
}

bool object_numbers_plausible(std::string_view bytes) noexcept {
  const std::int64_t limit = object_number_limit(bytes.size());
  for (std::size_t pos = 0; pos < bytes.size(); ++pos) {
    const char ch = bytes[pos];
    if (is_digit(ch)) {
      // Only the first digit of a number starts a header.
      if (pos > 0 && is_digit(bytes[pos - 1])) continue;
      std::int64_t number = 0;
      if (object_header(bytes, pos, number) && number > limit) return false;
    } else if (ch == 'x' && bytes.substr(pos, 4) == "xref" &&
               (pos == 0 || !std::isalpha(static_cast<unsigned char>(bytes[pos - 1])))) {
      if (!table_within(bytes, pos + 4, limit)) return false;
    } else if (ch == '/') {
      const std::string_view rest = bytes.substr(pos + 1);
      if (rest.starts_with("Size") && !size_within(bytes, pos + 5, limit)) return false;
      if (rest.starts_with("Index") && !index_within(bytes, pos + 6, limit)) return false;
    }
  }
  return true;
}

}  // namespace pdfium_standin
