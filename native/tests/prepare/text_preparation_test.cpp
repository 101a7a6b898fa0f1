// Header/footer stripping, normalisation and layout repair.
#include <gtest/gtest.h>

#include "pipeline.h"
#include "prepare/text_preparation.h"

namespace pellorin {
namespace {

// One table row: the name labels the case through SCOPED_TRACE, and input and expected are
// compared after a single preparation call.
struct TextCase {
  const char* name;
  std::string input;
  std::string expected;
};

// Only layout normalisation is on, so stripping, scrubbing and wrapping cannot change what these
// cases see.
PipelineOptions layout_only() {
  PipelineOptions o;
  o.normalize_layout = true;
  return o;
}

// A line joins the next with a space only when its last non-white character is a lowercase letter
// or digit, the next line starts with a lowercase letter, and the line is no heading, fence or
// list item; "Total 5\nitems" ends in '5' before 'i', so it joins.
TEST(Layout, Passes) {
  // Traced soft-hyphen case: in "co\xC2\xAD\r\noperate" the hyphen goes, but the byte after it is
  // '\r', not '\n', so the line break stays; the line "co\r" ends in 'o' once its white space is
  // ignored, and it joins "operate" with a space, leaving the '\r' inside the joined line. In
  // "A\n\n \n\nB" the space line breaks the run of line breaks, so none is cut; the trailing
  // white-space pass then removes the space, leaving four.
  const TextCase cases[] = {
      {"wrapped sentence", "the quick\nbrown fox", "the quick brown fox"},
      {"digit before wrap", "Total 5\nitems", "Total 5 items"},
      {"sentence end", "Hello.\nworld", "Hello.\nworld"},
      {"dash list item", "- item\nmore", "- item\nmore"},
      {"lone dash list item", "  -\nmore", "  -\nmore"},
      {"star list item", "* item\nmore", "* item\nmore"},
      {"numbered item", "1. item\nmore", "1. item\nmore"},
      {"numbered item with paren", "12) item\nmore", "12) item\nmore"},
      {"heading", "# Title\nbody", "# Title\nbody"},
      {"indented heading", "  # Title\nbody", "  # Title\nbody"},
      {"code fence", "```python\ncode", "```python\ncode"},
      {"upper-case end", "NAME\nsmith", "NAME\nsmith"},
      {"upper-case start", "end\nNext", "end\nNext"},
      {"negative number is no list item", "-5 degrees\nbelow", "-5 degrees below"},
      {"dash glued to word is no list item", "-x and\nmore", "-x and more"},
      {"digits then letter", "3rd item\nnext", "3rd item next"},
      {"next line indented", "word\n next", "word\n next"},
      {"soft hyphen at wrap", "co\xC2\xAD\noperate", "cooperate"},
      {"soft hyphen inside word", "co\xC2\xADoperate", "cooperate"},
      {"soft hyphen before CRLF keeps the CRLF", "co\xC2\xAD\r\noperate", "co\r operate"},
      {"four line breaks", "a\n\n\n\nb", "a\n\nb"},
      {"spaces end a run of line breaks", "A\n\n \n\nB", "A\n\n\n\nB"},
      {"trailing white space", "A  \t\nB\r", "A\nB"},
      // The wrapped-line test looks at the line without its trailing white
      // space, so the padding survives inside the joined line.
      {"padded wrapped line", "a  \t\nb", "a  \t b"},
      {"empty", "", ""},
      {"three line joins in a row", "one\ntwo\nthree\nfour", "one two three four"},
      // A piece of an address at either side stays on its line, for the
      // e-mail detector to join; whole addresses wrap like words.
      {"address cut in its domain", "mail jane.doe@exam\nple.com", "mail jane.doe@exam\nple.com"},
      {"address cut in its local part", "accounts.payabl\ne@northwind-", "accounts.payabl\ne@northwind-"},
      {"address cut after its last dot", "jane@example.c\nom", "jane@example.c\nom"},
      {"whole address before the wrap", "write to jane@example.com\nfor details", "write to jane@example.com for details"},
      {"whole address after the wrap", "contact\nwerner@example.com)", "contact werner@example.com)"},
      {"handle without a domain", "ping @john\nabout it", "ping @john\nabout it"},
  };
  // Each case runs through the full sanitizer output path, not the layout pass alone.
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sanitizer_output(c.input, layout_only()), c.expected);
  }
}

