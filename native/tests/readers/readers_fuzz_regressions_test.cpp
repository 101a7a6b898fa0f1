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
    EXPECT_TRUE(doc.error().kind == EngineErrorKind::ParseFailed ||
                doc.error().kind == EngineErrorKind::DocumentTooComplex)
        << doc.error().message;
    // In sanitizer builds the workbook reader program exits with a status
    // of its own on a report, which must fail this test like one of ours.
    EXPECT_EQ(doc.error().message.find("reported a memory error"), std::string::npos) << doc.error().message;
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

// The inputs that once kept a reader busy for a minute or took gigabytes,
// through the dispatch: each ends with its text or with the budget's
// kind, and what it yields says why. No time is measured here (the
// benchmarks do that); the budgets are what make these fast.
TEST(FuzzRegressions, HostileDocumentsEndWithTextOrTheirBudget) {
  struct Case {
    const char* file;
    std::int32_t status;              // of the C interface: 0, 5 or 11
    std::vector<std::string> texts;   // each in the text (status 0) or in the message
  };
  const std::vector<Case> cases = {
      // 245 MB of sheet XML: past the inflate budget before any cell.
      {"xlsx_wide_1000x16384.xlsx", 11, {"XLSX: xl/worksheets/sheet1.xml: archive expands beyond the total limit"}},
      // 4,096 sheets naming one part: read once, then its text 4,096 times
      // is more than a document's text.
      {"xlsx_4096_sheets_same_260KB_entry.xlsx", 11, {"Workbook text exceeds the limit of 67108864 bytes"}},
      // 262 MB of paragraphs: past the inflate budget.
      {"docx_7M_paragraphs.docx", 11, {"docx: read document.xml: archive expands beyond the total limit"}},
      // One 50 MB chapter in the spine 1,000 times: rendered once, its
      // second copy passes the text budget.
      {"epub_spine_1000x_50MB.epub", 11, {"epub: text exceeds the limit of 67108864 bytes"}},
      // Its sheets state no dimensions, which makes FreeXL lose a cell
      // array of ~35 MB each time it reads it; refused before FreeXL runs.
      {"xls-freexl-leak-99MB.xls", 5, {"XLS open error: sheets without dimensions other than the last one read"}},
      // A shared string's formatting runs reach past its record while
      // strings remain: FreeXL then reads the next string from a state it
      // never filled, and crashed on it now and then.
      {"xls_fuzz_segv_71fba011.xls", 5, {"XLS open error: shared string formatting runs cross a record boundary"}},
      // Writes cells twice: FreeXL loses the text of each date it replaces.
      {"freexl-leak-cell-written-twice.xls", 5, {"XLS open error: a cell is written twice"}},
      {"zip-docx-declared-255MiB.docx", 0, {"hi\n"}},
      {"zip-xlsx-40-sheets-one-declared-entry.xlsx", 0, {"## S0\n", "## S39\n"}},
      {"popup-payload-redactions-1e300.json", 0, {"1e300"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string bytes = read(std::filesystem::path(PELLORIN_READERS_FUZZ_DIR "/regressions") / c.file);
    ASSERT_FALSE(bytes.empty());
    const auto doc = extract_document({DocumentInput::Kind::Bytes, bytes});
    EXPECT_EQ(doc ? 0 : status_for(doc.error().kind), c.status) << (doc ? "" : doc.error().message);
    const std::string& seen = doc ? doc->text : doc.error().message;
    for (const std::string& t : c.texts) EXPECT_NE(seen.find(t), std::string::npos) << t << " in " << seen.substr(0, 300);
  }
}

// FreeXL reads up to 128 KiB past its buffers on some workbooks (one of
// them is regressions/freexl-format-overread.xls). What it reads there must
// never be the caller's: a text placed all over the caller's memory before
// the call may not come back in any cell, in any piece of 8 bytes.
TEST(FuzzRegressions, WorkbookReaderShowsNothingOfTheCaller) {
  const std::string marker = "caller-secret:4242-ALLOWLIST-Q7v;";
  std::vector<std::string> memory;
  for (int i = 0; i < 20000; ++i) memory.push_back(marker + std::to_string(i) + marker);
  std::vector<std::string> windows;
  for (std::size_t i = 0; i + 8 <= marker.size(); ++i) windows.push_back(marker.substr(i, 8));

  int workbooks = 0;
  for (const auto& path : inputs()) {
    const std::string bytes = read(path);
    if (!bytes.starts_with("\xD0\xCF\x11\xE0")) continue;
    SCOPED_TRACE(path.string());
    ++workbooks;
    const auto doc = xls_extract(bytes);
    expect_sound(doc);
    if (!doc) continue;
    for (const std::string& w : windows) EXPECT_EQ(doc->text.find(w), std::string::npos) << w;
  }
  EXPECT_GE(workbooks, 5);
  EXPECT_EQ(memory.back().size(), 2 * marker.size() + 5);
}

}  // namespace
}  // namespace pellorin
