// Running headers and footers: lines that repeat on several PDF pages near
// the top or bottom edge (page mode), or as the first or last line of most
// text blocks (text mode), are noise to an AI reader and waste tokens.
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "core/huge_pages.h"
#include "core/utf8.h"
#include "prepare/text_preparation.h"

namespace pellorin {
namespace {

std::vector<std::string_view> split(std::string_view text, std::string_view sep) {
  std::vector<std::string_view> parts;
  std::size_t pos = 0;
  while (true) {
    const std::size_t cut = text.find(sep, pos);
    if (cut == std::string_view::npos) {
      parts.push_back(text.substr(pos));
      return parts;
    }
    parts.push_back(text.substr(pos, cut - pos));
    pos = cut + sep.size();
  }
}

bool is_non_blank(std::string_view block) { return !utf8::trim(block).empty(); }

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

std::string strip_pages(const std::vector<PdfPageText>& pages) {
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

std::string strip_blocks(const std::string& text) {
  std::vector<std::string_view> blocks;
  for (const std::string_view b : split(text, "\n\n"))
    if (is_non_blank(b)) blocks.push_back(b);
  if (blocks.size() < 2) return text;

  std::vector<std::string_view> firsts, lasts;
  for (const std::string_view b : blocks) {
    firsts.push_back(first_line(b));
    lasts.push_back(last_line(b));
  }
  const std::optional<std::string> header = find_repeated_line(firsts, blocks.size());
  const std::optional<std::string> footer = find_repeated_line(lasts, blocks.size());

  // Each block keeps the lines between its header and footer: one slice of
  // it, appended as it stands.
  // The output becomes the pipeline's working text, which the later stages
  // rewrite in place: spare room (address space only, until used) lets
  // replacements longer than their values grow it without moving it.
  std::string out;
  out.reserve(text.size() + text.size() / 16 + 4096);
  advise_huge_pages(out.data(), out.capacity());
  for (const std::string_view block : blocks) {
    std::string_view body = block;
    // "At least two lines" is "holds a line break".
    if (header && body.find('\n') != std::string_view::npos && collapse_whitespace(first_line(body)) == *header)
      body.remove_prefix(first_line(body).size() + 1);
    if (footer && body.find('\n') != std::string_view::npos && collapse_whitespace(last_line(body)) == *footer)
      body.remove_suffix(last_line(body).size() + 1);
    if (!out.empty()) out += "\n\n";
    out += body;
  }
  return out;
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

std::string strip_headers_footers(const ExtractedDocument& doc) {
  for (const PdfPageText& page : doc.pages)
    if (!page.lines.empty()) return strip_pages(doc.pages);
  return strip_blocks(doc.text);
}

}  // namespace pellorin
