// Table rows: the wrapped lines of a table cell come out as one piece of
// their row, and prose comes out as it always did.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/pdf_page_layout.h"

namespace pellorin {
namespace {

// Glyphs 5 points wide and 10 high; a space is a glyph 2.5 points wide, or
// without a box (0.01 wide, as the reader stores a space PDFium inserted).
constexpr float kGlyph = 5, kSpace = 2.5f, kHeight = 10;

struct Piece {
  float left;
  const char* text;
  bool boxless_spaces = false;
};

// One page line at `top` holding `pieces` at their left edges.
void add_line(std::vector<PdfChar>& chars, float top, std::initializer_list<Piece> pieces) {
  for (const Piece& p : pieces) {
    float x = p.left;
    for (const char* c = p.text; *c != '\0'; ++c) {
      const bool space = *c == ' ';
      const float w = space ? (p.boxless_spaces ? 0.01f : kSpace) : kGlyph;
      chars.push_back(PdfChar{static_cast<unsigned char>(*c), x, x + w, top, top + kHeight});
      x += space ? kSpace : kGlyph;
    }
  }
}

struct Case {
  const char* name;
  std::vector<PdfChar> chars;
  std::vector<std::string> lines;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Columns at 0, 100 and 200: a cell's text reaches to 85 at most (a cut
// word fills its line to that), the padding before the next column.
Case contact_row() {
  std::vector<PdfChar> c;
  add_line(c, 100, {{0, "Name"}, {100, "E-mail"}, {200, "Phone"}});
  add_line(c, 111, {{0, "Amir Hassan"}, {100, "a.hassan.long@exa"}, {200, "+44 20 7946"}});
  add_line(c, 122, {{100, "mple.org"}, {200, "0958"}});
  add_line(c, 134, {{0, "Sofia"}, {100, "s@x.de"}, {200, "+49 30 9018"}});
  return {"CutAddressAndNumberWithTheNextCellBetween",
          std::move(c),
          {"Name\tE-mail\tPhone", "Amir Hassan\ta.hassan.long@example.org\t+44 20 7946 0958", "Sofia\ts@x.de\t+49 30 9018"}};
}

// A wrap after a hyphen keeps the hyphen and adds no space; a value cut
// inside a word longer than its cell joins without one; a wrap at a space
// gets its space back, also over four lines.
Case wraps() {
  std::vector<PdfChar> c;
  add_line(c, 100, {{0, "Key sk-live-"}, {100, "4111 1111 1111"}, {190, "x"}});
  add_line(c, 111, {{0, "4f9aQ2xT7bLmNp8R3"}, {100, "1111"}});
  add_line(c, 122, {{0, "sVw"}});
  return {"HyphenWordAndSpaceWraps", std::move(c), {"Key sk-live-4f9aQ2xT7bLmNp8R3sVw\t4111 1111 1111 1111\tx"}};
}

// A cell whose text on the line above was not full does not go on below:
// the next line is the next row, even when every cell has text in both.
Case short_cells() {
  std::vector<PdfChar> c;
  add_line(c, 100, {{0, "Anna"}, {100, "555 0101"}, {200, "a"}});
  add_line(c, 111, {{0, "Bob"}, {100, "555 0102"}, {200, "b"}});
  add_line(c, 122, {{100, "555 0103"}});
  return {"CellsThatWereNotFullStartNewRows",
          std::move(c),
          {"Anna\t555 0101\ta", "Bob\t555 0102\tb", "\t555 0103"}};
}

// A table made to fit its contents: the label column is as wide as its
// longest label, so every line looks full, but all lines stand equally far
// apart and each has text in every column: each is a row of its own.
Case fitted_columns() {
  std::vector<PdfChar> c;
  add_line(c, 100, {{0, "Telephone"}, {60, "555 0101"}});
  add_line(c, 111, {{0, "E-mail"}, {60, "anna@x.io"}});
  add_line(c, 122, {{0, "Fax"}, {60, "555 0102"}});
  return {"ColumnsFittedToTheirTextAreNotWrapped",
          std::move(c),
          {"Telephone\t555 0101", "E-mail\tanna@x.io", "Fax\t555 0102"}};
}

// The same under a heading that stands a little farther from the first
// row than the rows stand apart: no second distance between rows.
Case fitted_columns_under_heading() {
  std::vector<PdfChar> c;
  add_line(c, 100, {{0, "Item"}, {60, "Number"}});
  add_line(c, 112, {{0, "Telephone"}, {60, "555 0101"}});
  add_line(c, 123, {{0, "Facsimile"}, {60, "555 0102"}});
  return {"FittedColumnsUnderAHeadingFartherOff",
          std::move(c),
          {"Item\tNumber", "Telephone\t555 0101", "Facsimile\t555 0102"}};
}

// Amounts stacked in a column are rows, though the one below would not
// have fitted after the one above; a number too long for any amount is
// cut by its cell and joins.
Case stacked_amounts() {
  std::vector<PdfChar> c;
  add_line(c, 100, {{0, "Total"}, {100, "48750"}});
  add_line(c, 111, {{100, "161750.5"}});
  add_line(c, 122, {{0, "Account"}, {100, "4111111111111"}});
  add_line(c, 133, {{100, "111"}});
  return {"StackedAmountsAreRows", std::move(c), {"Total\t48750", "\t161750.5", "Account\t4111111111111111"}};
}

// A list's numbers or bullets never wrap: under one starts the next item,
// even when that item's first word would not have fitted on the line above.
Case numbered_list() {
  std::vector<PdfChar> c;
  add_line(c, 100, {{0, "1."}, {20, "Short item"}});
  add_line(c, 111, {{0, "2."}, {20, "Averyveryverylongword"}});
  return {"ListNumbersStartItems", std::move(c), {"1.\tShort item", "2.\tAveryveryverylongword"}};
}

// Spaces PDFium inserts between cells carry no box and cover no gap.
Case boxless_spaces() {
  std::vector<PdfChar> c;
  add_line(c, 100, {{0, "Name"}, {20, " ", true}, {100, "E-mail"}});
  add_line(c, 111, {{0, "Jo"}, {10, " ", true}, {100, "jonathan@exa"}});
  add_line(c, 122, {{100, "mple.com"}});
  return {"InsertedSpacesBetweenCells", std::move(c), {"Name\tE-mail", "Jo\tjonathan@example.com"}};
}

// Prose under a line with one wide gap: no column below starts at the gap.
Case prose_under_gap() {
  std::vector<PdfChar> c;
  add_line(c, 100, {{0, "by its authors."}, {100, "You can apply it"}});
  add_line(c, 111, {{0, "to your programs"}});
  return {"ProseUnderALineWithAWideGap", std::move(c), {"by its authors. You can apply it", "to your programs"}};
}

// Text set with runs of real space glyphs (a monospaced page) has no gap.
Case spaced_text() {
  std::vector<PdfChar> c;
  add_line(c, 100, {{0, "-c       with -lt: sort"}});
  add_line(c, 111, {{0, "         file status info"}});
  return {"RunsOfSpaceGlyphsAreNoGap", std::move(c), {"-c with -lt: sort", "file status info"}};
}

// A blank line ends the table: the text below it is a paragraph of its own.
Case blank_line() {
  std::vector<PdfChar> c;
  add_line(c, 100, {{0, "Card"}, {100, "4111 1111 1111"}});
  add_line(c, 140, {{100, "1111"}});
  return {"ABlankLineEndsTheTable", std::move(c), {"Card 4111 1111 1111", "1111"}};
}

// A line of more columns than a table has is no table (and costs no row
// of cells per line below it).
Case too_many_columns() {
  std::vector<PdfChar> c;
  std::string first;
  for (int i = 0; i < 65; ++i) {
    add_line(c, 100, {{20.0f * static_cast<float>(i), "a"}});
    first += i > 0 ? " a" : "a";
  }
  add_line(c, 111, {{20, "b"}});
  return {"SixtyFiveColumnsAreNoTable", std::move(c), {first, "b"}};
}

// Right-to-left lines are never cut into cells.
Case hebrew() {
  std::vector<PdfChar> c;
  add_line(c, 100, {{0, "ab"}, {100, "cd"}});
  add_line(c, 111, {{100, "ef"}});
  c[0].code_point = 0x05D0;
  return {"RightToLeftLinesStayWhole", std::move(c), {"\u05d0b cd", "ef"}};
}

// Cells that reach the next column with a single space in every row but
// one: the columns are where words of several rows start together after
// text that ends raggedly, and rows without a wide gap above the one that
// has one belong to the table. The digit groups of the cards line up
// too, after groups that end together: they stay one value. The prose
// line above runs through the columns and stays whole.
Case cells_one_space_apart() {
  std::vector<PdfChar> c;
  add_line(c, 100, {{0, "Please see the cards we hold for you"}});
  add_line(c, 111, {{0, "Anna Leeds 4111 1111 1111 1111 paid"}});
  add_line(c, 122, {{0, "Ann Leeds"}, {50, "5500 0000 0000 0004 due"}});
  add_line(c, 133, {{0, "Bo"}, {50, "3782 822463 10005"}, {140, "x"}});
  return {"CellsOneSpaceApart",
          std::move(c),
          {"Please see the cards we hold for you", "Anna Leeds\t4111 1111 1111 1111\tpaid",
           "Ann Leeds\t5500 0000 0000 0004\tdue", "Bo\t3782 822463 10005\tx"}};
}

// Right-aligned amounts one space before the next cell: the amounts end
// together, but they start at different places, so the words after them
// start cells.
Case amounts_before_addresses() {
  std::vector<PdfChar> c;
  add_line(c, 100, {{0, "Anna"}, {45, "6120.82 a@x.io"}});
  add_line(c, 111, {{0, "Bob"}, {50, "1234.5 bob@x.io"}});
  return {"RightAlignedAmountsOneSpaceBeforeTheNextCell",
          std::move(c),
          {"Anna\t6120.82\ta@x.io", "Bob\t1234.5\tbob@x.io"}};
}

// Values repeated down a column line up word for word: no column starts
// inside them.
Case repeated_values() {
  std::vector<PdfChar> c;
  add_line(c, 100, {{0, "Anna"}, {50, "QQ 12 34 56 C"}});
  add_line(c, 111, {{0, "Bob"}, {50, "QQ 12 34 56 C"}});
  return {"RepeatedValuesStayWhole", std::move(c), {"Anna\tQQ 12 34 56 C", "Bob\tQQ 12 34 56 C"}};
}

// A heading centred in its cell stands over a word space of the cells
// below: it starts no column there.
Case centred_heading() {
  std::vector<PdfChar> c;
  add_line(c, 100, {{0, "Name"}, {61, "Code"}});
  add_line(c, 111, {{0, "Anna Lee AB12 CD34"}});
  add_line(c, 122, {{0, "Bo Kim"}, {40, "EF56 GH78"}});
  return {"CentredHeadingOverAWordSpace",
          std::move(c),
          {"Name\tCode", "Anna Lee\tAB12 CD34", "Bo Kim\tEF56 GH78"}};
}

// The shorter amounts of a right-aligned column start after a wide gap at
// one place in two rows, under a longer amount that ends where they end:
// they start no column of their own, and the row with the longer amount
// stays in the table.
Case right_aligned_short_amounts() {
  std::vector<PdfChar> c;
  add_line(c, 100, {{0, "Anna"}, {100, "7"}, {120, "x"}});
  add_line(c, 111, {{0, "Bob"}, {80, "61208"}, {120, "y"}});
  add_line(c, 122, {{0, "Cy"}, {100, "7"}, {120, "z"}});
  return {"ShortAmountsUnderALongOne", std::move(c), {"Anna\t7\tx", "Bob\t61208\ty", "Cy\t7\tz"}};
}

// Narrow cells of a padded table: an address cut wherever its cell ends
// (before the "@", after a dot, inside the domain) joins without spaces;
// the groups of a card or phone number, one a line, and two short words
// of prose wrap at their spaces.
Case narrow_cells() {
  std::vector<PdfChar> c;
  add_line(c, 91, {{0, "Name"}, {70, "E-mail"}, {140, "Card"}, {200, "Note"}});
  add_line(c, 111, {{0, "Ann"}, {70, "george.okaf"}, {140, "5500"}, {200, "awaiting"}});
  add_line(c, 122, {{70, "or@school."}, {140, "0000"}, {200, "the"}});
  add_line(c, 133, {{70, "example.co"}, {140, "0000"}, {200, "signed"}});
  add_line(c, 144, {{70, "m"}, {140, "0004"}});
  add_line(c, 164, {{0, "Bob"}, {70, "a@b.io"}, {140, "07700"}, {200, "x"}});
  add_line(c, 175, {{140, "900123"}});
  return {"NarrowCellsCutAddressesAndWrapNumberGroups",
          std::move(c),
          {"Name\tE-mail\tCard\tNote",
           "Ann\tgeorge.okafor@school.example.com\t5500 0000 0000 0004\tawaiting the signed",
           "Bob\ta@b.io\t07700 900123\tx"}};
}

// An address whose long domain is cut twice, in a column that another
// row's longer address makes wider: the piece between the cuts holds no
// "@" and no dot yet, so the domain still goes on below it.
Case domain_cut_twice() {
  std::vector<PdfChar> c;
  add_line(c, 91, {{0, "Name"}, {70, "E-mail"}, {170, "Amount"}});
  add_line(c, 111, {{0, "Eve"}, {70, "e.castellanos@"}, {170, "7"}});
  add_line(c, 122, {{70, "verylongdomai"}});
  add_line(c, 133, {{70, "nname-"}});
  add_line(c, 144, {{70, "example.com"}});
  add_line(c, 164, {{0, "Bob"}, {70, "robert.smith@x.co"}, {170, "8"}});
  return {"AddressWithItsDomainCutTwice",
          std::move(c),
          {"Name\tE-mail\tAmount", "Eve\te.castellanos@verylongdomainname-example.com\t7",
           "Bob\trobert.smith@x.co\t8"}};
}

// A right-aligned amount closer to the phone number before it than a
// wide gap, but farther than a word space, ends where a short amount
// after a wide gap ends: it starts a cell, and its column starts where
// its heading, wider than the amounts, does.
Case amount_under_wider_heading() {
  std::vector<PdfChar> c;
  add_line(c, 100, {{0, "Name"}, {60, "Phone"}, {121, "Amount"}});
  add_line(c, 111, {{0, "Ann"}, {60, "020 7946"}, {145, "7"}});
  add_line(c, 122, {{0, "Bo"}, {60, "020 7946 0958"}, {125, "98765"}});
  return {"RightAlignedAmountUnderAWiderHeading",
          std::move(c),
          {"Name\tPhone\tAmount", "Ann\t020 7946\t7", "Bo\t020 7946 0958\t98765"}};
}

// Amounts of the same length in several rows, right-aligned under a
// heading that starts left of them: the column starts at the heading.
Case amounts_under_wider_heading() {
  std::vector<PdfChar> c;
  add_line(c, 100, {{0, "Name"}, {60, "Note"}, {115, "Amount"}});
  add_line(c, 111, {{0, "Ann"}, {60, "paid"}, {130, "12.5"}});
  add_line(c, 122, {{0, "Bo"}, {60, "due"}, {130, "99.5"}});
  return {"AmountsUnderAWiderHeading",
          std::move(c),
          {"Name\tNote\tAmount", "Ann\tpaid\t12.5", "Bo\tdue\t99.5"}};
}

// A line of prose a little below a table, one of whose word spaces falls
// where a column starts, is no row of it.
Case prose_under_table() {
  std::vector<PdfChar> c;
  add_line(c, 100, {{0, "Ann"}, {60, "x1"}, {120, "z"}});
  add_line(c, 111, {{0, "Bo"}, {60, "y2"}, {120, "z"}});
  add_line(c, 131, {{0, "Please check each line and tell us"}});
  return {"ProseUnderATableFittingAColumn",
          std::move(c),
          {"Ann\tx1\tz", "Bo\ty2\tz", "Please check each line and tell us"}};
}

// The last line of a paragraph whose words happen to start where the
// columns of the table below start: it stands at the paragraph's line
// spacing and farther from the table, so it stays prose and the phone
// number in it stays whole.
Case paragraph_end_over_table() {
  std::vector<PdfChar> c;
  add_line(c, 100, {{0, "Please find below the details or call"}});
  add_line(c, 111, {{0, "07700 900123."}});
  add_line(c, 128, {{0, "Ann"}, {27.5f, "x1"}, {80, "z"}});
  add_line(c, 139, {{0, "Bo"}, {27.5f, "y2"}, {80, "z"}});
  return {"ParagraphEndOverATable",
          std::move(c),
          {"Please find below the details or call", "07700 900123.", "Ann\tx1\tz", "Bo\ty2\tz"}};
}

// The rest of a row carried over a page break under its repeated heading:
// the name, cut to fill its cell, stands closer to the next column than a
// column gap, though much farther than the one word space of the row.
Case cut_name_beside_next_column() {
  std::vector<PdfChar> c;
  add_line(c, 100, {{0, "Name"}, {72, "Note"}, {130, "SSN"}, {190, "NINO"}});
  add_line(c, 111, {{0, "Wolfeschlegel"}, {72, "full"}, {130, "1120"}, {190, "56 C"}});
  add_line(c, 122, {{0, "stein"}});
  return {"CutNameCloseToTheNextColumn",
          std::move(c),
          {"Name\tNote\tSSN\tNINO", "Wolfeschlegelstein\tfull\t1120\t56 C"}};
}

class TableRows : public ::testing::TestWithParam<Case> {};

TEST_P(TableRows, ReadLikeTheirDocument) {
  std::vector<PdfChar> chars = GetParam().chars;
  std::vector<std::string> texts;
  for (const PdfLine& l : pdf_page_lines(chars, 792)) texts.push_back(l.text);
  EXPECT_EQ(texts, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Cases, TableRows,
                         ::testing::Values(contact_row(), wraps(), short_cells(), fitted_columns(),
                                           fitted_columns_under_heading(), stacked_amounts(), numbered_list(),
                                           boxless_spaces(), prose_under_gap(), spaced_text(), blank_line(),
                                           too_many_columns(), hebrew(), cells_one_space_apart(),
                                           amounts_before_addresses(), repeated_values(), centred_heading(),
                                           right_aligned_short_amounts(), narrow_cells(), amount_under_wider_heading(),
                                           amounts_under_wider_heading(), prose_under_table(),
                                           paragraph_end_over_table(), cut_name_beside_next_column(),
                                           domain_cut_twice()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TableRows, ARowTakesTheTopOfItsFirstLine) {
  std::vector<PdfChar> chars = contact_row().chars;
  const std::vector<PdfLine> lines = pdf_page_lines(chars, 792);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].top, 111);
  EXPECT_EQ(lines[2].top, 134);
}

}  // namespace
}  // namespace pellorin
