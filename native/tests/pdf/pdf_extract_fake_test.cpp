// The reader over a scripted PDFium: every path through loading, page
// walking and character collection, with PDFium's handles counted so that
// none stays open on any path.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pdf/pdf_extract.h"
#include "pdf_test_support.h"

namespace pellorin {
namespace {

using pellorin_test::fake_counter;
using pellorin_test::fake_pdfium;

struct Case {
  const char* name;
  std::string script;
  // Success: the text, the page count and the number of pages visited.
  std::string text;
  std::uint32_t page_count = 0;
  std::size_t pages = 0;
  // Failure: the kind and the message's start.
  std::optional<EngineErrorKind> error = {};
  std::string message = {};
};
// Test names carry the row; the rest of the row need not be printed.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

Case ok(const char* name, std::string script, std::string text, std::uint32_t page_count, std::size_t pages) {
  return Case{name, std::move(script), std::move(text), page_count, pages};
}
Case fails(const char* name, std::string script, EngineErrorKind kind, std::string message) {
  Case c{name, std::move(script), "", 0, 0};
  c.error = kind;
  c.message = std::move(message);
  return c;
}

// Characters 5 points wide on a baseline 50 points below the top of a
// 100-point page: box from y 40 to y 50.
const std::string kPage = "page 100\n";
std::string glyph(char c, int slot) {
  char line[96];
  std::snprintf(line, sizeof line, "c %x %d 40 %d 50\n", c, slot * 5, slot * 5 + 5);
  return line;
}

class PdfExtractFake : public ::testing::TestWithParam<Case> {};

TEST_P(PdfExtractFake, ReadsWhatPdfiumReports) {
  const PdfiumState& pdfium = fake_pdfium();
  ASSERT_TRUE(pdfium.bound()) << pdfium.failure();
  const Case& c = GetParam();
  const auto doc = pdf_extract_with(pdfium.library(), c.script);
  if (c.error) {
    ASSERT_FALSE(doc.has_value()) << doc->text;
    EXPECT_EQ(doc.error().kind, *c.error);
    EXPECT_EQ(doc.error().message.rfind(c.message, 0), 0u) << doc.error().message;
  } else {
    ASSERT_TRUE(doc.has_value()) << doc.error().message;
    EXPECT_EQ(doc->text, c.text);
    EXPECT_EQ(doc->page_count, c.page_count);
    EXPECT_EQ(doc->pages.size(), c.pages);
    EXPECT_EQ(doc->format, DocumentFormat::Pdf);
  }
  EXPECT_EQ(fake_counter(pdfium.library().path(), "fake_pdfium_open_handles"), 0) << "a handle stayed open";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PdfExtractFake,
    ::testing::Values(
        ok("PlainLine", "FAKE\n" + kPage + glyph('a', 0) + glyph('b', 1), "ab", 1, 1),
        // A space without a box right after a glyph keeps the line whole.
        ok("BoxlessSpaceAfterGlyph", "FAKE\n" + kPage + glyph('a', 0) + "c 20 -\n" + glyph('b', 1), "a b", 1, 1),
        // Before any character the space lands on the page's top edge: a
        // line of its own, empty.
        ok("BoxlessSpaceFirstOnPage", "FAKE\n" + kPage + "c 20 -\n" + glyph('a', 0), "\na", 1, 1),
        ok("BoxlessLetterSkipped", "FAKE\n" + kPage + glyph('a', 0) + "c 62 -\n" + glyph('c', 1), "ac", 1, 1),
        ok("NonScalarCodePointsSkipped",
           "FAKE\n" + kPage + glyph('a', 0) + "c d800 5 40 10 50\nc 110000 5 40 10 50\n" + glyph('b', 1), "ab", 1,
           1),
        ok("GeneratedLineBreaksSkipped",
           "FAKE\n" + kPage + glyph('a', 0) + "c d 5 40 5 40\nc a 5 40 5 40\n" + glyph('b', 1), "ab", 1, 1),
        // Which of top and bottom is larger is not relied on.
        ok("BoxEdgesInEitherOrder", "FAKE\n" + kPage + "c 61 5 50 0 40\n" + glyph('b', 1), "ab", 1, 1),
        // Its top counts as 0, which puts it on a line above the rest.
        ok("NotANumberBoxStillReads", "FAKE\n" + kPage + "c 61 nan nan nan nan\n" + glyph('b', 1), "a\nb", 1, 1),
        ok("TwoPagesJoinedByBlankLine",
           "FAKE\n" + kPage + glyph('a', 0) + kPage + glyph('b', 0) + glyph('c', 1), "a\n\nbc", 2, 2),
        ok("PageWithoutTextLayerIsEmpty",
           "FAKE\n" + kPage + "notext\n" + kPage + glyph('a', 0) + glyph('b', 1), "ab", 2, 2),
        // The walk stops at the first page that does not open.
        ok("WalkEndsAtFirstUnopenablePage",
           "FAKE\n" + kPage + glyph('a', 0) + glyph('b', 1) + glyph('c', 2) + "page fail\n" + kPage + glyph('z', 0),
           "abc", 3, 1),
        ok("NegativePageCountIsZero", "FAKE\npages -1\n" + kPage + glyph('a', 0), "a", 0, 1),
        // Pages counted but none of them opens: damage, not an empty
        // document.
        fails("CountedPagesNoneOpens", "FAKE\npages 3\npage fail\n", EngineErrorKind::ParseFailed, "pdf: "),
        // A text page PDFium gave up on for its drawing budget refuses the
        // whole document; a text page that merely fails leaves the page
        // empty (PageWithoutTextLayerIsEmpty).
        fails("TextPageOverDrawingBudget", "FAKE\n" + kPage + glyph('a', 0) + glyph('b', 1) + kPage + "toocomplex\n",
              EngineErrorKind::DocumentTooComplex, "pdf: "),
        ok("ZeroPagesIsEmptySuccess", "FAKE\n", "", 0, 0),
        ok("EnoughVisibleCharacters",
           "FAKE\n" + kPage + glyph('a', 0) + kPage + glyph('b', 0), "a\n\nb", 2, 2),
        fails("OneCharacterOnTwoPages", "FAKE\n" + kPage + glyph('a', 0) + kPage,
              EngineErrorKind::ScannedPdfNeedsOcr, "PDF has pages but no extractable text"),
        fails("NoTextAtAll", "FAKE\n" + kPage + kPage, EngineErrorKind::ScannedPdfNeedsOcr,
              "PDF has pages but no extractable text"),
        // White space does not count as text; a no-break space is white
        // space too.
        fails("OnlyWhiteSpace", "FAKE\n" + kPage + "c a0 0 40 5 50\nc a0 10 40 15 50\n",
              EngineErrorKind::ScannedPdfNeedsOcr, "PDF has pages but no extractable text"),
        fails("PasswordError", "FAKE\nerror 4\n", EngineErrorKind::EncryptedPdf, "password-protected PDF: "),
        fails("SecurityHandlerError", "FAKE\nerror 5\n", EngineErrorKind::EncryptedPdf, "password-protected PDF: "),
        fails("FormatError", "FAKE\nerror 3\n", EngineErrorKind::ParseFailed, "pdf: "),
        fails("UnknownError", "FAKE\nerror 1\n", EngineErrorKind::ParseFailed, "pdf: "),
        // Unparseable bytes that name an encryption dictionary anywhere.
        fails("EncryptMarkerInBrokenBytes", "%PDF-1.7 broken trailer /Encrypt 5 0 R", EngineErrorKind::EncryptedPdf,
              "password-protected PDF: "),
        fails("MarkerAlone", "/Encrypt", EngineErrorKind::EncryptedPdf, "password-protected PDF: "),
        fails("SevenBytesNeverMatch", "/Encryp", EngineErrorKind::ParseFailed, "pdf: ")),
    [](const auto& info) { return std::string(info.param.name); });

// The document's budget: characters kept from all pages together, and
// time. At the limit the document reads; one character more, or a clock
// already past its time, refuses it.
TEST(PdfExtractFake, DocumentBudgetOfCharactersAndTime) {
  const PdfiumState& pdfium = fake_pdfium();
  ASSERT_TRUE(pdfium.bound()) << pdfium.failure();
  const std::string script = "FAKE\n" + kPage + glyph('a', 0) + glyph('b', 1) + kPage + glyph('c', 0) + glyph('d', 1);
  const std::chrono::milliseconds minute = std::chrono::minutes(1);
  struct Row {
    PdfBudgetLimits limits;
    bool reads;
  };
  const Row rows[] = {{{4, minute}, true}, {{3, minute}, false}, {{100, std::chrono::milliseconds(-1)}, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.limits.max_chars);
    const auto doc = pdf_extract_with(pdfium.library(), script, row.limits);
    if (row.reads) {
      ASSERT_TRUE(doc.has_value()) << doc.error().message;
      EXPECT_EQ(doc->text, "ab\n\ncd");
    } else {
      ASSERT_FALSE(doc.has_value());
      EXPECT_EQ(doc.error().kind, EngineErrorKind::DocumentTooComplex);
    }
    EXPECT_EQ(fake_counter(pdfium.library().path(), "fake_pdfium_open_handles"), 0) << "a handle stayed open";
  }
}

// The limits grow with the file from their floor, without a ceiling: a
// document of any length may read whole.
TEST(PdfBudgetLimits, GrowWithTheFileFromTheirFloor) {
  using std::chrono::milliseconds;
  struct Row {
    std::size_t bytes;
    std::size_t chars;
    milliseconds time;
  };
  const Row rows[] = {
      {0, std::size_t{4} << 20, std::chrono::minutes(1)},
      {std::size_t{1} << 20, std::size_t{8} << 20, std::chrono::minutes(1) + milliseconds(10'485)},
      {std::size_t{1} << 30, std::size_t{8} << 30, std::chrono::minutes(1) + milliseconds(10'737'418)},
      {SIZE_MAX, SIZE_MAX, std::chrono::minutes(1) + milliseconds(std::int64_t{1} << 40)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.bytes);
    EXPECT_EQ(pdf_budget_limits(row.bytes).max_chars, row.chars);
    EXPECT_EQ(pdf_budget_limits(row.bytes).max_time, row.time);
  }
}

TEST(PdfExtractFake, LinesCarryTheirPositions) {
  const PdfiumState& pdfium = fake_pdfium();
  ASSERT_TRUE(pdfium.bound()) << pdfium.failure();
  // Two lines on a 300-point page; the box of "b" ends 280 points up.
  const auto doc = pdf_extract_with(pdfium.library(), "FAKE\npage 300\nc 62 0 270 5 280\nc 61 0 40 5 50\n");
  ASSERT_TRUE(doc.has_value()) << doc.error().message;
  ASSERT_EQ(doc->pages.size(), 1u);
  const auto& lines = doc->pages[0].lines;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "b");
  EXPECT_FLOAT_EQ(lines[0].top, 20);
  EXPECT_FLOAT_EQ(lines[1].top, 250);
  EXPECT_FLOAT_EQ(lines[1].page_height, 300);
  EXPECT_EQ(doc->pages[0].text, "b\na");
}

TEST(PdfExtractFake, BoxAboveThePageHasTopZero) {
  const PdfiumState& pdfium = fake_pdfium();
  ASSERT_TRUE(pdfium.bound()) << pdfium.failure();
  const auto doc = pdf_extract_with(pdfium.library(), "FAKE\npage 100\nc 61 0 90 5 130\n");
  ASSERT_TRUE(doc.has_value()) << doc.error().message;
  EXPECT_EQ(doc->pages[0].lines.at(0).top, 0);
}

}  // namespace
}  // namespace pellorin
