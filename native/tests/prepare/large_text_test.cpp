// Preparation of large texts, which rewrites the text in its own buffer,
// skips plain stretches many bytes at a time, normalises piece by piece and
// copies the stripped text in parallel slices, against the plain reference:
// one new string per pass, one normalisation of the whole text, and a split
// of the whole text into blocks.
#include <gtest/gtest.h>
#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "core/document.h"
#include "core/utf8.h"
#include "prepare/span_copy.h"
#include "prepare/text_preparation.h"

namespace pellorin {
namespace {

using namespace std::string_literals;

// Lines of every shape the layout passes and the normaliser care about,
// including the bytes the fast paths skip over or stop at: NUL and other
// controls, DEL, lone carriage returns, C1 controls and invisibles.
std::string make_text(std::size_t bytes, std::uint64_t seed) {
  static const std::string kPieces[] = {
      "the quick brown fox", "Total 5", "items", "Hello.", "world", "- item", "* star", "+", "1. first", "2) second",
      "# Title", "```", "NAME", "smith", "-5 degrees", "below", "co\u00ad", "\u00ad", "operate", "\u200bhidden",
      "\ufeff", "\u000b", "\u000c", "\u0085", "\ufb01nal", "e\u0301t\u0301e\u0301", "\u0301\u0301", "\u1100\u1161",
      "\uff21\uff22", "\u00a0", "\u2003", "\u00bd", "caf\u00e9", "\u212b", "\u0627\u0644\u0639", "\u3000x", "na\u00efve",
      "a\0b"s, "\0"s, "x\ry", "\r", "\x7f", "\x1f", "\u0080", "\u009f", "e\u200b\u0301", "\u2060\u180e",
      "plain ascii text that runs on for more than thirty-two bytes without a stop",
  };
  static const char* const kEnds[] = {"\n", "\n", "\n", "\n\n", "\n\n\n\n", " \n", "\t\n", "\r\n", "  \t \n", " ", ""};
  std::uint64_t r = seed;
  auto rnd = [&r](std::uint64_t n) {
    r = r * 6364136223846793005ull + 1442695040888963407ull;
    return (r >> 33) % n;
  };
  std::string out;
  while (out.size() < bytes) {
    out += kPieces[rnd(std::size(kPieces))];
    out += kEnds[rnd(std::size(kEnds))];
  }
  return out;
}

std::string reference_normalize(std::string_view text) {
  std::string cleaned;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    const char32_t c = utf8::next(text, pos);
    const bool removed = (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D) || (c >= 0x7F && c <= 0x9F) ||
                         c == 0x00AD || c == 0x180E || c == 0x200B || c == 0x200C || c == 0x200D || c == 0x2060 ||
                         c == 0xFEFF;
    if (!removed) cleaned.append(text.substr(start, pos - start));
  }
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(status);
  std::string out;
  icu::StringByteSink<std::string> sink(&out);
  nfkc->normalizeUTF8(0, icu::StringPiece(cleaned.data(), static_cast<int32_t>(cleaned.size())), sink, nullptr,
                      status);
  EXPECT_TRUE(U_SUCCESS(status));
  return out;
}

// The three line passes as written in the description, each a new string,
// over a run of lines that holds no code block.
std::string reference_line_passes(const std::vector<std::string_view>& lines) {
  auto joins = [](std::string_view line, std::string_view next) {
    if (line.empty() || next.empty()) return false;
    std::size_t p = 0;
    while (p < line.size()) {
      std::size_t q = p;
      if (!utf8::is_white_space(utf8::next(line, q))) break;
      p = q;
    }
    const std::string_view body = line.substr(p);
    if (body.starts_with("#") || body.starts_with("```")) return false;
    if (!body.empty() && (body[0] == '-' || body[0] == '*' || body[0] == '+') && (body.size() == 1 || body[1] == ' '))
      return false;
    std::size_t d = 0;
    while (d < body.size() && body[d] >= '0' && body[d] <= '9') ++d;
    if (d > 0 && d < body.size() && (body[d] == '.' || body[d] == ')')) return false;
    std::string_view t = line;
    while (!t.empty()) {
      std::size_t s = t.size() - 1;
      while (s > 0 && utf8::is_continuation(static_cast<unsigned char>(t[s]))) --s;
      std::size_t q = s;
      if (!utf8::is_white_space(utf8::next(t, q))) break;
      t = t.substr(0, s);
    }
    if (t.empty()) return false;
    const char last = t.back();
    return ((last >= 'a' && last <= 'z') || (last >= '0' && last <= '9')) && next[0] >= 'a' && next[0] <= 'z';
  };
  std::string b;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    b += lines[i];
    if (i + 1 < lines.size()) b.push_back(joins(lines[i], lines[i + 1]) ? ' ' : '\n');
  }
  std::string c;
  std::size_t run = 0;
  for (const char ch : b) {
    run = ch == '\n' ? run + 1 : 0;
    if (run <= 2) c.push_back(ch);
  }
  std::string d;
  for (std::size_t pos = 0;;) {
    const std::size_t nl = c.find('\n', pos);
    std::string_view line = std::string_view(c).substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
    d += line;
    if (nl == std::string::npos) break;
    d.push_back('\n');
    pos = nl + 1;
  }
  return d;
}

