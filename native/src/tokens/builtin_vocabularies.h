// The tokenizer vocabularies built into the engine library.
//
// The data is assembled into the library's read-only data at build time
// (from the pinned npm packages, see resources/); nothing is read from disk
// at run time. Each view stays valid for the life of the process.
//
// Thread safety: plain constant data.
#pragma once

#include <string_view>

namespace pellorin {

// Rank files ("<base64 bytes> <rank>" per line) of the OpenAI encodings.
[[nodiscard]] std::string_view builtin_cl100k_rank_file() noexcept;
[[nodiscard]] std::string_view builtin_o200k_rank_file() noexcept;

// The tokenizer definition (tokenizer.json) of the byte-level BPE
// vocabulary of token code 2.
[[nodiscard]] std::string_view builtin_claude_definition() noexcept;

// The WordPiece definition of the name-recognition vocabulary; empty when
// this build carries none (then the name-recognition slot stays absent).
[[nodiscard]] std::string_view builtin_ner_definition() noexcept;

}  // namespace pellorin
