#include "tokens/chunk_text.h"

#include <optional>

#include "core/utf8.h"
#include "pellorin_common/part_tag.h"
#include "tokens/count_tokens.h"

namespace pellorin {
namespace {

bool is_blank(std::string_view s) { return utf8::trim(s).empty(); }

bool is_heading_line(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  const std::string_view rest = line.substr(i);
  return rest.starts_with("# ") || rest.starts_with("## ");
}

std::vector<std::string_view> split_sections(std::string_view text) {
  std::vector<std::string_view> sections;
  std::size_t section_start = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t nl = text.find('\n', pos);
    const std::size_t line_end = nl == std::string_view::npos ? text.size() : nl + 1;
    const std::string_view line = text.substr(pos, line_end - pos);
    if (is_heading_line(line)) {
      const std::string_view current = text.substr(section_start, pos - section_start);
      if (!is_blank(current)) {
        sections.push_back(current);
        section_start = pos;
      }
    }
    pos = line_end;
  }
  const std::string_view last = text.substr(section_start);
  if (!is_blank(last)) sections.push_back(last);
  if (sections.empty()) sections.push_back(text);
  return sections;
}

void append_sentences(std::string_view paragraph, std::vector<std::string_view>& units) {
  std::size_t start = 0;
  for (std::size_t i = 0; i + 1 < paragraph.size(); ++i) {
    const char c = paragraph[i];
    if ((c == '.' || c == '!' || c == '?') && paragraph[i + 1] == ' ') {
      const std::string_view sentence = paragraph.substr(start, i + 2 - start);
      if (!is_blank(sentence)) units.push_back(sentence);
      start = i + 2;
      ++i;
    }
  }
  const std::string_view rest = paragraph.substr(start);
  if (!is_blank(rest)) units.push_back(rest);
}

std::vector<std::string_view> split_units(std::string_view text) {
  std::vector<std::string_view> units;
  for (const std::string_view section : split_sections(text)) {
    std::size_t pos = 0;
    while (true) {
      const std::size_t cut = section.find("\n\n", pos);
      const std::string_view paragraph =
          section.substr(pos, cut == std::string_view::npos ? std::string_view::npos : cut - pos);
      if (!is_blank(paragraph)) append_sentences(paragraph, units);
      if (cut == std::string_view::npos) break;
      pos = cut + 2;
    }
  }
  if (units.empty()) units.push_back(utf8::trim(text));
  return units;
}

}  // namespace

std::vector<std::string> tag_chunk_parts(const std::vector<std::string>& chunks) {
  std::vector<std::string> out;
  out.reserve(chunks.size());
  for (std::size_t i = 0; i < chunks.size(); ++i)
    out.push_back(common::part_opening(i + 1, chunks.size()) + chunks[i] + common::part_closing(i + 1, chunks.size()));
  return out;
}

Expected<std::vector<std::string>> chunk_text(std::string_view text, std::uint32_t budget,
                                              std::uint8_t tokenizer) {
  return chunk_text_with(text, budget, [tokenizer](std::string_view t) { return count_tokens(t, tokenizer); });
}

Expected<std::vector<std::string>> chunk_text_with(std::string_view text, std::uint32_t budget,
                                                   const TokenCounter& count) {
  if (is_blank(text)) return std::vector<std::string>{std::string(text)};
  const std::uint64_t limit = budget == 0 ? 1 : budget;
  auto whole = count(text);
  if (!whole) return std::unexpected(std::move(whole.error()));
  if (*whole <= limit) return std::vector<std::string>{std::string(text)};

  std::vector<std::string> chunks;
  std::string current;
  std::uint64_t total = 0;
  std::optional<std::uint64_t> separator_tokens;  // counted once: counting is deterministic
  for (const std::string_view unit : split_units(text)) {
    auto u = count(unit);
    if (!u) return std::unexpected(std::move(u.error()));
    if (current.empty()) {
      current.assign(unit);
      total = *u;
      continue;
    }
    if (!separator_tokens) {
      auto s = count("\n\n");
      if (!s) return std::unexpected(std::move(s.error()));
      separator_tokens = *s;
    }
    if (total + *u + *separator_tokens > limit) {
      chunks.push_back(std::move(current));
      current.assign(unit);
      total = *u;
    } else {
      current += "\n\n";
      current += unit;
      total += *separator_tokens + *u;
    }
  }
  if (!current.empty()) chunks.push_back(std::move(current));
  if (chunks.empty()) chunks.emplace_back();
  return tag_chunk_parts(chunks);
}

}  // namespace pellorin
