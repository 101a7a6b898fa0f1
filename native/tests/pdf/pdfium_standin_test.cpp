// The conventions the reader relies on, checked on the PDFium stand-in
// this build provides: PDFium's error numbers, page heights in points,
// loose character boxes in page space with y upwards, and spaces that
// stand for a gap carrying no box.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "pdf/pdfium_loader.h"
#include "pdf_test_support.h"

namespace pellorin {
namespace {

using pellorin_test::fixture;

const pdfium::Functions& standin() {
  static const PdfiumState* binding = [] {
    const std::string paths[] = {PDFIUM_STANDIN_PATH};
    return new PdfiumState(pdfium_bind(paths, "libpellorin-test-no-such-pdfium.so"));
  }();
  EXPECT_TRUE(binding->bound()) << binding->failure();
  return binding->library().fn();
}

struct Char {
  unsigned code_point;
  bool has_box;
  pdfium::RectF box;
};

// The characters of page 0 of `bytes`, and the page's height.
std::vector<Char> page_chars(const std::string& bytes, float* height) {
  const pdfium::Functions& fn = standin();
  pdfium::Document* doc = fn.load_mem_document64(bytes.data(), bytes.size(), nullptr);
  EXPECT_NE(doc, nullptr) << fn.get_last_error();
  std::vector<Char> out;
  if (doc == nullptr) return out;
  pdfium::Page* page = fn.load_page(doc, 0);
  EXPECT_NE(page, nullptr);
  if (page != nullptr) {
    *height = fn.get_page_height_f(page);
    pdfium::TextPage* text = fn.text_load_page(page);
    EXPECT_NE(text, nullptr);
    for (int i = 0; text != nullptr && i < fn.text_count_chars(text); ++i) {
      Char c{fn.text_get_unicode(text, i), false, {}};
      c.has_box = fn.text_get_loose_char_box(text, i, &c.box) != 0;
      out.push_back(c);
    }
    if (text != nullptr) fn.text_close_page(text);
    fn.close_page(page);
  }
  fn.close_document(doc);
  return out;
}

TEST(PdfiumStandin, LooseBoxesInPageSpaceWithYUp) {
  float height = 0;
  // gaps.pdf: 'a' in 9-point Helvetica at x 10 on the baseline y 70 of a
  // 300 x 100 page; 'a' advances 0.556 em.
  const std::vector<Char> chars = page_chars(fixture("gaps.pdf"), &height);
  EXPECT_FLOAT_EQ(height, 100);
  ASSERT_FALSE(chars.empty());
  const Char& a = chars[0];
  ASSERT_EQ(a.code_point, unsigned('a'));
  ASSERT_TRUE(a.has_box);
  EXPECT_NEAR(a.box.left, 10, 0.01);
  EXPECT_NEAR(a.box.right, 10 + 0.556 * 9, 0.01);
  // y upwards: the box's top is above the baseline, its bottom below.
  EXPECT_GT(a.box.top, 70);
  EXPECT_LE(a.box.top, 70 + 9);
  EXPECT_LT(a.box.bottom, 70);
  EXPECT_GE(a.box.bottom, 70 - 9);
}

TEST(PdfiumStandin, SpaceGlyphsHaveBoxesGeneratedSpacesNone) {
  float height = 0;
  const std::vector<Char> chars = page_chars(fixture("gaps.pdf"), &height);
  std::string text;
  std::string boxed;
  for (const Char& c : chars) {
    text += static_cast<char>(c.code_point);
    boxed += c.has_box ? 'b' : '-';
  }
  // "Hello world" is drawn with its space glyph; "from" and "the" are two
  // strings 0.3 em apart, joined by a space without a box.
  const auto hello = text.find("Hello world");
  ASSERT_NE(hello, std::string::npos) << text;
  EXPECT_EQ(boxed[hello + 5], 'b');
  const auto from = text.find("from the");
  ASSERT_NE(from, std::string::npos) << text;
  EXPECT_EQ(boxed[from + 4], '-');
  EXPECT_EQ(std::count(boxed.begin(), boxed.end(), '-'), 2) << text;  // also between 'a' and 'b'
}

struct LoadCase {
  const char* name;
  std::string bytes;
  unsigned long error;
};
// Test names carry the row; the rest of the row need not be printed.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class PdfiumStandinLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(PdfiumStandinLoad, ReportsPdfiumErrorNumbers) {
  const pdfium::Functions& fn = standin();
  const std::string& bytes = GetParam().bytes;
  pdfium::Document* doc = fn.load_mem_document64(bytes.data(), bytes.size(), nullptr);
  EXPECT_EQ(doc, nullptr);
  if (doc != nullptr) fn.close_document(doc);
  EXPECT_EQ(fn.get_last_error(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Cases, PdfiumStandinLoad,
                         ::testing::Values(LoadCase{"UserPassword", fixture("encrypted_user.pdf"), 4},
                                           LoadCase{"Garbage", "%PDF-1.4 nothing else", 3},
                                           LoadCase{"Empty", "", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PdfiumStandin, DocumentWithoutPages) {
  const pdfium::Functions& fn = standin();
  const std::string bytes = fixture("zero_pages.pdf");
  pdfium::Document* doc = fn.load_mem_document64(bytes.data(), bytes.size(), nullptr);
  ASSERT_NE(doc, nullptr) << fn.get_last_error();
  EXPECT_EQ(fn.get_page_count(doc), 0);
  EXPECT_EQ(fn.load_page(doc, 0), nullptr);
  EXPECT_EQ(fn.load_page(doc, -1), nullptr);
  fn.close_document(doc);
}

}  // namespace
}  // namespace pellorin
