// Table rows that a page break cut in two come back together, cell by
// cell; everything else stays on its page as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/pdf_page_break_rows.h"

namespace pellorin {
namespace {

// Builds pages of tab-separated lines, runs pdf_join_page_break_rows over them in place, and
// checks only each page's text afterwards. Each case gives the lines of every page and the text
// each page must end with. In the joined cases, the rest of a row cut by a page break moves up
// into that row on the page before, and the line that held it leaves the next page, while a
// repeated heading stays there. The other cases show inputs that must come back unchanged: a new
// row, prose, a single cut value, or more cells than the row has.
struct Case {
  const char* name;
  std::vector<std::vector<std::string>> pages;  // each page's lines
  std::vector<std::string> texts;               // each page's text after the join
};
// Prints only the case name, so a failing case is reported by its name rather than by its nested
// vectors.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Worked join from the first case: "GB29 NWBK 6016" and "1331 9268 19" meet with a space,
// "ann.lee@exam" and "ple.com" meet without one, and the empty first cell of the rest leaves "Ann
// Lee" as it was.
const Case kCases[] = {
    {"RestOfARowUnderTheRepeatedHeading",
     {{"Dear Ann,", "Name\tIBAN\tE-mail", "Ann Lee\tGB29 NWBK 6016\tann.lee@exam"},
      {"Name\tIBAN\tE-mail", "\t1331 9268 19\tple.com", "Bo Kim\tNL91 ABNA\tbo@x.io"}},
     {"Dear Ann,\nName\tIBAN\tE-mail\nAnn Lee\tGB29 NWBK 6016 1331 9268 19\tann.lee@example.com",
      "Name\tIBAN\tE-mail\nBo Kim\tNL91 ABNA\tbo@x.io"}},
    {"RestOfARowWithoutAHeadingAndAnAddressCutAfterItsAt",
     {{"Ann Lee\t020\tann@", ""}, {"\t7946 0018\texample.com", "Yours,"}},
     {"Ann Lee\t020 7946 0018\tann@example.com\n", "Yours,"}},
    {"HeadingRepeatedWithOtherCells",
     {{"Name\tIBAN\tAmount\tNote", "Kwame\tDE89 3704 0044 0532\t7\tpaid"},
      {"Name\tIBAN\tAmount Note", "\t0130 00"}},
     {"Name\tIBAN\tAmount\tNote\nKwame\tDE89 3704 0044 0532 0130 00\t7\tpaid", "Name\tIBAN\tAmount Note"}},
    {"RestOfARowWhoseFirstCellWrappedTooAfterAnAddressCut",
     {{"Name\tE-mail\tPhone", "Sofia\tsofia.nak\t+44 20"},
      {"Name\tE-mail\tPhone", "Nakamura\tamura@example.co.uk\t7946 0958", "Bo\tbo@x.io\t020"}},
     {"Name\tE-mail\tPhone\nSofia Nakamura\tsofia.nakamura@example.co.uk\t+44 20 7946 0958",
      "Name\tE-mail\tPhone\nBo\tbo@x.io\t020"}},
    {"RestOfARowWhoseFirstCellWrappedTooUnderTheRepeatedHeading",
     {{"Name\tNote\tSSN\tNINO", "Ingrid\tpaid in\t078-05-\tQQ 12 34"},
      {"Name\tNote\tSSN\tNINO", "Nakamura\tfull\t1120\t56 C", "We thank you."}},
     {"Name\tNote\tSSN\tNINO\nIngrid Nakamura\tpaid in full\t078-05-1120\tQQ 12 34 56 C",
      "Name\tNote\tSSN\tNINO\nWe thank you."}},
    {"ANewRowUnderTheRepeatedHeading",
     {{"Name\tSSN\tNINO\tAmount", "Ann Lee\t078-05-1120\tQQ 12 34 56 C\t7"},
      {"Name\tSSN\tNINO\tAmount", "Bo Kim\t219-09-9999\tAB 12 34 56 D\t7"}},
     {"Name\tSSN\tNINO\tAmount\nAnn Lee\t078-05-1120\tQQ 12 34 56 C\t7",
      "Name\tSSN\tNINO\tAmount\nBo Kim\t219-09-9999\tAB 12 34 56 D\t7"}},
    {"OneCutValueUnderTheRepeatedHeadingIsNotEnough",
     {{"Name\tSSN\tNote", "Ann\t078-05-\tsee"}, {"Name\tSSN\tNote", "Bo\t1120\tletter"}},
     {"Name\tSSN\tNote\nAnn\t078-05-\tsee", "Name\tSSN\tNote\nBo\t1120\tletter"}},
    {"CutValuesWithoutARepeatedHeadingJoinNothing",
     {{"Ingrid\tpaid in\t078-05-\tQQ 12 34"}, {"Nakamura\tfull\t1120\t56 C"}},
     {"Ingrid\tpaid in\t078-05-\tQQ 12 34", "Nakamura\tfull\t1120\t56 C"}},
    {"ANewRowAfterWholeAddresses",
     {{"Name\tE-mail", "Ann\tann.lee@x.io"}, {"Name\tE-mail", "Bo\tbo.kim@x.io"}},
     {"Name\tE-mail\nAnn\tann.lee@x.io", "Name\tE-mail\nBo\tbo.kim@x.io"}},
    {"ANewRowStartsWithItsFirstCell",
     {{"Ann Lee\t020 7946 0018"}, {"Bo Kim\t07700 900123"}},
     {"Ann Lee\t020 7946 0018", "Bo Kim\t07700 900123"}},
    {"ProseAboveTheBreakJoinsNothing",
     {{"Ann Lee\t020", "Yours sincerely,"}, {"\t7946 0018"}},
     {"Ann Lee\t020\nYours sincerely,", "\t7946 0018"}},
    {"MoreCellsThanTheRowIsNoRest",
     {{"Ann\t020"}, {"\t7946\tx\ty"}},
     {"Ann\t020", "\t7946\tx\ty"}},
};

class PageBreakRows : public ::testing::TestWithParam<Case> {};

TEST_P(PageBreakRows, JoinAsTheirDocumentHoldsThem) {
  std::vector<PdfPageText> pages;
  for (const std::vector<std::string>& lines : GetParam().pages) {
    PdfPageText page;
    for (const std::string& l : lines) {
      // A '\n' goes before every line but the first, so an empty last line still leaves a trailing
      // '\n', as the second case expects.
      if (!page.lines.empty()) page.text += '\n';
      page.text += l;
      // Every line gets the same two numbers, so only the line texts can tell the cases apart.
      page.lines.push_back(PdfLine{l, 10, 800});
    }
    pages.push_back(std::move(page));
  }
  // The join changes the pages in place; the lines vector is not checked afterwards, only each
  // page's text.
  pdf_join_page_break_rows(pages);
  std::vector<std::string> texts;
  for (const PdfPageText& p : pages) texts.push_back(p.text);
  EXPECT_EQ(texts, GetParam().texts);
}

// Each test is named after its case's name field, so every name in kCases must be a valid, unique
// test name.
INSTANTIATE_TEST_SUITE_P(Cases, PageBreakRows, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pellorin
