// The reader over the PDFium this build provides, on small PDFs made by
// fixtures/make_fixtures.py.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "pdf/pdf_extract.h"
#include "pdf_test_support.h"

namespace pellorin {
namespace {

using pellorin_test::fixture;

#define SHALOM "\u05e9\u05dc\u05d5\u05dd"
#define OLAM "\u05e2\u05d5\u05dc\u05dd"

struct Case {
  const char* file;
  std::optional<EngineErrorKind> error;
  std::string text = {};
  std::uint32_t page_count = 0;
};
// Test names carry the row; the rest of the row need not be printed.
void PrintTo(const Case& c, std::ostream* os) { *os << c.file; }

class PdfExtractFixture : public ::testing::TestWithParam<Case> {};

TEST_P(PdfExtractFixture, ReadsTheDocument) {
  const Case& c = GetParam();
  const auto doc = pdf_extract(fixture(c.file));
  if (c.error) {
    ASSERT_FALSE(doc.has_value()) << doc->text;
    EXPECT_EQ(doc.error().kind, *c.error) << doc.error().message;
    return;
  }
  ASSERT_TRUE(doc.has_value()) << doc.error().message;
  EXPECT_EQ(doc->text, c.text);
  EXPECT_EQ(doc->page_count, c.page_count);
  EXPECT_EQ(doc->pages.size(), c.page_count);
  // Page texts are their lines joined, and make up the document text.
  std::string joined;
  for (const PdfPageText& page : doc->pages) {
    std::string lines;
    for (std::size_t i = 0; i < page.lines.size(); ++i) lines += (i ? "\n" : "") + page.lines[i].text;
    EXPECT_EQ(page.text, lines);
    if (!page.text.empty()) joined += (joined.empty() ? "" : "\n\n") + page.text;
  }
  EXPECT_EQ(joined, doc->text);
}

const std::string kRunningHeader =
    "Confidential\nConfidential\nBody text page 1\nPage 1 of 2\n\nConfidential\nBody text page 2\nPage 2 of 2";

const char* const kEleanorRow =
    "Eleanor Whitfield\teleanor.whitfield@example.co.uk\t+44 20 7946 0958\t4111 1111 1111 1111\tGB82 WEST 1234 5698 7654 32";
const char* const kTightRows =
    "Name\tIBAN\tAmount\tPhone\tSSN\n"
    "Sofia Castellanos\tGB29 NWBK 6016 1331 9268 19\t6120.82\t+44 20 7946 0958\t457-55-5462\n"
    "George Moreau\tNL91 ABNA 0417 1643 00\t98765.25\t020 7946 0018\t219-09-9999\n"
    "Yours sincerely,\nRobert Ashdown";
const char* const kAmeliaRow =
    "Amelia Whitfield\tamelia.w@school.example.com\t(212) 555-0143\t3782 822463 10005\tFR14 2004 1010 0505 0001 3M02 606";
const char* const kTwoColumns =
    "A Short History\nRivers have long shaped the towns\nthat grew along their banks and\ngave them water and trade "
    "routes\nfor many hundreds of years now.\ndownstream while creating\nhabitats for otters and voles\nthe banks were "
    "planted with\nwillows and alders again\nby the volunteers of the town\nover several long summers.";

INSTANTIATE_TEST_SUITE_P(
    Fixtures, PdfExtractFixture,
    ::testing::Values(
        // 3 points after 'a' is a word gap; 1.4 after 'd' is not; words
        // set apart by a gap alone are still two words.
        Case{"gaps.pdf", {}, "a b\nde\nHello world\nfrom the", 1},
        // The raised '2' is a line of its own on the 100-point page and
        // joins, in its place, on the 800-point page.
        Case{"superscript.pdf", {}, "2\nE=mc\n\nE=mc2", 2},
        Case{"rotated.pdf", {}, "a b\nde\nHello world\nfrom the", 1},
        Case{"running_header.pdf", {}, kRunningHeader, 2},
        Case{"text_on_page_two.pdf", {}, "Only page two has text", 3},
        Case{"zero_pages.pdf", {}, "", 0},
        Case{"legacy_hebrew.pdf", {}, SHALOM " " OLAM, 1},
        Case{"french_accents.pdf", {}, "Tr\u00e8s \u00e9l\u00e9gant caf\u00e9 \u00e0 c\u00f4t\u00e9 de la for\u00eat", 1},
        Case{"visual_hebrew.pdf", {}, SHALOM " abc 12/05/2024\n(" SHALOM ")", 1},
        // 1.3 points between 4-point glyphs: a word gap between Hebrew
        // letters, none between Latin ones.
        Case{"hebrew_gap.pdf", {}, "\u05d0 \u05d1\nxy", 1},
        // Glyphs mapped to LF and CR inside a line are dropped like the
        // breaks PDFium generates between lines, box or not: a break
        // inside a line's text would split it behind the back of header
        // stripping and layout repair. The gap each leaves reads as a word
        // gap.
        Case{"line_break_glyphs.pdf", {}, "ab cd ef", 1},
        // A table of fixtures/table_cells.html as office programs print
        // it: one row a line, cells apart by a tab, each cell's wrapped
        // lines joined as the DOCX holds them, whether the cell reaches the
        // next one with a single space (the e-mail beside the phone
        // number), is centred between the lines of a taller one, or wraps
        // over four lines; the headings centred in their cells are cells
        // too.
        Case{"table_cells_libreoffice.pdf", {}, std::string("Dear Ms Whitfield,\nName\tE-mail\tPhone\tCard\tIBAN\n") + kEleanorRow + "\n" + kAmeliaRow + "\nYours sincerely,\nRobert Ashdown", 1},
        Case{"table_cells_pandoc.pdf", {}, std::string("Letter\nDear Ms Whitfield,\nName\tE-mail\tPhone\tCard\tIBAN\n") + kEleanorRow + "\n" + kAmeliaRow + "\nYours sincerely,\nRobert Ashdown", 1},
        // A table of fixtures/table_tight_cells.html: LibreOffice sets its
        // cells one word space apart (the amounts right-aligned, nothing
        // but the rows' alignment tells the columns); pandoc's narrow
        // columns wrap the IBANs and phone numbers at their spaces.
        Case{"table_tight_cells_libreoffice.pdf", {}, std::string("Dear Mr Moreau,\n") + kTightRows, 1},
        Case{"table_tight_cells_pandoc.pdf", {}, std::string("Accounts\nDear Mr Moreau,\n") + kTightRows, 1},
        // Two columns of prose beside a heading whose tolerance spans two
        // lines of the second column: read one column after the other,
        // as pdftotext reads them, every word whole.
        Case{"two_columns.pdf", {}, kTwoColumns, 1},
        // Opens with the empty password.
        Case{"encrypted_owner_only.pdf", {}, kRunningHeader, 2},
        Case{"encrypted_user.pdf", EngineErrorKind::EncryptedPdf},
        Case{"image_only.pdf", EngineErrorKind::ScannedPdfNeedsOcr},
        Case{"one_char_two_pages.pdf", EngineErrorKind::ScannedPdfNeedsOcr}),
    [](const auto& info) {
      std::string name = info.param.file;
      name = name.substr(0, name.find('.'));
      std::erase(name, '_');
      return name;
    });

// Header and footer stripping compares lines by their place on the page:
// the running header sits in the top tenth, the body outside both tenths.
TEST(PdfExtractFixture, LinesCarryTheirPlaceOnThePage) {
  const auto doc = pdf_extract(fixture("running_header.pdf"));
  ASSERT_TRUE(doc.has_value()) << doc.error().message;
  ASSERT_EQ(doc->pages.size(), 2u);
  for (const PdfPageText& page : doc->pages) {
    ASSERT_GE(page.lines.size(), 3u);
    const PdfLine& header = page.lines.front();
    const PdfLine& footer = page.lines.back();
    EXPECT_EQ(header.text, "Confidential");
    EXPECT_FLOAT_EQ(header.page_height, 200);
    // Drawn with its baseline 12 points below the top edge, 9 points high.
    EXPECT_GT(header.top, 0);
    EXPECT_LT(header.top, 0.1f * 200);
    EXPECT_GT(footer.top, 0.9f * 200);
    for (std::size_t i = 1; i + 1 < page.lines.size(); ++i) {
      EXPECT_GT(page.lines[i].top, 0.1f * 200) << page.lines[i].text;
      EXPECT_LT(page.lines[i].top, 0.9f * 200) << page.lines[i].text;
    }
  }
}

TEST(PdfExtractFixture, UnreadableBytesAreParseFailures) {
  for (const std::string& bytes : {std::string("%PDF-1.4\n"), std::string("%PDF-1.7\n1 0 obj << >> endobj\n"),
                                  fixture("gaps.pdf").substr(0, 200)}) {
    const auto doc = pdf_extract(bytes);
    ASSERT_FALSE(doc.has_value()) << doc->text;
    EXPECT_EQ(doc.error().kind, EngineErrorKind::ParseFailed);
    EXPECT_EQ(doc.error().message.rfind("pdf: ", 0), 0u) << doc.error().message;
  }
}

// The application reads documents on several worker threads at once.
TEST(PdfExtractFixture, ConcurrentReadsAgree) {
  const std::string files[] = {"running_header.pdf", "visual_hebrew.pdf", "superscript.pdf"};
  std::vector<std::string> expected;
  for (const std::string& f : files) {
    const auto doc = pdf_extract(fixture(f));
    ASSERT_TRUE(doc.has_value()) << doc.error().message;
    expected.push_back(doc->text);
  }
  std::vector<std::string> bytes;
  for (const std::string& f : files) bytes.push_back(fixture(f));
  std::vector<std::vector<std::string>> seen(4);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < seen.size(); ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 5; ++round)
        for (const std::string& b : bytes) {
          const auto doc = pdf_extract(b);
          seen[t].push_back(doc ? doc->text : "error: " + doc.error().message);
        }
    });
  }
  for (std::thread& t : threads) t.join();
  for (const auto& texts : seen) {
    ASSERT_EQ(texts.size(), 5 * expected.size());
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i], expected[i % expected.size()]);
  }
}

}  // namespace
}  // namespace pellorin
