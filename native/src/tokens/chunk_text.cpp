#include "tokens/chunk_text.h"

#include <optional>

#include "core/utf8.h"
#include "pellorin_common/part_tag.h"
#include "core/huge_pages.h"
#include "core/release_pages.h"
#include "core/wipe.h"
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

// Calls visit(unit) for each sentence of the paragraph that is not blank;
// false from visit stops the walk, and is returned.
template <typename Visit>
bool visit_sentences(std::string_view paragraph, Visit& visit) {
  std::size_t start = 0;
  for (std::size_t i = 0; i + 1 < paragraph.size(); ++i) {
    const char c = paragraph[i];
    if ((c == '.' || c == '!' || c == '?') && paragraph[i + 1] == ' ') {
      const std::string_view sentence = paragraph.substr(start, i + 2 - start);
      if (!is_blank(sentence) && !visit(sentence)) return false;
      start = i + 2;
      ++i;
    }
  }
  const std::string_view rest = paragraph.substr(start);
  return is_blank(rest) || visit(rest);
}

// Calls visit(unit) for the units of the text in order, each a slice of
// it, until visit returns false. The units are walked rather than listed:
// a long text has millions of them, and they are walked twice (packing,
// then writing).
template <typename Visit>
void for_each_unit(std::string_view text, Visit&& visit) {
  bool any = false;
  auto counted = [&](std::string_view unit) {
    any = true;
    return visit(unit);
  };
  for (const std::string_view section : split_sections(text)) {
    std::size_t pos = 0;
    while (true) {
      const std::size_t cut = section.find("\n\n", pos);
      const std::string_view paragraph =
          section.substr(pos, cut == std::string_view::npos ? std::string_view::npos : cut - pos);
      if (!is_blank(paragraph) && !visit_sentences(paragraph, counted)) return;
      if (cut == std::string_view::npos) break;
      pos = cut + 2;
    }
  }
  if (!any) visit(utf8::trim(text));
}

// How a text is cut: for each chunk, its number of units and its bytes
// (units and the "\n\n" between them). Empty: the text is one chunk, as
// it is, without tags.
struct PlannedChunk {
  std::size_t units = 0;
  std::size_t bytes = 0;
};
using ChunkPlan = std::vector<PlannedChunk>;

// `whole`: the text's count when the caller has it already.
Expected<ChunkPlan> plan_chunks(std::string_view text, std::uint32_t budget, const TokenCounter& count,
                                std::optional<std::uint32_t> whole = std::nullopt) {
  if (is_blank(text)) return ChunkPlan{};
  const std::uint64_t limit = budget == 0 ? 1 : budget;
  if (!whole) {
    auto counted = count(text);
    if (!counted) return std::unexpected(std::move(counted.error()));
    whole = *counted;
  }
  if (*whole <= limit) return ChunkPlan{};

  ChunkPlan plan;
  std::optional<EngineError> error;
  std::uint64_t total = 0;
  std::optional<std::uint64_t> separator_tokens;  // counted once: counting is deterministic
  for_each_unit(text, [&](std::string_view unit) {
    auto u = count(unit);
    if (!u) {
      error = std::move(u.error());
      return false;
    }
    if (plan.empty()) {
      plan.push_back({1, unit.size()});
      total = *u;
      return true;
    }
    if (!separator_tokens) {
      auto s = count("\n\n");
      if (!s) {
        error = std::move(s.error());
        return false;
      }
      separator_tokens = *s;
    }
    if (total + *u + *separator_tokens > limit) {
      plan.push_back({1, unit.size()});
      total = *u;
    } else {
      plan.back().units += 1;
      plan.back().bytes += 2 + unit.size();
      total += *separator_tokens + *u;
    }
    return true;
  });
  if (error) return std::unexpected(std::move(*error));
  return plan;
}

// Writes the planned chunks of `text`, each wrapped, to `write(piece)` in
// order: "<part_i_of_n>\n", the units joined by "\n\n", "\n</part_i_of_n>",
// and "\n\n" between two chunks when `joined`. `done(end)` hears, after
// each chunk, how far into the text its units went.
template <typename Write, typename Done>
void write_chunks(std::string_view text, const ChunkPlan& plan, bool joined, Write&& write, Done&& done) {
  const std::size_t n = plan.size();
  std::size_t chunk = 0;
  std::size_t left = 0;  // units still to write in the current chunk
  for_each_unit(text, [&](std::string_view unit) {
    if (left == 0) {
      if (chunk > 0 && joined) write(common::kPartSeparator);
      write(common::part_opening(chunk + 1, n));
      left = plan[chunk].units;
    } else {
      write("\n\n");
    }
    write(unit);
    if (--left == 0) {
      write(common::part_closing(chunk + 1, n));
      done(static_cast<std::size_t>(unit.data() + unit.size() - text.data()));
      ++chunk;
    }
    return chunk < n;
  });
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
  auto plan = plan_chunks(text, budget, count);
  if (!plan) return std::unexpected(std::move(plan.error()));
  if (plan->empty()) return std::vector<std::string>{std::string(text)};
  std::vector<std::string> chunks;
  chunks.reserve(plan->size());
  bool open = false;
  write_chunks(
      text, *plan, false,
      [&](std::string_view piece) {
        if (!open) chunks.emplace_back();
        open = true;
        chunks.back() += piece;
      },
      [&](std::size_t) { open = false; });
  return chunks;
}

Expected<ChunkedText> chunk_and_join(std::string text, std::uint32_t budget, std::uint8_t tokenizer,
                                     std::optional<std::uint32_t> tokens) {
  auto plan =
      plan_chunks(text, budget, [tokenizer](std::string_view t) { return count_tokens(t, tokenizer); }, tokens);
  if (!plan) return std::unexpected(std::move(plan.error()));
  if (plan->empty()) return ChunkedText{std::move(text), 1};

  const std::size_t n = plan->size();
  std::size_t size = 0;
  for (std::size_t i = 0; i < n; ++i)
    size += common::part_opening(i + 1, n).size() + (*plan)[i].bytes + common::part_closing(i + 1, n).size();
  size += common::kPartSeparator.size() * (n - 1);
  ChunkedText out;
  out.text.reserve(size);
  advise_huge_pages(out.text.data(), out.text.capacity());
  out.count = n;
  // The units are written in text order, so the text before the last
  // written one is done with: its pages go back as the output grows, and
  // the two are not both whole at once.
  std::size_t released = 0;
  write_chunks(
      text, *plan, true, [&](std::string_view piece) { out.text += piece; },
      [&](std::size_t end) {
        if (end - released < (2u << 20)) return;
        wipe(text.data() + released, end - released);
        release_pages(text.data() + released, end - released);
        released = end;
      });
  // The rest of the unchunked text, before it is freed; the part released
  // above reads as zero already and is not touched again.
  wipe(text.data() + released, text.size() - released);
  wipe_resident(text.data() + text.size(), text.capacity() - text.size());
  std::string().swap(text);
  return out;
}

}  // namespace pellorin
