// The name model and its WordPiece definition built into this library.
//
// Both are embedded at build time from the folder named by the CMake option
// PELLORIN_NER_MODEL_DIR (model.onnx and tokenizer.json); a build without
// it embeds nothing and both views are empty. Test and benchmark programs
// link their own generated model in place of the configured one.
//
// Thread safety: read-only data that lives as long as the process.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace pellorin {

[[nodiscard]] std::span<const std::byte> ner_builtin_model() noexcept;
[[nodiscard]] std::string_view ner_builtin_vocabulary() noexcept;

// Lets the kernel drop the model's pages from memory once a session has its
// own copy of the weights (the bytes stay valid: touching them reads them
// back from the library file). Saves the model's size in resident memory
// for the rest of the process.
void ner_release_builtin_model_pages() noexcept;

}  // namespace pellorin