// Code is kept line for line: the wrapped-line, blank-line and trailing
// white-space passes leave the lines between an opening and a closing fence
// as they are. A fence that nothing closes is no code block.
TEST(Layout, FencedCodeBlocksKeepTheirLines) {
  // A block closes only on a fence with the same mark, at least as long as the opener, and nothing
  // but white space after its run. In the last case the closing fence opens nothing, and the final
  // "```" finds no closer, so "b" and "c" join as prose.
  const TextCase cases[] = {
      {"code between fences", "Notes:\n```\ncode line one: jane@example.com\ncode line two: keep  spacing  \ncode three\n```\n",
       "Notes:\n```\ncode line one: jane@example.com\ncode line two: keep  spacing  \ncode three\n```\n"},
      {"blank lines inside code", "```\na\n\n\n\nb\n```\n\n\n\nthe end", "```\na\n\n\n\nb\n```\n\nthe end"},
      {"prose after the block is repaired", "```\nx = 1\n```\nthe text\nwraps here", "```\nx = 1\n```\nthe text wraps here"},
      {"tilde fence with an info string", "~~~python\nprint(x)\nreturn y\n~~~", "~~~python\nprint(x)\nreturn y\n~~~"},
      {"indented fences", "   ```\n  indented\n  code\n   ```", "   ```\n  indented\n  code\n   ```"},
      {"a longer closing fence closes", "````\na\nb\n`````\nc\nd", "````\na\nb\n`````\nc d"},
      {"a shorter fence does not close", "````\na\nb\n```\nc\nd\n````", "````\na\nb\n```\nc\nd\n````"},
      {"the other mark does not close", "```\na\nb\n~~~\nc\n```", "```\na\nb\n~~~\nc\n```"},
      {"carriage returns go, spaces stay", "```\r\nkeep  \r\nlines\r\n```\r\n", "```\nkeep  \nlines\n```\n"},
      {"an unclosed fence is prose", "```\nthe quick\nbrown fox", "```\nthe quick brown fox"},
      {"an unclosed tilde fence is prose", "~~~ note\nthe quick\nbrown fox", "~~~ note the quick brown fox"},
      {"four spaces make no fence", "    ```\nthe quick\nbrown\n    ```", "    ```\nthe quick brown\n    ```"},
      {"a backtick in the info string opens nothing", "``` a`b\nx y\nz\n```", "``` a`b\nx y z\n```"},
      {"the closing fence opens no second block", "```\na\n```\nb\nc\n```", "```\na\n```\nb c\n```"},
  };
  // Same path as the plain layout cases, so fenced lines must survive every pass.
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sanitizer_output(c.input, layout_only()), c.expected);
  }
}

// The wrapper sees the text after layout: "a\n\n\n\nb  " first becomes "a\n\nb" and is then put
// between "<context>\n" and "\n</context>\n". With default options "x\n" keeps its trailing line
// break.
TEST(Layout, ContextWrapperComesLast) {
  PipelineOptions o;
  o.wrap_xml = true;
  EXPECT_EQ(sanitizer_output("", o), "<context>\n\n</context>\n");
  o.normalize_layout = true;
  EXPECT_EQ(sanitizer_output("a\n\n\n\nb  ", o), "<context>\na\n\nb\n</context>\n");
  EXPECT_EQ(sanitizer_output("x\n", PipelineOptions{}), "x\n");
}

