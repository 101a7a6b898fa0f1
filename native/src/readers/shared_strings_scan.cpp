#include "readers/shared_strings_scan.h"

#include <array>
#include <initializer_list>
#include <cstdint>
#include <string>
#include <vector>

#include "readers/shared_strings_walk.h"

namespace pellorin {
namespace {

// Past these libxml2 has limits of its own (10 MB of text in a node, 256
// open elements); the scan leaves such parts to it.
constexpr std::size_t kMaxTextRun = std::size_t{1} << 20;
constexpr std::size_t kMaxOpen = 128;

// Bytes that stop the plain run of character data: markup, references,
// the "]]>" that text may not hold, carriage returns (which XML turns into
// line feeds), other control characters and the start of every multi-byte
// UTF-8 sequence, which is checked on its own.
constexpr std::array<bool, 256> kStopsText = [] {
  std::array<bool, 256> stops{};
  for (int c = 0; c < 256; ++c) stops[c] = c < 0x20 || c >= 0x80 || c == '<' || c == '&' || c == ']';
  stops['\t'] = stops['\n'] = false;
  return stops;
}();

bool is_name_start(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
bool is_name_char(unsigned char c) {
  return is_name_start(c) || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' || c == ':';
}
bool is_space(unsigned char c) { return c == ' ' || c == '\t' || c == '\n'; }

// A character XML allows.
bool is_xml_char(std::uint32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

void append_utf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

class Scan {
 public:
  explicit Scan(std::string_view xml) : x_(xml) {
    // An entry takes 5 bytes at least ("<si/>"): room for that many ends is
    // never outgrown, and only the room used is ever touched.
    walk_.table.reserve(xml.size() / 5);
  }

  std::optional<SharedStrings> run() {
    if (x_.starts_with("\xEF\xBB\xBF")) p_ = 3;
    if (x_.substr(p_).starts_with("<?xml") && !declaration()) return std::nullopt;
    skip_space();
    if (!elements()) return std::nullopt;
    skip_space();
    if (p_ != x_.size()) return std::nullopt;
    return std::move(walk_.table);
  }

 private:
  bool at_end() const { return p_ >= x_.size(); }
  unsigned char peek(std::size_t ahead = 0) const {
    return p_ + ahead < x_.size() ? static_cast<unsigned char>(x_[p_ + ahead]) : 0;
  }
  void skip_space() {
    while (!at_end() && is_space(peek())) ++p_;
  }

  // <?xml version="1.0" encoding="UTF-8" standalone="yes"?>, its encoding
  // and standalone declarations optional: only UTF-8 is read here.
  bool declaration() {
    p_ += 5;
    // ` name="value"`, the value one of `allowed` (ASCII letters compared
    // without case for the encoding's name).
    const auto pseudo_attribute = [&](std::string_view key, std::initializer_list<std::string_view> allowed,
                                      bool any_case) {
      const std::size_t start = p_;
      skip_space();
      if (p_ == start || !x_.substr(p_).starts_with(key)) return p_ = start, false;
      p_ += key.size();
      skip_space();
      if (peek() != '=') return p_ = start, false;
      ++p_;
      skip_space();
      const unsigned char quote = peek();
      if (quote != '"' && quote != '\'') return p_ = start, false;
      const std::size_t close = x_.find(static_cast<char>(quote), p_ + 1);
      if (close == std::string_view::npos) return p_ = start, false;
      std::string value(x_.substr(p_ + 1, close - p_ - 1));
      if (any_case)
        for (char& c : value) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
      for (const std::string_view a : allowed) {
        if (value == a) {
          p_ = close + 1;
          return true;
        }
      }
      return p_ = start, false;
    };
    if (!pseudo_attribute("version", {"1.0"}, false)) return false;
    (void)pseudo_attribute("encoding", {"utf-8"}, true);
    (void)pseudo_attribute("standalone", {"yes", "no"}, false);
    skip_space();
    if (!x_.substr(p_).starts_with("?>")) return false;
    p_ += 2;
    return true;
  }

  std::string_view name() {
    const std::size_t start = p_;
    if (!is_name_start(peek()) && peek() != '_') return {};
    while (!at_end() && is_name_char(peek())) ++p_;
    return x_.substr(start, p_ - start);
  }

  // The document element and everything in it.
  bool elements() {
    if (peek() != '<') return false;
    for (;;) {
      if (at_end()) return false;
      if (peek() != '<') {
        if (!text()) return false;
        continue;
      }
      if (open_.size() == 1 && walk_.root && plain_entry()) continue;
      if (peek(1) == '/') {
        if (!end_tag()) return false;
        if (open_.empty()) return true;
      } else if (peek(1) == '!') {
        if (!comment_or_cdata()) return false;
      } else if (peek(1) == '?') {
        return false;
      } else {
        bool empty = false;
        if (!start_tag(empty)) return false;
        if (empty && open_.empty()) return true;
      }
    }
  }

  // The entry almost every table is made of, <si><t>text</t></si>, read
  // in one go: what the walk would make of it element by element. Any
  // other shape, or text with references, is left to the element path.
  bool plain_entry() {
    static constexpr std::string_view kOpen = "<si><t>", kPreserve = "<si><t xml:space=\"preserve\">",
                                      kClose = "</t></si>";
    const std::string_view rest = x_.substr(p_);
    const std::size_t open = rest.starts_with(kOpen) ? kOpen.size() : rest.starts_with(kPreserve) ? kPreserve.size() : 0;
    if (open == 0) return false;
    const std::size_t start = p_;
    p_ += open;
    const std::size_t text = p_;
    for (;;) {
      while (!at_end() && !kStopsText[peek()]) ++p_;
      if (at_end() || peek() == '<' || peek() == '&' || peek() == ']' || peek() < 0x80) break;
      if (!utf8_char()) break;
    }
    if (peek() != '<' || p_ - text > kMaxTextRun || !x_.substr(p_).starts_with(kClose)) {
      p_ = start;
      return false;
    }
    walk_.table.add(x_.substr(text, p_ - text));
    p_ += kClose.size();
    return true;
  }

  bool start_tag(bool& empty) {
    ++p_;
    const std::string_view tag = name();
    if (tag.empty() || tag.find(':') != std::string_view::npos) return false;
    attributes_.clear();
    for (;;) {
      const std::size_t before = p_;
      skip_space();
      if (peek() == '>' || (peek() == '/' && peek(1) == '>')) break;
      if (p_ == before) return false;  // attributes are set apart by white space
      const std::string_view attribute = name();
      if (attribute.empty()) return false;
      for (const std::string_view seen : attributes_)
        if (seen == attribute) return false;
      attributes_.push_back(attribute);
      skip_space();
      if (peek() != '=') return false;
      ++p_;
      skip_space();
      const unsigned char quote = peek();
      if (quote != '"' && quote != '\'') return false;
      ++p_;
      for (;;) {
        if (at_end()) return false;
        const unsigned char c = peek();
        if (c == quote) break;
        if (c == '<' || c == '&' || c == '\r') return false;
        if (c >= 0x80) {
          if (!utf8_char()) return false;
          continue;
        }
        if (c < 0x20 && c != '\t' && c != '\n') return false;
        ++p_;
      }
      ++p_;
    }
    empty = peek() == '/';
    p_ += empty ? 2 : 1;
    if (open_.size() >= kMaxOpen) return false;
    walk_.start(tag);
    if (empty) {
      walk_.end();
    } else {
      open_.push_back(tag);
    }
    return true;
  }

  bool end_tag() {
    p_ += 2;
    const std::string_view tag = name();
    skip_space();
    if (peek() != '>' || open_.empty() || open_.back() != tag) return false;
    ++p_;
    open_.pop_back();
    walk_.end();
    return true;
  }

  bool comment_or_cdata() {
    const std::string_view rest = x_.substr(p_);
    if (rest.starts_with("<!--")) {
      const std::size_t end = x_.find("--", p_ + 4);
      if (end == std::string_view::npos || peek_at(end + 2) != '>') return false;
      p_ += 4;
      while (p_ < end)
        if (!character()) return false;
      p_ = end + 3;
      return true;
    }
    if (rest.starts_with("<![CDATA[")) {
      const std::size_t end = x_.find("]]>", p_ + 9);
      if (end == std::string_view::npos || end - p_ > kMaxTextRun) return false;
      p_ += 9;
      const std::size_t start = p_;
      while (p_ < end)
        if (!character()) return false;
      walk_.text(x_.data() + start, end - start);
      p_ = end + 3;
      return true;
    }
    return false;  // a document type or another declaration
  }

  unsigned char peek_at(std::size_t at) const { return at < x_.size() ? static_cast<unsigned char>(x_[at]) : 0; }

  // One character of a comment or CDATA section.
  bool character() {
    const unsigned char c = peek();
    if (c >= 0x80) return utf8_char();
    if ((c < 0x20 && c != '\t' && c != '\n') || c == '\r') return false;
    ++p_;
    return true;
  }

  // Character data up to the next markup, references resolved.
  bool text() {
    const std::size_t start = p_;
    std::size_t run = p_;  // start of the plain bytes not yet handed on
    for (;;) {
      while (!at_end() && !kStopsText[peek()]) ++p_;
      if (p_ - start > kMaxTextRun) return false;
      if (at_end() || peek() == '<') break;
      const unsigned char c = peek();
      if (c >= 0x80) {
        if (!utf8_char()) return false;
      } else if (c == ']') {
        if (peek(1) == ']' && peek(2) == '>') return false;
        ++p_;
      } else if (c == '&') {
        walk_.text(x_.data() + run, p_ - run);
        if (!reference()) return false;
        run = p_;
      } else {
        return false;  // a control character or a carriage return
      }
    }
    if (at_end()) return false;
    walk_.text(x_.data() + run, p_ - run);
    return true;
  }

  bool reference() {
    const std::size_t semicolon = x_.find(';', p_);
    if (semicolon == std::string_view::npos || semicolon - p_ > 12) return false;
    const std::string_view ref = x_.substr(p_ + 1, semicolon - p_ - 1);
    char one = 0;
    if (ref == "amp") one = '&';
    if (ref == "lt") one = '<';
    if (ref == "gt") one = '>';
    if (ref == "quot") one = '"';
    if (ref == "apos") one = '\'';
    decoded_.clear();
    if (one != 0) {
      decoded_ += one;
    } else {
      if (ref.size() < 2 || ref[0] != '#') return false;
      const bool hex = ref[1] == 'x';
      const std::string_view digits = ref.substr(hex ? 2 : 1);
      if (digits.empty() || digits.size() > 8) return false;
      std::uint32_t code = 0;
      for (const char d : digits) {
        int v = -1;
        if (d >= '0' && d <= '9') v = d - '0';
        if (hex && (d | 0x20) >= 'a' && (d | 0x20) <= 'f') v = (d | 0x20) - 'a' + 10;
        if (v < 0) return false;
        code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(v);
      }
      if (!is_xml_char(code)) return false;
      append_utf8(decoded_, code);
    }
    walk_.text(decoded_.data(), decoded_.size());
    p_ = semicolon + 1;
    return true;
  }

  // One well-formed UTF-8 sequence of a character XML allows.
  bool utf8_char() {
    const unsigned char lead = peek();
    std::size_t n = 0;
    std::uint32_t c = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      n = 2;
      c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      n = 3;
      c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      n = 4;
      c = lead & 0x07;
    } else {
      return false;
    }
    for (std::size_t k = 1; k < n; ++k) {
      const unsigned char b = peek(k);
      if ((b & 0xC0) != 0x80) return false;
      c = c << 6 | (b & 0x3F);
    }
    // Overlong forms and surrogates are not characters.
    const std::uint32_t least = n == 2 ? 0x80 : n == 3 ? 0x800 : 0x10000;
    if (c < least || !is_xml_char(c)) return false;
    p_ += n;
    return true;
  }

  std::string_view x_;
  std::size_t p_ = 0;
  SharedStringsWalk walk_;
  std::vector<std::string_view> open_;
  std::vector<std::string_view> attributes_;
  std::string decoded_;
};

}  // namespace

std::optional<SharedStrings> scan_shared_strings(std::string_view xml) {
  Scan scan(xml);
  return scan.run();
}

}  // namespace pellorin
