// Hostile PDFs through the reader over the PDFium this build provides:
// the fuzz finds (regressions/) and hand-made ones that each ask for more
// of one kind of work than a page or a document may spend, or carry one
// kind of damage (hostile/, made by hostile/make_hostile.py). Each must
// end with its outcome; how fast it ends is the benchmark's business
// (native/bench/hostile).
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>

#include "pdf/pdf_extract.h"
#include "pdf_test_support.h"

namespace pellorin {
namespace {

struct Case {
  const char* file;  // under this folder
  std::optional<EngineErrorKind> error;
  std::string text = {};
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.file; }

class PdfHostile : public ::testing::TestWithParam<Case> {};

// `line` on each of `count` pages, or on `count` lines of one page.
std::string repeated(const std::string& line, int count, const std::string& separator) {
  std::string text = line;
  for (int k = 1; k < count; ++k) text += separator + line;
  return text;
}

// Its map turns capitals into small letters.
std::string sane_pages_text() {
  std::string text = "hello from the page";
  for (int page = 1; page < 300; ++page) text += "\n\nhello from the page";
  return text;
}

TEST_P(PdfHostile, EndsWithItsOutcome) {
  const Case& c = GetParam();
  const auto doc = pdf_extract(pellorin_test::read_file(std::string(PELLORIN_PDF_TESTS) + "/" + c.file));
  if (c.error) {
    ASSERT_FALSE(doc.has_value()) << doc->text.substr(0, 200);
    EXPECT_EQ(doc.error().kind, *c.error) << doc.error().message;
    return;
  }
  ASSERT_TRUE(doc.has_value()) << doc.error().message;
  EXPECT_EQ(doc->text, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PdfHostile,
    ::testing::Values(
        // Glyphs past the page's budget long before the stream's end.
        Case{"regressions/pdf_content_bomb_200MB.pdf", EngineErrorKind::DocumentTooComplex},
        // Forms 30 deep, each drawing the next twice.
        Case{"regressions/pdf_form_exponential_2e30.pdf", EngineErrorKind::DocumentTooComplex},
        // Refused before Poppler sizes its table by object 9,878,198; the
        // bytes name /Encrypt, so the refusal reads as encryption.
        Case{"regressions/pdf-huge-object-number-slow.pdf", EngineErrorKind::EncryptedPdf},
        Case{"regressions/pdf-huge-object-number-slow-2.pdf", EngineErrorKind::EncryptedPdf},
        // A page tree that cannot be counted is damage, not an empty
        // document.
        Case{"regressions/pdf-page-count-2e9.pdf", EngineErrorKind::ParseFailed},
        Case{"hostile/page_tree_without_count.pdf", EngineErrorKind::ParseFailed},
        Case{"hostile/object_number_9000000.pdf", EngineErrorKind::ParseFailed},
        Case{"hostile/trailer_size_9000000.pdf", EngineErrorKind::ParseFailed},
        Case{"hostile/xref_section_at_8999999.pdf", EngineErrorKind::ParseFailed},
        // Forms within forms read as usual while they stay within bounds.
        Case{"hostile/forms_nested_five.pdf", {}, "Deep form text"},
        Case{"hostile/forms_nested_forty.pdf", EngineErrorKind::DocumentTooComplex},
        Case{"hostile/form_drawn_200000_times.pdf", EngineErrorKind::DocumentTooComplex},
        // Soft masks are groups, not forms: the operator count stops them.
        Case{"hostile/soft_masks_2e30.pdf", EngineErrorKind::DocumentTooComplex},
        // Content that runs no operator: only the byte count stops it.
        Case{"hostile/content_80MiB_of_spaces.pdf", EngineErrorKind::DocumentTooComplex},
        Case{"hostile/contents_array_200_times.pdf", EngineErrorKind::DocumentTooComplex},
        Case{"hostile/operators_6_million.pdf", EngineErrorKind::DocumentTooComplex},
        // Measured before the page is drawn: Poppler would read it whole.
        Case{"hostile/font_program_200MiB.pdf", EngineErrorKind::DocumentTooComplex},
        // A program Poppler reads whole each time it loads the font, on
        // every page and at every drawing of a form, for the encoding that
        // turns the pages' "ABCD" into "Helo": a Type 1 program's is read
        // once, a CFF program's costs its size at every load.
        Case{"hostile/type1_program_20MiB_on_30_pages.pdf", {}, repeated("Helo", 30, "\n\n")},
        Case{"hostile/pfb_program_20MiB_on_30_pages.pdf", {}, repeated("Helo", 30, "\n\n")},
        Case{"hostile/type1_program_20MiB_in_form_drawn_30_times.pdf", {}, repeated("Helo", 30, "\n")},
        Case{"hostile/cff_program_on_30_pages.pdf", {}, repeated("Helo", 30, "\n\n")},
        // A TrueType program is never read past its first bytes to load
        // the font: it costs nothing again, whatever its size.
        Case{"hostile/truetype_program_20MiB_on_30_pages.pdf", {}, repeated("ABCD", 30, "\n\n")},
        Case{"hostile/cff_program_20MiB_on_30_pages.pdf", EngineErrorKind::DocumentTooComplex},
        // A program embedded whole, as books do, on every page: read whole.
        Case{"hostile/cff_program_120KB_on_600_pages.pdf", {}, repeated("Helo", 600, "\n\n")},
        // Encrypted, a program is read as stored at every load.
        Case{"hostile/type1_program_encrypted_on_30_pages.pdf", {}, repeated("Helo", 30, "\n\n")},
        Case{"hostile/type1_program_20MiB_encrypted_on_30_pages.pdf", EngineErrorKind::DocumentTooComplex},
        // A page may hold glyphs by its area: a letter page not 300,000,
        // a sheet the size of A0 does.
        Case{"hostile/glyphs_300000.pdf", EngineErrorKind::DocumentTooComplex},
        Case{"hostile/glyphs_300000_on_a0_sheet.pdf", {}, std::string(300000, 'x')},
        // ToUnicode maps whose parsing costs Poppler seconds, charged before
        // it parses them: one map, maps of many fonts, a map parsed again at
        // every drawing of a form or on every page, ranges to two characters;
        // and a composite font's embedded encoding.
        Case{"regressions/pdf_tounicode_8000_full_ranges.pdf", EngineErrorKind::DocumentTooComplex},
        Case{"hostile/to_unicode_400_full_ranges.pdf", EngineErrorKind::DocumentTooComplex},
        Case{"hostile/to_unicode_full_ranges_on_60_fonts.pdf", EngineErrorKind::DocumentTooComplex},
        Case{"hostile/to_unicode_form_drawn_300_times.pdf", EngineErrorKind::DocumentTooComplex},
        Case{"hostile/to_unicode_60000_entries_on_16_pages.pdf", EngineErrorKind::DocumentTooComplex},
        Case{"hostile/to_unicode_two_character_targets.pdf", EngineErrorKind::DocumentTooComplex},
        Case{"hostile/cmap_encoding_4000_full_ranges.pdf", EngineErrorKind::DocumentTooComplex},
        // A map as producers write them, on every page: read through it.
        Case{"hostile/to_unicode_sane_on_300_pages.pdf", {}, sane_pages_text()}),
    [](const auto& info) {
      std::string name = info.param.file;
      name = name.substr(name.find('/') + 1);
      name = name.substr(0, name.find('.'));
      std::erase_if(name, [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); });
      return name;
    });

}  // namespace
}  // namespace pellorin