// Removal of controls, soft hyphens, zero-width characters, the byte-order mark and the Mongolian
// vowel separator comes before NFKC, which is why "e", a zero-width space and a combining acute
// end as one composed character; tab, LF and CR are kept.
TEST(Normalize, RemovesInvisiblesAndAppliesNfkc) {
  const TextCase cases[] = {
      {"ligature", "\xEF\xAC\x81le", "file"},
      {"no-break space", "a\xC2\xA0" "b", "a b"},
      {"combining accent composes", "e\xCC\x81", "\xC3\xA9"},
      {"form feed and vertical tab", "a\fb\vc", "abc"},
      {"zero-width characters", "1\xE2\x80\x8B" "2\xE2\x80\x8C" "3\xE2\x80\x8D" "4\xE2\x81\xA0" "5", "12345"},
      {"byte-order mark", "\xEF\xBB\xBFtext", "text"},
      {"mongolian vowel separator", "a\xE1\xA0\x8E" "b", "ab"},
      {"soft hyphen", "co\xC2\xADop", "coop"},
      {"C1 controls and DEL", "a\x7F" "b\xC2\x80" "c\xC2\x9F" "d", "abcd"},
      {"NUL", std::string("a\0b", 3), "ab"},
      {"tab, line feed and carriage return stay", "a\tb\r\nc", "a\tb\r\nc"},
      {"full-width digits", "\xEF\xBC\x91\xEF\xBC\x92", "12"},
      {"hangul jamo compose", "\xE1\x84\x80\xE1\x85\xA1", "\xEA\xB0\x80"},
      {"private use stays", "\xEE\x80\x80", "\xEE\x80\x80"},
      {"removal lets marks compose across the gap", "e\xE2\x80\x8B\xCC\x81", "\xC3\xA9"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(normalize_text(c.input), c.expected);
  }
}

// Blocks are split on "\n\n", and white-space-only blocks are dropped and not counted. A first or
// last line is removed when it repeats in at least max(2, blocks - 1) blocks: three blocks need
// two, four need three. Only blocks holding a line break lose an edge, and a single block returns
// the input unchanged.
TEST(HeadersFooters, TextMode) {
  const TextCase cases[] = {
      {"two blocks share a header", "Report\nfirst part\n\nReport\nsecond part", "first part\n\nsecond part"},
      {"three blocks, threshold two", "Report\na\n\nReport\nb\n\nSummary\nc", "a\n\nb\n\nSummary\nc"},
      {"four blocks need three", "Report\na\n\nReport\nb\n\nX\nc\n\nY\nd", "Report\na\n\nReport\nb\n\nX\nc\n\nY\nd"},
      {"four blocks with three", "Report\na\n\nReport\nb\n\nReport\nc\n\nY\nd", "a\n\nb\n\nc\n\nY\nd"},
      {"footer", "a\nPage\n\nb\nPage", "a\n\nb"},
      {"keys collapse white space", "Acme  Corp\na\n\n Acme Corp \nb", "a\n\nb"},
      {"block of only the repeated line keeps it", "Report\n\nReport\nbody", "Report\n\nbody"},
      {"numbered footers differ", "a\nPage 1 of 9\n\nb\nPage 2 of 9", "a\nPage 1 of 9\n\nb\nPage 2 of 9"},
      {"blank block dropped", "A\n\n \n\nB", "A\n\nB"},
      {"extra line breaks dropped", "A\n\n\n\nB", "A\n\nB"},
      {"no double line break", "A\nB\nC", "A\nB\nC"},
      {"single block returned as is", "  A\n\n  \n\n", "  A\n\n  \n\n"},
      {"header and footer from one two-line block each", "H\nF\n\nH\nF", "F\n\nF"},
      {"trailing newline makes an empty last line", "H\nx\n\nH\ny\n", "x\n\ny\n"},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A document with text and no pages, so stripping works in text mode.
    ExtractedDocument doc;
    doc.text = c.input;
    EXPECT_EQ(strip_headers_footers(doc), c.expected);
  }
}

// Keys pass through collapse_whitespace before counting, so " x " and "x\t" both count as "x";
// empty keys never count, and the threshold is the same max(2, blocks - 1).
TEST(HeadersFooters, FindRepeatedLineThresholds) {
  struct Case {
    std::vector<std::string_view> candidates;
    std::size_t blocks;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {{"a"}, 1, std::nullopt},
      {{"a", "a"}, 2, "a"},
      {{"a", "b"}, 2, std::nullopt},
      {{"a", "a", "b"}, 3, "a"},
      {{"a", "a", "b", "c"}, 4, std::nullopt},
      {{"a", "a", "a", "c"}, 4, "a"},
      {{"", "", ""}, 3, std::nullopt},
      {{" x ", "x\t"}, 2, "x"},
  };
  for (const Case& c : cases) EXPECT_EQ(find_repeated_line(c.candidates, c.blocks), c.expected);
}

// Builds a PdfLine from text, top position and height, in that order; the height defaults to 800.
PdfLine line(std::string text, float top, float height = 800) { return {std::move(text), top, height}; }

// The text is ignored once pages have lines. "Confidential" near the top of three pages goes,
// while the copy at 400 stays as body. The numbered footers differ and stay. Pages left empty,
// whether blank or emptied by stripping, add no "\n\n", and lines on a page of zero height are
// never candidates.
TEST(HeadersFooters, PageMode) {
  ExtractedDocument doc;
  doc.text = "ignored in page mode";
  doc.pages = {
      {"", {line("Confidential", 20), line("Body one", 300), line("Confidential", 400), line("Page 1 of 2", 780)}},
      {"", {line("Confidential", 30), line("Body two", 300), line("Page 2 of 2", 780), line("Only here", 790)}},
      {"", {}},
      {"", {line("Confidential", 20)}},  // page left empty adds no separator
      {"", {line("Note", 10, 0), line("Note", 10, 0)}},  // no height: never in the zone
  };
  EXPECT_EQ(strip_headers_footers(doc),
            "Body one\nConfidential\nPage 1 of 2\n\nBody two\nPage 2 of 2\nOnly here\n\nNote\nNote");
}

// Both "Top" lines on one page count once, so one page gives a count of one and neither line is
// removed.
TEST(HeadersFooters, PageModeCountsALineOncePerPage) {
  ExtractedDocument doc;
  doc.pages = {{"", {line("Top", 10), line("Top", 15), line("Body", 400)}}};
  EXPECT_EQ(strip_headers_footers(doc), "Top\nTop\nBody");
}

// Pages without any lines give nothing to place, so the text-mode split of doc.text decides.
TEST(HeadersFooters, PagesWithoutLinesUseTextMode) {
  ExtractedDocument doc;
  doc.text = "H\na\n\nH\nb";
  doc.pages = {{"", {}}, {"", {}}};
  EXPECT_EQ(strip_headers_footers(doc), "a\n\nb");
}

// Through the pipeline, each page's "Acme" line goes and the pages are joined by a blank line,
// while source_text stays the extracted text.
TEST(HeadersFooters, PageModeThroughThePipeline) {
  ExtractedDocument doc;
  doc.text = "Acme\nbody one\nAcme\nbody two";
  doc.pages = {{"Acme\nbody one", {line("Acme", 5), line("body one", 200)}},
               {"Acme\nbody two", {line("Acme", 5), line("body two", 200)}}};
  doc.page_count = 2;
  PipelineOptions o;
  o.strip_headers_footers = true;
  auto out = run_pipeline_on(doc, o, 255);
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(out->markdown, "body one\n\nbody two");
  EXPECT_EQ(out->source_text, doc.text);
  EXPECT_EQ(out->page_count, 2u);
  EXPECT_EQ(out->original_tokens, 7u);  // 26 characters of the extracted text
}

// first_line and last_line cut at the first and last '\n', so a trailing break gives an empty last
// line. collapse_whitespace trims and turns each run of white space, ideographic and no-break
// spaces included, into one ASCII space.
TEST(Helpers, LinesAndKeys) {
  EXPECT_EQ(first_line("a\nb\nc"), "a");
  EXPECT_EQ(first_line("abc"), "abc");
  EXPECT_EQ(last_line("a\nb\nc"), "c");
  EXPECT_EQ(last_line("a\n"), "");
  EXPECT_EQ(collapse_whitespace("  a \t\xE3\x80\x80 b\xC2\xA0\n"), "a b");
  EXPECT_EQ(collapse_whitespace(" \t "), "");
}

}  // namespace
}  // namespace pellorin