// A fence line as CommonMark has it: up to three spaces, three or more
// backticks or tildes; an opening backtick fence's info has no backtick, a
// closing fence nothing but white space after its run.
struct RefFence {
  char mark = 0;
  std::size_t length = 0;
  bool opens = false;
  bool closes = false;
};

std::optional<RefFence> reference_fence(std::string_view line) {
  const std::size_t indent = line.find_first_not_of(' ');
  if (indent == std::string_view::npos || indent > 3) return std::nullopt;
  const char mark = line[indent];
  if (mark != '`' && mark != '~') return std::nullopt;
  const std::size_t end = std::min(line.size(), line.find_first_not_of(mark, indent));
  if (end - indent < 3) return std::nullopt;
  const std::string_view rest = line.substr(end);
  return RefFence{mark, end - indent, mark == '~' || rest.find('`') == std::string_view::npos,
                  rest.find_first_not_of(" \t\r") == std::string_view::npos};
}

// The four layout passes, with the lines of every closed code block kept as
// they are (a carriage return at their end aside) and left out of the passes.
std::string reference_layout(std::string text) {
  std::string a;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "\u00ad") == 0) {
      ++i;
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      continue;
    }
    a.push_back(text[i]);
  }
  std::vector<std::string_view> lines;
  for (std::size_t pos = 0;;) {
    const std::size_t nl = a.find('\n', pos);
    lines.push_back(std::string_view(a).substr(pos, nl == std::string::npos ? std::string::npos : nl - pos));
    if (nl == std::string::npos) break;
    pos = nl + 1;
  }
  std::string out;
  std::vector<std::string_view> prose;
  bool closing_line = false;  // a fence that closes a block opens none
  for (std::size_t i = 0; i < lines.size(); ++i) {
    prose.push_back(lines[i]);
    const std::optional<RefFence> open = reference_fence(lines[i]);
    if (std::exchange(closing_line, false) || !open || !open->opens) continue;
    std::size_t close = i + 1;
    for (; close < lines.size(); ++close) {
      const std::optional<RefFence> f = reference_fence(lines[close]);
      if (f && f->mark == open->mark && f->length >= open->length && f->closes) break;
    }
    if (close == lines.size()) continue;  // never closed: prose
    out += reference_line_passes(prose);
    prose.clear();
    for (std::size_t c = i + 1; c < close; ++c) {
      std::string_view code = lines[c];
      if (!code.empty() && code.back() == '\r') code.remove_suffix(1);
      out += '\n';
      out += code;
    }
    out += '\n';
    i = close - 1;  // the closing fence starts the next run of prose
    closing_line = true;
  }
  return out + reference_line_passes(prose);
}

