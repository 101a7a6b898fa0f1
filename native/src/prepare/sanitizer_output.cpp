// Layout repair: text extracted from PDFs and e-mails arrives hard-wrapped,
// hyphenated and padded. Rejoining wrapped sentences lets the detectors see
// a name or number split over two lines, and saves tokens.
#include <cstring>
#include <string>

#include "core/utf8.h"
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

std::string_view skip_leading_white_space(std::string_view s) {
  std::size_t pos = 0;
  while (pos < s.size()) {
    std::size_t p = pos;
    if (!utf8::is_white_space(utf8::next(s, p))) break;
    pos = p;
  }
  return s.substr(pos);
}

std::string_view strip_trailing_white_space(std::string_view s) {
  while (!s.empty()) {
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

// Whether `line` continues as a wrapped sentence on `next`.
bool joins(std::string_view line, std::string_view next) {
  if (line.empty() || next.empty()) return false;
  // The cheap tests first: most line breaks fail one of them.
  if (!is_lower(next[0])) return false;
  // A last byte that is ASCII, no white space, and no letter a-z or digit
  // settles the ending test below without decoding anything.
  const auto last_byte = static_cast<unsigned char>(line.back());
  const bool ascii_space = last_byte == ' ' || (last_byte >= 0x09 && last_byte <= 0x0D);
  if (last_byte < 0x80 && !ascii_space && !is_lower(static_cast<char>(last_byte)) &&
      !(last_byte >= '0' && last_byte <= '9'))
    return false;
  const std::string_view body = skip_leading_white_space(line);
  if (body.starts_with("#") || body.starts_with("```")) return false;
  if (is_list_item(body)) return false;
  const std::string_view trimmed = strip_trailing_white_space(line);
  if (trimmed.empty()) return false;
  const char last = trimmed.back();
  if (!is_lower(last) && !(last >= '0' && last <= '9')) return false;
  return is_lower(next[0]);
}

// A joined line break becomes a space: same length, so the lines the later
// decisions read are untouched.
void join_wrapped_lines(std::string& text) {
  const std::string_view view(text);
  std::size_t pos = 0;
  std::size_t nl = view.find('\n');
  while (nl != std::string_view::npos) {
    const std::size_t next_start = nl + 1;
    const std::size_t next_nl = view.find('\n', next_start);
    const std::string_view line = view.substr(pos, nl - pos);
    const std::string_view next = view.substr(
        next_start, next_nl == std::string_view::npos ? std::string_view::npos : next_nl - next_start);
    if (joins(line, next)) text[nl] = ' ';
    pos = next_start;
    nl = next_nl;
  }
}

void squeeze_blank_lines(std::string& text) {
  std::size_t at = text.find("\n\n\n");
  if (at == std::string::npos) return;
  std::size_t write = at;
  std::size_t run = 0;
  for (std::size_t read = at; read < text.size(); ++read) {
    const char c = text[read];
    if (c == '\n') {
      if (++run > 2) continue;
    } else {
      run = 0;
    }
    text[write++] = c;
  }
  text.resize(write);
}

void strip_line_ends(std::string& text) {
  auto is_trailing = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  std::size_t write = 0;
  std::size_t pos = 0;
  while (true) {
    const std::size_t nl = text.find('\n', pos);
    const std::size_t line_end = nl == std::string::npos ? text.size() : nl;
    std::size_t keep_end = line_end;
    while (keep_end > pos && is_trailing(text[keep_end - 1])) --keep_end;
    if (write != pos) std::memmove(text.data() + write, text.data() + pos, keep_end - pos);
    write += keep_end - pos;
    if (nl == std::string::npos) break;
    text[write++] = '\n';
    pos = nl + 1;
  }
  text.resize(write);
}

}  // namespace

std::string sanitizer_output(std::string text, const PipelineOptions& options) {
  std::string out = std::move(text);
  if (options.normalize_layout) {
    join_soft_hyphens(out);
    join_wrapped_lines(out);
    squeeze_blank_lines(out);
    strip_line_ends(out);
  }
  if (options.wrap_xml) {
    out.insert(0, "<context>\n");
    out += "\n</context>\n";
  }
  return out;
}

}  // namespace pellorin
