// The in-place rewriter against the obvious out-of-place rewrite: the same
// output for pieces that shrink, keep or grow the text, including growth
// that forces the unread rest to move again and again.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/in_place_rewrite.h"

namespace pellorin {
namespace {

// Piece i of the text (pieces of `piece` bytes) becomes `grow(i)` copies of
// itself with its first byte dropped, or is kept when the rule says so.
struct Rule {
  const char* name;
  std::size_t piece;
  std::size_t (*copies)(std::size_t i);  // 0: dropped, 1: kept as is, more: grown
};

std::string reference(const std::string& text, const Rule& rule) {
  std::string out;
  for (std::size_t at = 0, i = 0; at < text.size(); at += rule.piece, ++i) {
    const std::string piece = text.substr(at, rule.piece);
    const std::size_t n = rule.copies(i);
    if (n == 1) {
      out += piece;
      continue;
    }
    for (std::size_t k = 0; k < n; ++k) out += piece.substr(1);
  }
  return out;
}

std::string rewritten(std::string text, const Rule& rule) {
  InPlaceRewriter rw(text);
  std::size_t i = 0;
  while (!rw.rest().empty()) {
    const std::size_t len = std::min(rule.piece, rw.rest().size());
    const std::size_t n = rule.copies(i++);
    if (n == 1) {
      rw.keep(len);
      continue;
    }
    const std::string piece(rw.rest().substr(0, len));
    std::string out;
    for (std::size_t k = 0; k < n; ++k) out += piece.substr(1);
    rw.replace(len, out);
  }
  rw.finish();
  return text;
}

TEST(InPlaceRewriter, GivesWhatAFreshBufferGives) {
  std::string text;
  for (std::uint32_t i = 0; text.size() < 300'000; ++i) text += std::to_string(i * 2654435761u) + ' ';
  const Rule rules[] = {
      {"all kept", 1000, [](std::size_t) -> std::size_t { return 1; }},
      {"all shrink", 700, [](std::size_t) -> std::size_t { return 0; }},
      {"every third grows", 333, [](std::size_t i) -> std::size_t { return i % 3 == 0 ? 2 : 1; }},
      {"all grow threefold", 4096, [](std::size_t) -> std::size_t { return 3; }},
      {"grow late", 50'000, [](std::size_t i) -> std::size_t { return i >= 4 ? 5 : 0; }},
      {"one byte pieces", 1, [](std::size_t i) -> std::size_t { return i % 2; }},
  };
  for (const Rule& rule : rules) {
    SCOPED_TRACE(rule.name);
    const std::string want = reference(text, rule);
    EXPECT_TRUE(rewritten(text, rule) == want);
  }
  EXPECT_EQ(rewritten("", rules[3]), "");
}

TEST(InPlaceRewriter, FinishKeepsWhatWasNotRead) {
  std::string text = "abcdefgh";
  InPlaceRewriter rw(text);
  rw.replace(2, "XYZW");  // grows: "cdefgh" must move out of the way
  rw.keep(1);
  rw.finish();
  EXPECT_EQ(text, "XYZWcdefgh");
}

}  // namespace
}  // namespace pellorin
