// Running headers and footers: lines that repeat on several PDF pages near
// the top or bottom edge (page mode), or as the first or last line of most
// text blocks (text mode), are noise to an AI reader and waste tokens.
#include <cstring>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "core/byte_vectors.h"
#include "core/utf8.h"
#include "prepare/span_copy.h"
#include "prepare/text_preparation.h"

namespace pellorin {
namespace {

// The first "\n\n" at or after `from`, or npos. Blank lines are a few
// per hundred lines of prose: sixteen bytes at a time, not line by line.
std::size_t find_blank_line(std::string_view text, std::size_t from) noexcept {
  const char* const p = text.data();
  std::size_t i = from;
  for (; i + bytes::kWidth + 1 <= text.size(); i += bytes::kWidth)
    if (bytes::any((bytes::load(p + i) == '\n') & (bytes::load(p + i + 1) == '\n'))) break;
  for (; i + 1 < text.size(); ++i)
    if (p[i] == '\n' && p[i + 1] == '\n') return i;
  return std::string_view::npos;
}

// The text's blocks: the pieces between "\n\n" separators, the first
// separator from the left each time, as splitting on "\n\n" cuts them.
// Blank blocks (white space only) are skipped.
struct Block {
  std::size_t begin;       // the block is text[begin, end)
  std::size_t end;
  std::size_t first_end;   // its first line is text[begin, first_end)
  std::size_t last_begin;  // its last line is text[last_begin, end)
};

class BlockReader {
 public:
  explicit BlockReader(std::string_view text) noexcept : text_(text) {}

  // The next non-blank block; false at the end of the text.
  bool next(Block& block) noexcept {
    while (!done_) {
      const std::size_t cut = find_blank_line(text_, pos_);
      block.begin = pos_;
      block.end = cut == std::string_view::npos ? text_.size() : cut;
      done_ = cut == std::string_view::npos;
      pos_ = cut + 2;
      const std::string_view b = text_.substr(block.begin, block.end - block.begin);
      if (utf8::trim(b).empty()) continue;
      const void* first_nl = std::memchr(b.data(), '\n', b.size());
      const void* last_nl = first_nl == nullptr ? nullptr : memrchr(b.data(), '\n', b.size());
      block.first_end = first_nl == nullptr ? block.end : offset(first_nl);
      block.last_begin = last_nl == nullptr ? block.begin : offset(last_nl) + 1;
      return true;
    }
    return false;
  }

 private:
  std::size_t offset(const void* p) const noexcept {
    return static_cast<std::size_t>(static_cast<const char*>(p) - text_.data());
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  bool done_ = false;
};

// Whether collapse_whitespace(line) == key, without building it. Cheap for
// the usual case of lines that differ early.
bool key_equals(std::string_view line, std::string_view key) {
  std::size_t k = 0;
  bool pending_space = false;
  bool started = false;
  std::size_t pos = 0;
  while (pos < line.size()) {
    const std::size_t start = pos;
    const auto b = static_cast<unsigned char>(line[pos]);
    const char32_t c = b < 0x80 ? (++pos, b) : utf8::next(line, pos);
    if (utf8::is_white_space(c)) {
      pending_space = started;
      continue;
    }
    if (pending_space) {
      if (k >= key.size() || key[k] != ' ') return false;
      ++k;
    }
    pending_space = false;
    started = true;
    const std::size_t len = pos - start;
    if (key.size() - k < len || key.compare(k, len, line.substr(start, len)) != 0) return false;
    k += len;
  }
  return k == key.size();
}

bool in_edge_zone(const PdfLine& line) {
  if (!(line.page_height > 0)) return false;
  const float top_band = 0.1f * line.page_height;
  const float bottom_band = 0.9f * line.page_height;
  return line.top < top_band || line.top > bottom_band;
}

std::string strip_pages(std::span<const PdfPageText> pages) {
  std::unordered_map<std::string, std::size_t> pages_per_key;
  for (const PdfPageText& page : pages) {
    std::unordered_set<std::string> seen_on_page;
    for (const PdfLine& line : page.lines) {
      if (!in_edge_zone(line)) continue;
      std::string key = collapse_whitespace(line.text);
      if (key.empty()) continue;
      if (seen_on_page.insert(key).second) ++pages_per_key[std::move(key)];
    }
  }
  std::unordered_set<std::string> repeated;
  for (auto& [key, count] : pages_per_key)
    if (count >= 2) repeated.insert(key);

  std::string out;
  for (const PdfPageText& page : pages) {
    std::string page_text;
    bool first = true;
    for (const PdfLine& line : page.lines) {
      const bool drop = in_edge_zone(line) && repeated.contains(collapse_whitespace(line.text));
      if (drop) continue;
      if (!first) page_text.push_back('\n');
      page_text += line.text;
      first = false;
    }
    if (page_text.empty()) continue;
    if (!out.empty()) out += "\n\n";
    out += page_text;
  }
  return out;
}

// A line key of one of the first two blocks, and how many blocks' lines
// miss it. The repeated line find_repeated_line looks for is at least every
// block's but one, so it is the key of block 0 or block 1, tried in that
// order: two keys per edge settle it in one walk, with no list of blocks.
struct EdgeKey {
  std::string key;
  std::size_t misses = 0;

