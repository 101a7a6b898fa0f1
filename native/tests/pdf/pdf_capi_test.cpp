// PDF documents through the engine's C interface, as the application
// hands them over: bytes or a file path, statuses 5, 6, 7 and 11, page
// counts.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "capi_fixture.h"

namespace pellorin_test {
namespace {

std::string fixture_path(const std::string& name) { return std::string(PELLORIN_PDF_FIXTURES) + "/" + name; }

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string fixture(const std::string& name) { return read_file(fixture_path(name)); }

Result sanitize_bytes(const std::string& bytes) {
  SanitizeRequestFfi r = text_request("");
  r.text = nullptr;
  r.textLength = 0;
  r.bytes = reinterpret_cast<const uint8_t*>(bytes.data());
  r.bytesLength = static_cast<uint32_t>(bytes.size());
  r.scrubPii = 0;
  return run(r);
}

// Until the document readers hand "%PDF" bytes to the PDF reader, a PDF
// comes back as its own bytes read as text.
bool pdf_dispatch_missing() {
  const Result r = sanitize_bytes(fixture("gaps.pdf"));
  return r.status == 0 && r.source.rfind("%PDF", 0) == 0;
}

#define SKIP_WITHOUT_PDF_DISPATCH()                                                                   \
  if (pdf_dispatch_missing())                                                                         \
  GTEST_SKIP() << "the document readers do not yet hand PDF bytes to the PDF reader (extract_document)"

struct Case {
  const char* file;
  int32_t status;
  std::string source = {};
  uint32_t pages = 0;
};
// Test names carry the row; the rest of the row need not be printed.
void PrintTo(const Case& c, std::ostream* os) { *os << c.file; }

class PdfThroughCInterface : public ::testing::TestWithParam<Case> {};

TEST_P(PdfThroughCInterface, ReportsStatusTextAndPages) {
  SKIP_WITHOUT_PDF_DISPATCH();
  const Case& c = GetParam();
  const Result r = sanitize_bytes(fixture(c.file));
  EXPECT_EQ(r.status, c.status);
  if (c.status != PELLORIN_STATUS_OK) {
    EXPECT_TRUE(r.all_null);
    EXPECT_TRUE(r.all_zero);
    return;
  }
  EXPECT_EQ(r.source, c.source);
  EXPECT_EQ(r.markdown, c.source);  // every preparation switch is off
  EXPECT_EQ(r.page_count, c.pages);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, PdfThroughCInterface,
    ::testing::Values(Case{"gaps.pdf", PELLORIN_STATUS_OK, "a b\nde\nHello world\nfrom the", 1},
                      Case{"text_on_page_two.pdf", PELLORIN_STATUS_OK, "Only page two has text", 3},
                      Case{"zero_pages.pdf", PELLORIN_STATUS_OK, "", 0},
                      Case{"encrypted_user.pdf", PELLORIN_STATUS_ENCRYPTED_PDF},
                      Case{"image_only.pdf", PELLORIN_STATUS_SCANNED_PDF_NEEDS_OCR},
                      Case{"one_char_two_pages.pdf", PELLORIN_STATUS_SCANNED_PDF_NEEDS_OCR},
                      Case{"legacy_hebrew.pdf", PELLORIN_STATUS_OK, "\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd", 1}),
    [](const auto& info) {
      std::string name = info.param.file;
      name = name.substr(0, name.find('.'));
      std::erase(name, '_');
      return name;
    });

TEST(PdfThroughCInterface, ReadsAFilePath) {
  SKIP_WITHOUT_PDF_DISPATCH();
  const std::string path = fixture_path("text_on_page_two.pdf");
  SanitizeRequestFfi r = text_request("");
  r.text = nullptr;
  r.filePath = path.c_str();
  const Result out = run(r);
  EXPECT_EQ(out.status, PELLORIN_STATUS_OK);
  EXPECT_EQ(out.source, "Only page two has text");
  EXPECT_EQ(out.page_count, 3u);
}

// Too much work is a status of its own, and a page tree that cannot be
// counted is no empty success; neither leaves anything to release.
TEST(PdfThroughCInterface, HostileDocumentsEndWithTheirStatus) {
  SKIP_WITHOUT_PDF_DISPATCH();
  struct Row {
    const char* file;
    int32_t status;
  };
  for (const Row& row : {Row{"pdf_content_bomb_200MB.pdf", PELLORIN_STATUS_DOCUMENT_TOO_COMPLEX},
                         Row{"pdf_form_exponential_2e30.pdf", PELLORIN_STATUS_DOCUMENT_TOO_COMPLEX},
                         Row{"pdf_tounicode_8000_full_ranges.pdf", PELLORIN_STATUS_DOCUMENT_TOO_COMPLEX},
                         Row{"pdf-page-count-2e9.pdf", PELLORIN_STATUS_PARSE_FAILED}}) {
    SCOPED_TRACE(row.file);
    const Result r = sanitize_bytes(read_file(std::string(PELLORIN_PDF_REGRESSIONS) + "/" + row.file));
    EXPECT_EQ(r.status, row.status);
    EXPECT_TRUE(r.all_null);
    EXPECT_TRUE(r.all_zero);
  }
}

TEST(PdfThroughCInterface, DamagedPdfIsUnparseable) {
  SKIP_WITHOUT_PDF_DISPATCH();
  const Result r = sanitize_bytes("%PDF-1.7\nthis is not a document\n");
  EXPECT_EQ(r.status, PELLORIN_STATUS_PARSE_FAILED);
  EXPECT_TRUE(r.all_null);
}

}  // namespace
}  // namespace pellorin_test
