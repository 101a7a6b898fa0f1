// Layout repair: text extracted from PDFs and e-mails arrives hard-wrapped,
// hyphenated and padded. Rejoining wrapped sentences lets the detectors see
// a name or number split over two lines, and saves tokens.
#include <string>

#include "core/utf8.h"
#include "prepare/text_preparation.h"

namespace pellorin {
namespace {

constexpr std::string_view kSoftHyphen = "\xC2\xAD";

std::string join_soft_hyphens(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (true) {
    const std::size_t hit = text.find(kSoftHyphen, pos);
    if (hit == std::string_view::npos) break;
    out.append(text.data() + pos, hit - pos);
    pos = hit + kSoftHyphen.size();
    if (pos < text.size() && text[pos] == '\n') ++pos;
  }
  out.append(text.data() + pos, text.size() - pos);
  return out;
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
  const std::string_view body = skip_leading_white_space(line);
  if (body.starts_with("#") || body.starts_with("```")) return false;
  if (is_list_item(body)) return false;
  const std::string_view trimmed = strip_trailing_white_space(line);
  if (trimmed.empty()) return false;
  const char last = trimmed.back();
  if (!is_lower(last) && !(last >= '0' && last <= '9')) return false;
  return is_lower(next[0]);
}

std::string join_wrapped_lines(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (true) {
    const std::size_t nl = text.find('\n', pos);
    const std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    out += line;
    if (nl == std::string_view::npos) break;
    const std::size_t next_start = nl + 1;
    const std::size_t next_nl = text.find('\n', next_start);
    const std::string_view next = text.substr(
        next_start, next_nl == std::string_view::npos ? std::string_view::npos : next_nl - next_start);
    out.push_back(joins(line, next) ? ' ' : '\n');
    pos = next_start;
  }
  return out;
}

std::string squeeze_blank_lines(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t run = 0;
  for (const char c : text) {
    if (c == '\n') {
      if (++run > 2) continue;
    } else {
      run = 0;
    }
    out.push_back(c);
  }
  return out;
}

std::string strip_line_ends(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (true) {
    const std::size_t nl = text.find('\n', pos);
    std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
      line.remove_suffix(1);
    out += line;
    if (nl == std::string_view::npos) break;
    out.push_back('\n');
    pos = nl + 1;
  }
  return out;
}

}  // namespace

std::string sanitizer_output(std::string text, const PipelineOptions& options) {
  std::string out = std::move(text);
  if (options.normalize_layout) {
    out = join_soft_hyphens(out);
    out = join_wrapped_lines(out);
    out = squeeze_blank_lines(out);
    out = strip_line_ends(out);
  }
  if (options.wrap_xml) {
    out.insert(0, "<context>\n");
    out += "\n</context>\n";
  }
  return out;
}

}  // namespace pellorin
