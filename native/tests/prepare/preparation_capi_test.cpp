// Preparation switches as the application sets them.
#include "capi_fixture.h"

using namespace pellorin_test;

namespace {

// Each case sets the four switches and checks the prepared markdown; with all four at zero the
// text comes back byte for byte, soft hyphen and repeated "H" lines included.
TEST(Preparation, StagesFollowTheirSwitches) {
  struct Case {
    const char* name;
    std::string text;
    // Switches as the request takes them, zero for off and one for on, copied into the request
    // fields in the loop below.
    uint8_t strip, scrub, layout, wrap;
    std::string expected;
  };
  const Case cases[] = {
      {"everything off", "H\nco\xC2\xAD\nop\n\nH\nb", 0, 0, 0, 0, "H\nco\xC2\xAD\nop\n\nH\nb"},
      {"strip only", "H\na\n\nH\nb", 1, 0, 0, 0, "a\n\nb"},
      // Without scrubbing the soft hyphen reaches the layout pass, which joins
      // the word; with scrubbing it is gone first and the lines join by space.
      {"layout keeps hyphenated word", "co\xC2\xAD\noperate", 0, 0, 1, 0, "cooperate"},
      {"scrub then layout", "co\xC2\xAD\noperate", 0, 1, 1, 0, "co operate"},
      {"scrub normalises", "\xEF\xAC\x81le", 0, 1, 0, 0, "file"},
      {"no scrub, no normalisation", "\xEF\xAC\x81le", 0, 0, 0, 0, "\xEF\xAC\x81le"},
      {"wrap", "x", 0, 0, 0, 1, "<context>\nx\n</context>\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The lambda edits only the four switch fields of the request that sanitize_text hands it.
    Result r = sanitize_text(c.text, [&](SanitizeRequestFfi& q) {
      q.stripHeadersFooters = c.strip;
      q.scrubPii = c.scrub;
      q.normalizeLayout = c.layout;
      q.wrapXml = c.wrap;
    });
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.markdown, c.expected);
    // Whatever the switches, the source field must stay the input text.
    EXPECT_EQ(r.source, c.text) << "the source text is the text before preparation";
  }
}

// The original count is taken before preparation, so it matches; stripping the two "Head" lines
// and adding the context tags change the prepared text, so the sanitized counts differ.
TEST(Preparation, OriginalTokensIgnorePreparation) {
  const std::string text = "Head\nbody text here\n\nHead\nmore body";
  Result plain = sanitize_text(text);
  Result prepared = sanitize_text(text, [](SanitizeRequestFfi& q) {
    q.stripHeadersFooters = 1;
    q.wrapXml = 1;
  });
  EXPECT_EQ(plain.original_tokens, prepared.original_tokens);
  EXPECT_NE(plain.sanitized_tokens, prepared.sanitized_tokens);
}

}  // namespace