  void check(std::string_view line) {
    if (misses <= 1 && !key.empty() && !key_equals(line, key)) ++misses;
  }
  // Whether `blocks` blocks have it often enough: all but one of them
  // (both when there are two).
  [[nodiscard]] bool repeated(std::size_t blocks) const {
    return !key.empty() && misses <= (blocks == 2 ? 0u : 1u);
  }
};

std::optional<std::string> repeated_key(EdgeKey (&keys)[2], std::size_t blocks) {
  for (EdgeKey& k : keys)
    if (k.repeated(blocks)) return std::move(k.key);
  return std::nullopt;
}

// Room after the text: the output becomes the pipeline's working text,
// which the later stages rewrite in place, and replacements longer than
// their values grow it without moving it (address space only, until used).
std::size_t spare_room(std::size_t size) { return size / 16 + 4096; }

std::string strip_blocks(std::string_view text) {
  EdgeKey headers[2], footers[2];
  std::string_view first_of_0, last_of_0;
  std::size_t blocks = 0;
  // The output as it is when no block loses a line: the non-blank blocks,
  // one "\n\n" between each two.
  SpanCopy kept(text);
  BlockReader reader(text);
  for (Block b; reader.next(b); ++blocks) {
    const std::string_view first(text.data() + b.begin, b.first_end - b.begin);
    const std::string_view last(text.data() + b.last_begin, b.end - b.last_begin);
    if (blocks == 0) {
      first_of_0 = first;
      last_of_0 = last;
      headers[0].key = collapse_whitespace(first);
      footers[0].key = collapse_whitespace(last);
    } else if (blocks == 1) {
      headers[1].key = collapse_whitespace(first);
      footers[1].key = collapse_whitespace(last);
      headers[1].check(first_of_0);
      footers[1].check(last_of_0);
    }
    for (EdgeKey& k : headers) k.check(first);
    for (EdgeKey& k : footers) k.check(last);
    kept.add(b.begin, b.end, blocks > 0);
  }
  if (blocks < 2) {
    SpanCopy whole(text);
    whole.add(0, text.size(), false);
    return whole.build(spare_room(text.size()));
  }
  const std::optional<std::string> header = repeated_key(headers, blocks);
  const std::optional<std::string> footer = repeated_key(footers, blocks);
  if (!header && !footer) return kept.build(spare_room(text.size()));

  // Each block keeps the lines between its header and footer: one slice of
  // it. "At least two lines" is "holds a line break".
  SpanCopy copy(text);
  reader = BlockReader(text);
  for (Block b; reader.next(b);) {
    std::size_t begin = b.begin;
    std::size_t end = b.end;
    if (header && b.first_end < b.end && key_equals(std::string_view(text).substr(begin, b.first_end - begin), *header))
      begin = b.first_end + 1;
    if (footer && b.last_begin > begin &&
        key_equals(std::string_view(text).substr(b.last_begin, b.end - b.last_begin), *footer))
      end = b.last_begin - 1;
    const bool separated = copy.size() > 0;
    if (separated || end > begin) copy.add(begin, end, separated);
  }
  return copy.build(spare_room(text.size()));
}

}  // namespace

std::string collapse_whitespace(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  bool pending_space = false;
  std::size_t pos = 0;
  while (pos < line.size()) {
    const std::size_t start = pos;
    const char32_t c = utf8::next(line, pos);
    if (utf8::is_white_space(c)) {
      pending_space = !out.empty();
      continue;
    }
    if (pending_space) out.push_back(' ');
    pending_space = false;
    out.append(line.data() + start, pos - start);
  }
  return out;
}

std::string_view first_line(std::string_view block) {
  const std::size_t nl = block.find('\n');
  return nl == std::string_view::npos ? block : block.substr(0, nl);
}

std::string_view last_line(std::string_view block) {
  const std::size_t nl = block.rfind('\n');
  return nl == std::string_view::npos ? block : block.substr(nl + 1);
}

std::optional<std::string> find_repeated_line(const std::vector<std::string_view>& candidates,
                                              std::size_t block_count) {
  if (block_count <= 1) return std::nullopt;
  const std::size_t threshold = std::max<std::size_t>(2, block_count - 1);
  if (candidates.size() < threshold) return std::nullopt;
  // When at most one candidate may lack the key, one of the first two has
  // it: trying their keys, compared without building the others, finds the
  // same key as counting them all (at most one key can reach a threshold
  // above half the candidates), with no allocation per block.
  if (candidates.size() - threshold <= 1) {
    for (std::size_t first = 0; first < 2 && first < candidates.size(); ++first) {
      std::string key = collapse_whitespace(candidates[first]);
      if (key.empty()) continue;
      std::size_t count = 0;
      std::size_t misses = 0;
      for (const std::string_view c : candidates) {
        if (key_equals(c, key)) {
          ++count;
        } else if (++misses > candidates.size() - threshold) {
          break;
        }
      }
      if (count >= threshold) return key;
    }
    return std::nullopt;
  }
  std::unordered_map<std::string, std::size_t> counts;
  for (const std::string_view c : candidates) {
    std::string key = collapse_whitespace(c);
    if (key.empty()) continue;
    if (++counts[key] >= threshold) return key;
  }
  return std::nullopt;
}

std::string strip_headers_footers(std::string_view text, std::span<const PdfPageText> pages) {
  for (const PdfPageText& page : pages)
    if (!page.lines.empty()) return strip_pages(pages);
  return strip_blocks(text);
}

std::string strip_headers_footers(const ExtractedDocument& doc) { return strip_headers_footers(doc.text, doc.pages); }

}  // namespace pellorin