TEST(LargeText, NormaliseGivesWhatTheWholeTextGives) {
  for (const std::uint64_t seed : {1u, 2u, 3u}) {
    const std::string text = make_text(300'000, seed);
    EXPECT_TRUE(normalize_text(text) == reference_normalize(text)) << seed;
  }
  // Combining marks only: no place to cut at all.
  std::string marks;
  while (marks.size() < 150'000) marks += "\u0301";
  EXPECT_TRUE(normalize_text("e" + marks) == reference_normalize("e" + marks));
}

TEST(LargeText, LayoutGivesWhatThePlainPassesGive) {
  PipelineOptions layout;
  layout.normalize_layout = true;
  for (const std::uint64_t seed : {4u, 5u, 6u}) {
    const std::string text = make_text(200'000, seed);
    EXPECT_TRUE(sanitizer_output(text, layout) == reference_layout(text)) << seed;
  }
}


// Text-mode stripping as first written: split on "\n\n", every block's
// first and last line in a list, keys counted in a map.
std::string reference_strip(const std::string& text) {
  std::vector<std::string_view> blocks;
  for (std::size_t pos = 0;;) {
    const std::size_t cut = text.find("\n\n", pos);
    const std::string_view b = std::string_view(text).substr(pos, cut == std::string::npos ? cut : cut - pos);
    if (!utf8::trim(b).empty()) blocks.push_back(b);
    if (cut == std::string::npos) break;
    pos = cut + 2;
  }
  if (blocks.size() < 2) return text;
  auto repeated = [&](bool first) -> std::optional<std::string> {
    std::map<std::string, std::size_t> counts;
    for (const std::string_view b : blocks) {
      std::string key = collapse_whitespace(first ? first_line(b) : last_line(b));
      if (!key.empty()) ++counts[key];
    }
    for (const auto& [key, count] : counts)
      if (count >= std::max<std::size_t>(2, blocks.size() - 1)) return key;
    return std::nullopt;
  };
  const std::optional<std::string> header = repeated(true);
  const std::optional<std::string> footer = repeated(false);
  std::string out;
  for (std::string_view body : blocks) {
    if (header && body.find('\n') != std::string_view::npos && collapse_whitespace(first_line(body)) == *header)
      body.remove_prefix(first_line(body).size() + 1);
    if (footer && body.find('\n') != std::string_view::npos && collapse_whitespace(last_line(body)) == *footer)
      body.remove_suffix(last_line(body).size() + 1);
    if (!out.empty()) out += "\n\n";
    out += body;
  }
  return out;
}

// Short texts of a few blocks, so that repeated first and last lines (with
// white space that differs, blank blocks and runs of line breaks between)
// are common, and every way a block can lose or keep its edges comes up.
std::string make_blocks(std::uint64_t seed) {
  static const std::string kLines[] = {
      "Report", " Report ", "Report\t", "Acme\u3000Corp", "Acme Corp", "Page", "body", "more body", "x", "",
      " ", "\t", "\u00a0", "H", "F", "\r", "a\0b"s,
  };
  static const char* const kBreaks[] = {"\n", "\n", "\n", "\n\n", "\n\n", "\n\n\n", "\n\n\n\n", "\n \n", "\r\n"};
  std::uint64_t r = seed * 0x9E3779B97F4A7C15ull + 1;
  auto rnd = [&r](std::uint64_t n) {
    r = r * 6364136223846793005ull + 1442695040888963407ull;
    return (r >> 33) % n;
  };
  std::string out;
  const std::size_t pieces = rnd(24);
  for (std::size_t i = 0; i < pieces; ++i) {
    out += kLines[rnd(std::size(kLines))];
    if (i + 1 < pieces || rnd(3) == 0) out += kBreaks[rnd(std::size(kBreaks))];
  }
  return out;
}

TEST(LargeText, StripGivesWhatThePlainSplitGives) {
  for (std::uint64_t seed = 0; seed < 20'000; ++seed) {
    ExtractedDocument doc;
    doc.text = make_blocks(seed);
    ASSERT_EQ(strip_headers_footers(doc), reference_strip(doc.text)) << seed;
  }
  // Large texts, copied in several slices at once: one with a running
  // header and footer on every block, and prose that keeps every block.
  ExtractedDocument doc;
  std::uint64_t seed = 11;
  while (doc.text.size() < (9u << 20)) {
    doc.text += "Acme  Corp\n" + make_text(1500, ++seed) + "\nPage\n\n";
    if (seed % 7 == 0) doc.text += " \n\n\n";
  }
  EXPECT_TRUE(strip_headers_footers(doc) == reference_strip(doc.text));
  doc.text = make_text(9u << 20, 12);
  EXPECT_TRUE(strip_headers_footers(doc) == reference_strip(doc.text));
}

// Texts of a byte or two, where the fast paths have nothing to skip and
// every boundary check is at the edge.
TEST(LargeText, TinyTextsGiveWhatTheReferencesGive) {
  PipelineOptions layout;
  layout.normalize_layout = true;
  const std::string cases[] = {
      "", "a", "\n", "\r", "\0"s, "\t", " ", "\n\n", "\n\n\n", "\r\n", "a\n", "\na", "a\n\nb", "\x7f", "\u00ad",
      "\u00ad\n", "\u200b", "\u0301", "x\ny",
  };
  for (const std::string& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c));
    EXPECT_EQ(normalize_text(c), reference_normalize(c));
    EXPECT_EQ(sanitizer_output(c, layout), reference_layout(c));
    ExtractedDocument doc;
    doc.text = c;
    EXPECT_EQ(strip_headers_footers(doc), reference_strip(c));
  }
}

TEST(LargeText, SpanCopyGivesTheSlicesInOrder) {
  const std::string text = make_text(100'000, 9);
  std::uint64_t r = 7;
  auto rnd = [&r](std::uint64_t n) {
    r = r * 6364136223846793005ull + 1442695040888963407ull;
    return (r >> 33) % n;
  };
  SpanCopy copy(text);
  std::string expected;
  for (std::size_t pos = 0; pos < text.size();) {
    // Slices that touch (merged as added), slices with "\n\n" between that
    // may or may not be merged, and slices from anywhere.
    const std::size_t begin = rnd(4) == 0 ? rnd(text.size()) : pos;
    const std::size_t end = std::min(text.size(), begin + rnd(3000));
    const bool separated = !expected.empty() && rnd(2) == 0;
    if (separated) expected += "\n\n";
    expected += text.substr(begin, end - begin);
    copy.add(begin, end, separated);
    pos = end + (rnd(2) == 0 ? 2 : 0);
  }
  ASSERT_EQ(copy.size(), expected.size());
  for (const std::size_t parts : {1u, 2u, 3u, 4u, 7u, 64u}) {
    const std::string out = copy.build(100, parts);
    EXPECT_TRUE(out == expected) << parts << " parts";
    EXPECT_GE(out.capacity(), expected.size() + 100);
  }
  EXPECT_EQ(SpanCopy(text).build(0, 4), "");
}

}  // namespace
}  // namespace pellorin
