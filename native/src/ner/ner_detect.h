// Name recognition: byte ranges of personal names found by the built-in
// token-classification model.
//
// Thread safety: any thread may call; the model session is created once per
// process and runs one inference at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace pellorin {

struct NerSpan {
  std::size_t start = 0;  // byte offsets into the text, on character boundaries
  std::size_t end = 0;
  float score = 0;
  std::uint8_t tag = 0;
};

// Name spans in ascending order of start; never fails (a missing model or
// any failure yields fewer or no spans).
[[nodiscard]] std::vector<NerSpan> ner_detect_names(std::string_view text);

// True when the built-in model loaded; the first call loads it.
[[nodiscard]] bool ner_model_available();

}  // namespace pellorin
