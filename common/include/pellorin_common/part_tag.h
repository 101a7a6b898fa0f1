// The wrapper around each part of a chunked result, shared by the engine's
// chunker, the fallback's chunker and the splitter that reads parts back:
// part i of n is "<part_i_of_n>\n", the part, "\n</part_i_of_n>"; parts are
// joined by "\n\n". A text within its budget is one part without wrapper.
//
// Pure functions and constants; safe on any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pellorin::common {

// "part_i_of_n", the name inside both tags.
[[nodiscard]] inline std::string part_tag_name(std::size_t index, std::size_t total) {
  return "part_" + std::to_string(index) + "_of_" + std::to_string(total);
}

// What goes before part `index` of `total` (1-based): "<part_i_of_n>\n".
[[nodiscard]] inline std::string part_opening(std::size_t index, std::size_t total) {
  return "<" + part_tag_name(index, total) + ">\n";
}

// What goes after it: "\n</part_i_of_n>".
[[nodiscard]] inline std::string part_closing(std::size_t index, std::size_t total) {
  return "\n</" + part_tag_name(index, total) + ">";
}

// Between two wrapped parts.
inline constexpr std::string_view kPartSeparator = "\n\n";

// One wrapped part, for readers: group 1 the index, group 2 the total,
// group 3 the body; the opening's newline is optional and the closing tag
// must carry the same two numbers (Perl and ECMAScript syntax alike).
inline constexpr std::string_view kWrappedPartPattern = R"(<part_(\d+)_of_(\d+)>\n?([\s\S]*?)</part_\1_of_\2>)";

}  // namespace pellorin::common
