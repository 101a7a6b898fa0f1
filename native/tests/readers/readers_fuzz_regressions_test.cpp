// Every input a fuzzer ever crashed on (fuzz/regressions), the fuzzers'
// seeds and the fixtures go through the dispatch and through each reader
// directly: nothing may crash, and every text the dispatch gives must be
// valid UTF-8.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/utf8.h"
#include "readers/extract_document.h"
#include "readers/html_renderer.h"
#include "readers/looks_delimited.h"
#include "readers/parser_csv.h"
#include "readers/parser_docx.h"
#include "readers/parser_epub.h"
#include "readers/parser_xls.h"
#include "readers/parser_xlsx.h"

namespace pellorin {
namespace {

std::vector<std::filesystem::path> inputs() {
  std::vector<std::filesystem::path> files;
  for (const char* root : {PELLORIN_READERS_FUZZ_DIR "/regressions", PELLORIN_READERS_FUZZ_DIR "/seeds",
                           PELLORIN_READERS_FIXTURES}) {
    if (!std::filesystem::exists(root)) continue;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
      if (e.is_regular_file() && e.path().filename() != "README.md") files.push_back(e.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Only what leaves extract_document must be UTF-8; a reader called
// directly may still carry what its library let through.
void expect_sound(const Expected<ExtractedDocument>& doc, bool must_be_utf8 = false) {
  if (doc) {
    if (must_be_utf8) {
      EXPECT_TRUE(utf8::is_valid(doc->text));
    }
  } else {
    EXPECT_EQ(doc.error().kind, EngineErrorKind::ParseFailed);
  }
}

TEST(FuzzRegressions, EveryReaderSurvivesEveryInput) {
  const auto files = inputs();
  ASSERT_FALSE(files.empty());
  for (const auto& path : files) {
    SCOPED_TRACE(path.string());
    const std::string bytes = read(path);
    expect_sound(extract_document({DocumentInput::Kind::Bytes, bytes}), true);
    expect_sound(csv_extract(bytes));
    expect_sound(docx_extract(bytes));
    expect_sound(epub_extract(bytes));
    expect_sound(xlsx_extract(bytes));
    expect_sound(xls_extract(bytes));
    if (auto text = render_html(bytes)) {
      EXPECT_TRUE(utf8::is_valid(*text));
    }
    if (utf8::is_valid(bytes)) (void)looks_delimited(bytes);
    (void)docx_max_nesting_depth(bytes);
  }
}

}  // namespace
}  // namespace pellorin
