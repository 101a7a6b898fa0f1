// Chunking: cut a sanitized text into parts that fit a token budget, and
// wrap the parts in numbered tags the application recognises again.
//
// A text within the budget (or white space only) comes back as one chunk,
// unchanged and without tags. A longer text is cut at headings ("# ",
// "## "), blank lines and sentence ends, and the pieces are packed greedily;
// a single sentence over the budget becomes a chunk of its own.
//
// Errors: those of count_tokens; nothing partial is returned.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine_error.h"

namespace pellorin {

// Never returns an empty list. A budget of 0 acts as 1.
[[nodiscard]] Expected<std::vector<std::string>> chunk_text(std::string_view text, std::uint32_t budget,
                                                            std::uint8_t tokenizer);

// The same with any token counter (the one above counts with
// count_tokens and the given code). The counter's first error ends the call.
using TokenCounter = std::function<Expected<std::uint32_t>(std::string_view)>;
[[nodiscard]] Expected<std::vector<std::string>> chunk_text_with(std::string_view text, std::uint32_t budget,
                                                                 const TokenCounter& count);

// The chunks of `text` as the pipeline returns them: wrapped and joined by
// "\n\n" into one string (the text itself, taken over, when it is not
// cut), and how many there are. The same chunks as chunk_text, written
// straight into one buffer of the exact size; the text's memory is given
// back while they are written. `tokens`, when given, is the text's own
// count with this tokenizer (the pipeline has it already; counting a long
// text again with a vocabulary takes seconds).
struct ChunkedText {
  std::string text;
  std::size_t count = 1;
};
[[nodiscard]] Expected<ChunkedText> chunk_and_join(std::string text, std::uint32_t budget, std::uint8_t tokenizer,
                                                   std::optional<std::uint32_t> tokens = std::nullopt);

// Wraps chunk i of n as "<part_i_of_n>\n" chunk "\n</part_i_of_n>".
[[nodiscard]] std::vector<std::string> tag_chunk_parts(const std::vector<std::string>& chunks);

}  // namespace pellorin
