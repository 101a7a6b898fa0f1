// The readers' internals: every error message, the helpers whose rules a
// reader's output alone does not pin down (date serials, number texts, path
// resolution, the raw nesting scan, sheet ranges) and the limits that would
// take too long to reach through whole documents.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <csignal>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "core/utf8.h"
#include "readers/extract_document.h"
#include "readers/helper_process.h"
#include "readers/html_renderer.h"
#include "readers/looks_delimited.h"
#include "readers/package_path.h"
#include "readers/parser_csv.h"
#include "readers/parser_docx.h"
#include "readers/parser_epub.h"
#include "readers/parser_xls.h"
#include "readers/parser_xlsx.h"
#include "readers/shared_strings.h"
#include "readers/shared_strings_scan.h"
#include "readers/workbook.h"
#include "readers/xls_sheets.h"
#include "readers/zip_archive.h"
#include "zip_builder.h"

namespace pellorin {
namespace {

using pellorin_test::docx_xml;
using pellorin_test::make_docx;
using pellorin_test::make_epub;
using pellorin_test::make_xlsx;
using pellorin_test::make_zip;
using pellorin_test::xhtml;

std::string read_fixture(const char* name) {
  std::ifstream in(std::string(PELLORIN_READERS_FIXTURES) + "/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

Expected<ExtractedDocument> extract_bytes(std::string bytes) {
  return extract_document(DocumentInput{DocumentInput::Kind::Bytes, std::move(bytes)});
}

// Gives the entry `name` a reserved compression method in the central
// directory, so that the archive opens but that entry does not.
std::string with_unknown_method(std::string zip, std::string_view name) {
  for (std::size_t i = 0; i + 46 <= zip.size(); ++i) {
    if (std::string_view(zip.data() + i, 4) != std::string_view("PK\x01\x02", 4)) continue;
    const std::size_t length = static_cast<unsigned char>(zip[i + 28]) | static_cast<unsigned char>(zip[i + 29]) << 8;
    if (std::string_view(zip).substr(i + 46, length) != name) continue;
    zip[i + 10] = 17;
    zip[i + 11] = 0;
  }
  return zip;
}

std::string nested(std::string_view open, std::string_view close, int levels, std::string_view inner) {
  std::string s;
  for (int i = 0; i < levels; ++i) s += open;
  s += inner;
  for (int i = 0; i < levels; ++i) s += close;
  return s;
}

// Every message a reader can fail with, reached through the dispatch.
// Library error texts are checked by the part they must contain.
TEST(ReaderErrors, MessagesThroughTheDispatch) {
  const std::string odt = make_zip({{"mimetype", "application/vnd.oasis.opendocument.text", true},
                                    {"content.xml", "<office:document-content/>"}});
  // 61 levels inside document/body/p make 64; one more makes 65.
  const auto deep_docx = [](int runs) {
    return make_zip({{"word/document.xml", docx_xml("<w:p>" + nested("<w:r>", "</w:r>", runs, "") + "</w:p>")}});
  };
  // Each hyperlink's start tag hides from the raw scan: the attribute value
  // "x/>" ends the scanned tag with "/", which reads as an empty element.
  const std::string hidden_links =
      make_docx("<w:p>" + nested("<w:hyperlink a=\"x/>\">", "</w:hyperlink>", 70, "<w:r><w:t>deep</w:t></w:r>") +
                "</w:p>");
  const std::string deep_tables = make_docx(nested("<w:tbl a=\"x/>\"><w:tr a=\"x/>\"><w:tc a=\"x/>\">",
                                                   "</w:tc></w:tr></w:tbl>", 70, "<w:p/>"));
  const std::string no_sheets = make_xlsx({});
  const std::string empty_sheets = make_xlsx({{"A", ""}, {"B", "<row r=\"1\"><c r=\"A1\"/></row>"}});
  const std::string bad_shared = make_xlsx({{"A", "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>7</v></c></row>"}}, {"x"});
  const std::string no_rels = make_zip({{"xl/workbook.xml",
                                         "<workbook xmlns:r=\"r\"><sheets><sheet name=\"S\" r:id=\"rId1\"/>"
                                         "</sheets></workbook>"}});
  const std::string broken_sheet = make_zip({
      {"xl/workbook.xml", "<workbook xmlns:r=\"r\"><sheets><sheet name=\"S\" r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<Relationships><Relationship Id=\"rId1\" Type=\"http://x/relationships/worksheet\" "
       "Target=\"worksheets/sheet1.xml\"/></Relationships>"},
      {"xl/worksheets/sheet1.xml", "<worksheet><sheetData><row></sheetData></worksheet>"},
  });
  const std::string epub_bad_entry =
      with_unknown_method(make_zip({{"mimetype", "application/epub+zip", true}, {"a.png", "png"}}), "a.png");

  struct Case {
    const char* name;
    std::string bytes;
    std::string prefix;    // the message starts with this
    std::string contains;  // and contains this (the library's words); "" = nothing more is known
  };
  const Case cases[] = {
      {"truncated zip", std::string("PK\x03\x04", 4) + "truncated", "docx: zip open: ", "Not a zip archive"},
      {"zip without document.xml", odt, "docx: document.xml: ", "No such file"},
      {"document.xml not utf-8", make_zip({{"word/document.xml", "<w:document>\xFF</w:document>"}}),
       "docx: read document.xml: ", "UTF-8"},
      {"document.xml unreadable", with_unknown_method(make_docx("<w:p/>"), "word/document.xml"), "docx: document.xml: ",
       "Compression method not supported"},
      {"raw nesting 65", deep_docx(62), "docx: element nesting deeper than 64 levels", ""},
      {"malformed xml", make_zip({{"word/document.xml", "<w:document><w:body></w:document>"}}), "docx: ",
       "line 1"},
      {"no document element", make_zip({{"word/document.xml", "<root/>"}}), "docx: ", "document element"},
      {"no body", make_zip({{"word/document.xml", "<w:document xmlns:w=\"w\"/>"}}), "docx: ", "body"},
      {"hyperlinks nested 70 deep", hidden_links, "docx: nesting deeper than 64 levels", ""},
      {"tables nested 70 deep", deep_tables, "docx: nesting deeper than 64 levels", ""},
      {"epub entry that cannot be opened", epub_bad_entry, "epub: ", "Compression method not supported"},
      {"ole file that is no workbook", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(600, '\0'),
       "XLS open error: ", "compound file"},
      {"workbook without relationships", no_rels, "XLSX open error: xl/_rels/workbook.xml.rels: ", "No such file"},
      {"malformed sheet", broken_sheet, "XLSX open error: xl/worksheets/sheet1.xml: ", "line"},
      {"dangling shared string", bad_shared, "XLSX open error: sheet 'A': no shared string '7'", ""},
      {"no worksheets", no_sheets, "Workbook has no worksheets", ""},
      {"every sheet empty", empty_sheets, "All worksheets were empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto doc = extract_bytes(c.bytes);
    ASSERT_FALSE(doc.has_value());
    EXPECT_EQ(doc.error().kind, EngineErrorKind::ParseFailed);
    EXPECT_TRUE(doc.error().message.starts_with(c.prefix)) << doc.error().message;
    EXPECT_NE(doc.error().message.find(c.contains), std::string::npos) << doc.error().message;
    if (c.contains.empty()) {
      EXPECT_EQ(doc.error().message, c.prefix);
    }
  }
}

// The readers that the dispatch never lets fail this way, called directly.
TEST(ReaderErrors, MessagesOfDirectCalls) {
  const auto csv_bad = csv_extract("a,b\nc,\xFF\n");
  ASSERT_FALSE(csv_bad);
  EXPECT_EQ(csv_bad.error().message, "CSV parse error: record 2, field 2: invalid UTF-8");
  for (const char* empty : {"", "\n", "\r\n\n"}) {
    const auto none = csv_extract(empty);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().message, "No CSV rows could be parsed");
  }
  const auto not_zip = epub_extract("not a zip");
  ASSERT_FALSE(not_zip);
  EXPECT_EQ(not_zip.error().message, "epub: Not a zip archive");
}

// Delimiters inside double-quoted fields separate nothing: a spreadsheet's
// export of addresses or descriptions with commas is still a table. Lines
// without quotes are judged as they always were.
TEST(DelimitedText, QuotedDelimitersSeparateNothing) {
  const struct {
    const char* name;
    const char* text;
    bool delimited;
  } cases[] = {
      {"quoted commas", "id,name,address\n1,Ann,\"12 High St, Leeds\"\n2,Bo,\"3 Mill Lane, York\"\n", true},
      {"quoted semicolons", "id;note\n1;\"a; b\"\n2;\"c; d; e\"\n3;f\n", true},
      {"doubled quotes inside a field", "a,b\n1,\"say \"\"hi, there\"\"\"\n2,x\n3,y\n", true},
      {"uneven fields outside quotes", "a,b,c\n1,\"x, y\"\n2,3,4\n", false},
      {"no quotes, equal counts", "a,b,c\n1,2,3\n4,5,6\n", true},
      {"no quotes, unequal counts", "a,b,c\n1,2\n4,5,6\n", false},
      {"prose with commas", "Dear Ann, thank you.\nWe met, talked, and agreed.\n", false},
      {"quoted prose", "He said \"yes, now\".\nShe said \"no, later\".\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(looks_delimited(c.text), c.delimited);
  }
}

TEST(DelimitedText, AnExportWithQuotedCommasIsReadAsATable) {
  const auto doc = extract_bytes(read_fixture("addresses_quoted_commas.csv"));
  ASSERT_TRUE(doc.has_value());
  EXPECT_EQ(doc->format, DocumentFormat::Csv);
  EXPECT_NE(doc->text.find("| 12 High Street, Leeds LS1 4AB |"), std::string::npos) << doc->text;
  EXPECT_NE(doc->text.find("| said \"call later\", then paid |"), std::string::npos) << doc->text;
  EXPECT_EQ(choose_csv_delimiter("name;\"Smith, John, Jr\";x\n"), ';');
}

// Whatever a reader's library lets through, the dispatch hands out UTF-8:
// XML character references that name surrogates or numbers beyond
// U+10FFFF, and raw bytes that are no UTF-8, become U+FFFD while the text
// around them stays.
TEST(ReaderText, AlwaysValidUtf8) {
  const std::string surrogate = "&#xD800;";
  const std::string beyond = "&#x110000;";
  const std::string swapped_pair = "&#xDE00;&#xD83D;";
  const std::string pair = "&#xD83D;&#xDE00;";  // UTF-16 thinking; XML names code points
  const std::string refs = surrogate + beyond + swapped_pair + pair + "&#55296;";
  const auto docx_run = [](std::string_view t) { return "<w:p><w:r><w:t>a" + std::string(t) + "b</w:t></w:r></w:p>"; };
  const auto cell = [](std::string_view t) {
    return "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a" + std::string(t) + "b</t></is></c>"
           "<c r=\"B1\" t=\"s\"><v>0</v></c></row>";
  };
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"docx surrogate", make_docx(docx_run(surrogate))},
      {"docx beyond U+10FFFF", make_docx(docx_run(beyond))},
      {"docx surrogate pairs", make_docx(docx_run(swapped_pair + pair))},
      {"docx every kind in a table", make_docx("<w:tbl><w:tr><w:tc><w:p><w:r><w:t>a" + refs +
                                               "b</w:t></w:r></w:p></w:tc></w:tr></w:tbl>")},
      {"docx decimal and huge references", make_docx(docx_run("&#1114112;&#x7FFFFFFF;&#xFFFFFFFF;"))},
      {"xlsx inline and shared strings", make_xlsx({{"S", cell(refs)}}, {"c" + refs + "d"})},
      {"html", "<html><body><p>a" + refs + "b</p><pre>a" + refs + "b</pre></body></html>"},
      {"html raw surrogate bytes declared utf-8",
       "<html><head><meta charset=\"utf-8\"></head><body>a\xED\xA0\x80" "b</body></html>"},
      {"epub chapter", make_epub({{"c.xhtml", xhtml("<p>a" + refs + "b</p>")}})},
      {"plain text surrogate and beyond", "a\xED\xA0\x80" "b \xF4\x90\x80\x80 c\n"},
      {"plain text truncated sequence", "a line\nb line \xE2\x82"},
      {"delimited text with a stray byte", "name,city\nAda,Lond\xC0n\nBob,Paris\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto doc = extract_bytes(c.bytes);
    ASSERT_TRUE(doc.has_value()) << doc.error().message;
    EXPECT_TRUE(utf8::is_valid(doc->text)) << doc->text;
    EXPECT_NE(doc->text.find('a'), std::string::npos) << doc->text;
  }
}

TEST(ReaderLimits, DecompressedSizeAndText) {
  // The total of all reads of one archive.
  const std::string zip = make_zip({{"a", std::string(3000, 'a')}, {"b", std::string(3000, 'b')}});
  auto archive = ZipArchive::open(zip, 4000);
  ASSERT_TRUE(archive);
  EXPECT_TRUE(archive->read("a", 10000));
  const auto second = archive->read("b", 10000);
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error().message, "archive expands beyond the total limit of 4000 bytes");

  // One entry over its limit, whatever its header claims.
  auto fresh = ZipArchive::open(zip);
  ASSERT_TRUE(fresh);
  const auto big = fresh->read("a", 2999);
  ASSERT_FALSE(big);
  EXPECT_EQ(big.error().stage, ZipReadError::Stage::Read);
  EXPECT_EQ(big.error().message, "size exceeded maximum allowed limit of 2999 bytes");
  EXPECT_EQ(fresh->read("b", 3000).value(), std::string(3000, 'b'));

  // A spine that repeats one chapter cannot grow the text without bound.
  const std::string book = make_epub({{"c.xhtml", xhtml("<p>" + std::string(1000, 'w') + "</p>")}},
                                     "<itemref idref=\"c0\"/><itemref idref=\"c0\"/><itemref idref=\"c0\"/>");
  const auto capped = epub_extract(book, 2500);
  ASSERT_FALSE(capped);
  EXPECT_EQ(capped.error().kind, EngineErrorKind::DocumentTooComplex);
  EXPECT_EQ(capped.error().message, "epub: text exceeds the limit of 2500 bytes");
  EXPECT_TRUE(epub_extract(book, 5000));
}

std::string read_regression(const char* name) {
  std::ifstream in(std::string(PELLORIN_READERS_FUZZ_DIR) + "/regressions/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// An entry that declares 255 MiB but holds 148 bytes once cost its declared
// size in room (and the time to clear it) on every read, and forty sheets
// naming it cost forty times that. What a read costs follows the data.
TEST(ReaderLimits, DeclaredEntrySizesCostNothing) {
  const std::string docx = read_regression("zip-docx-declared-255MiB.docx");
  const std::string xlsx = read_regression("zip-xlsx-40-sheets-one-declared-entry.xlsx");
  ASSERT_EQ(docx.size(), 243u);
  ASSERT_EQ(xlsx.size(), 990u);

  auto archive = ZipArchive::open(docx);
  ASSERT_TRUE(archive);
  const auto entry = archive->read("word/document.xml", std::size_t{256} << 20);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->size(), 148u);
  EXPECT_LT(entry->capacity(), std::size_t{1} << 20);

  // Every read is charged, the same entry's second read as much as its first.
  auto counted = ZipArchive::open(docx, 300);
  ASSERT_TRUE(counted);
  EXPECT_TRUE(counted->read("word/document.xml", 1000));
  EXPECT_TRUE(counted->read("word/document.xml", 1000));
  const auto third = counted->read("word/document.xml", 1000);
  ASSERT_FALSE(third);
  EXPECT_EQ(third.error().message, "archive expands beyond the total limit of 300 bytes");

  const auto doc = docx_extract(docx);
  ASSERT_TRUE(doc) << doc.error().message;
  EXPECT_EQ(doc->text, "hi\n");

  const auto book = xlsx_extract(xlsx);
  ASSERT_TRUE(book) << book.error().message;
  std::size_t sections = 0;
  for (std::size_t at = book->text.find("## S"); at != std::string::npos; at = book->text.find("## S", at + 1)) {
    ++sections;
  }
  EXPECT_EQ(sections, 40u);
  EXPECT_LT(book->text.size(), 4000u);
}

// A package part named again and again (by sheets, by spine items) costs
// its inflating and parsing once: the repeats cost only their text. Each
// part here inflates to over 1 MiB, so reading it again for every name
// would pass the document's inflate budget many times over.
TEST(ReaderLimits, PartNamedManyTimesIsReadOnce) {
  const std::string padding = "<!--" + std::string(std::size_t{1} << 20, 'x') + "-->";
  constexpr std::size_t kNames = 1100;

  std::string list, rels;
  for (std::size_t i = 0; i < kNames; ++i) {
    const std::string n = std::to_string(i);
    list += "<sheet name=\"S" + n + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
    rels += "<Relationship Id=\"rId" + n +
            "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
            "Target=\"worksheets/one.xml\"/>";
  }
  const std::string workbook = make_zip({
      {"xl/workbook.xml", "<workbook xmlns:r=\"r\"><sheets>" + list + "</sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels", "<Relationships>" + rels + "</Relationships>"},
      {"xl/worksheets/one.xml", "<worksheet><sheetData>" + padding +
                                    "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>v</t></is></c></row>"
                                    "</sheetData></worksheet>"},
  });
  const auto book = xlsx_extract(workbook);
  ASSERT_TRUE(book) << book.error().message;
  EXPECT_TRUE(book->text.starts_with("## S0\n\n| v |\n| --- |\n\n\n## S1\n")) << book->text.substr(0, 100);
  EXPECT_NE(book->text.find("## S1099\n"), std::string::npos);

  std::string spine;
  for (std::size_t i = 1; i < kNames; ++i) spine += "<itemref idref=\"c0\"/>";
  const auto text = epub_extract(make_epub({{"c.xhtml", xhtml(padding + "<p>w</p>")}}, spine));
  ASSERT_TRUE(text) << text.error().message;
  std::string expected;
  for (std::size_t i = 0; i < kNames; ++i) expected += "w\n\n";
  EXPECT_EQ(text->text, expected);
}

// Past a document's budget the call ends as DocumentTooComplex, whichever
// reader meets it; within it the whole document is read.
TEST(ReaderLimits, DocumentBudgets) {
  // Text: runs of 1 MiB (one text node may hold at most 10 MB).
  std::string runs;
  const std::string run = "<w:r><w:t>" + std::string(std::size_t{1} << 20, 'x') + "</w:t></w:r>";
  for (std::size_t i = 0; i <= kDocumentTextBudget >> 20; ++i) runs += run;
  const auto long_text = docx_extract(make_docx("<w:p>" + runs + "</w:p>"));
  ASSERT_FALSE(long_text);
  EXPECT_EQ(long_text.error().kind, EngineErrorKind::DocumentTooComplex);
  EXPECT_EQ(long_text.error().message, "docx: text exceeds the limit of 67108864 bytes");

  // Inflated bytes: white space between paragraphs, past the budget.
  const std::string spaced = "<w:p>" + run + "</w:p>" + std::string(kDocumentInflateBudget, ' ');
  const auto inflated = docx_extract(make_docx(spaced));
  ASSERT_FALSE(inflated);
  EXPECT_EQ(inflated.error().kind, EngineErrorKind::DocumentTooComplex);
  EXPECT_EQ(inflated.error().message,
            "docx: read document.xml: archive expands beyond the total limit of 134217728 bytes");

  // Just within both, the whole text.
  const std::size_t within = (kDocumentTextBudget >> 20) - 1;
  std::string fewer;
  for (std::size_t i = 0; i < within; ++i) fewer += run;
  const auto whole = docx_extract(make_docx("<w:p>" + fewer + "</w:p>"));
  ASSERT_TRUE(whole) << whole.error().message;
  EXPECT_EQ(whole->text.size(), (within << 20) + 1);

  // Chapters within their own cap that pass the inflate budget together:
  // the book is refused, not read with a note in place of the last one.
  const std::string chapter = xhtml("<!--" + std::string(std::size_t{45} << 20, 'c') + "--><p>w</p>");
  const auto book_of_comments =
      epub_extract(make_epub({{"a.xhtml", chapter}, {"b.xhtml", chapter}, {"c.xhtml", chapter}}));
  ASSERT_FALSE(book_of_comments);
  EXPECT_EQ(book_of_comments.error().kind, EngineErrorKind::DocumentTooComplex);
  EXPECT_EQ(book_of_comments.error().message, "epub: archive expands beyond the total limit of 134217728 bytes");

  // Sheets: the budget bounds the text of a workbook's repeats too.
  const std::string wide_row = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" +
                               std::string(std::size_t{1} << 20, 'y') + "</t></is></c></row>";
  std::vector<std::pair<std::string, std::string>> sheets(kDocumentTextBudget >> 20, {"S", wide_row});
  const auto book = xlsx_extract(make_xlsx(sheets));
  ASSERT_FALSE(book);
  EXPECT_EQ(book.error().kind, EngineErrorKind::DocumentTooComplex);
}

TEST(ReaderLimits, SheetsPerWorkbook) {
  const std::string row = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>v</t></is></c></row>";
  for (const std::size_t count : {kXlsxMaxSheets, kXlsxMaxSheets + 1}) {
    SCOPED_TRACE(count);
    std::vector<std::pair<std::string, std::string>> sheets;
    for (std::size_t i = 0; i < count; ++i) sheets.emplace_back("S" + std::to_string(i), i == 0 ? row : "");
    // Past the cap the first sheets are kept, like the first rows of a
    // table, and the text says what was left out.
    const auto book = xlsx_extract(make_xlsx(sheets));
    ASSERT_TRUE(book) << book.error().message;
    EXPECT_TRUE(book->text.starts_with("## S0\n\n| v |\n")) << book->text.substr(0, 100);
    const std::string note = "[XLSX: the workbook lists 4097 sheets; only the first 4096 were read]";
    EXPECT_EQ(book->text.find(note) != std::string::npos, count > kXlsxMaxSheets) << book->text.substr(0, 200);
  }
}

// Standard error of this process, captured from construction to finish().
class StderrCapture {
 public:
  StderrCapture() : file_(std::tmpfile()), saved_(::dup(2)) {
    std::fflush(stderr);
    ::dup2(::fileno(file_), 2);
  }
  ~StderrCapture() {
    if (saved_ >= 0) restore();
    std::fclose(file_);
  }
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  std::string finish() {
    restore();
    std::rewind(file_);
    std::string out;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, file_)) > 0;) out.append(buf, n);
    return out;
  }

 private:
  void restore() {
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
    saved_ = -1;
  }

  std::FILE* file_;
  int saved_;
};

// libxml2 reports some faults (a failed encoding conversion among them)
// through its default handlers, which print the document's bytes to
// standard error; the engine prints nothing of a document. Its handlers
// are per thread, so each case runs on this thread and on a fresh one.
TEST(ReaderOutput, MalformedMarkupPrintsNothing) {
  using namespace std::string_literals;
  const std::string bad_shift_jis =
      "<html><head><meta charset=\"Shift_JIS\"></head><body><p>abc \x81\x00\x00 def</p></body></html>"s;
  const std::string broken = "<html><body><p>a</b></i><table><tr><td>x</p></table></span><<>>&#xFFFFFFFF;";
  const std::string inputs[] = {bad_shift_jis, broken,
                                make_epub({{"c.xhtml", bad_shift_jis}, {"d.xhtml", broken}})};
  for (const std::string& input : inputs) {
    for (const bool fresh_thread : {false, true}) {
      SCOPED_TRACE(testing::Message() << input.substr(0, 40) << (fresh_thread ? " on a fresh thread" : ""));
      StderrCapture capture;
      const auto run = [&] {
        (void)render_html(input);
        (void)extract_bytes(input);
      };
      if (fresh_thread) {
        std::thread(run).join();
      } else {
        run();
      }
      EXPECT_EQ(capture.finish(), "");
    }
  }
}

TEST(ReaderLimits, WorkbookTextFromSharedStrings) {
  // One large string referenced by many cells: the range is refused before
  // any copy is made.
  const std::string huge((kMaxTableText / 100) + 1, 'x');
  SheetBuilder sheet;
  for (std::uint32_t c = 0; c < 100; ++c) sheet.add_shared(0, c, huge);
  const auto done = std::move(sheet).finish("S");
  ASSERT_FALSE(done);
  EXPECT_EQ(done.error().kind, EngineErrorKind::DocumentTooComplex);
  EXPECT_EQ(done.error().message, "Workbook text exceeds the limit of " + std::to_string(kMaxTableText) + " bytes");
}

TEST(HelperProcess, WhateverTheHelperDoesTheCallerGoesOn) {
  using namespace std::chrono_literals;
  struct Case {
    const char* name;
    std::string program;
    std::vector<std::string> args;
    std::string input;
    std::expected<std::string, std::string> result;
  };
  const std::string big(1 << 20, 'b');  // far more than a pipe holds at once
  const Case cases[] = {
      {"the input arrives, the output comes back", "/bin/cat", {}, std::string("sheet\0data", 10),
       std::string("sheet\0data", 10)},
      {"all of a large result", "/bin/cat", {}, big, big},
      {"a crash", "/bin/sh", {"-c", "kill -SEGV $$"}, "", std::unexpected("reader process stopped by signal 11")},
      {"an abort", "/bin/sh", {"-c", "kill -ABRT $$"}, "", std::unexpected("reader process stopped by signal 6")},
      {"an exit", "/bin/sh", {"-c", "exit 3"}, "", std::unexpected("reader process exited with status 3")},
      {"a hang", "/bin/sleep", {"10"}, "", std::unexpected("reader process timed out after 300 ms")},
      {"a missing program", "/nonexistent/helper", {}, "",
       std::unexpected("cannot start a reader process: /nonexistent/helper: No such file or directory")},
      {"an empty environment", "/usr/bin/env", {}, "", std::string()},
      // Only standard input, output and error, and the descriptor ls opens
      // to list them; not the one opened below without close-on-exec.
      {"no descriptor of the caller", "/bin/ls", {"/proc/self/fd"}, "", std::string("0\n1\n2\n3\n")},
  };
  const int stray = ::dup(0);
  ASSERT_GE(stray, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run_helper(c.program, c.args, c.input, {.deadline = 300ms, .max_output = 4096 + 2 * big.size()}),
              c.result);
  }
  ::close(stray);
  // Output beyond the bound ends the helper.
  EXPECT_EQ(run_helper("/bin/cat", {}, std::string(5000, 'x'), {.deadline = 300ms, .max_output = 4096}).error(),
            "reader process output exceeds 4096 bytes");
}

// A workbook whose reader program is missing, crashes, hangs or answers
// nonsense fails alone, with the reader's error.
TEST(XlsReaderProgram, FailuresOfTheProgramFailOneWorkbook) {
  using namespace std::chrono_literals;
  const auto dir = std::filesystem::temp_directory_path() / ("pellorin-xls-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto script = [&](const char* name, const std::string& body) {
    const auto path = dir / name;
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path.string();
  };
  struct Case {
    const char* name;
    std::string reader;
    std::string message;
  };
  const Case cases[] = {
      {"missing", (dir / "absent").string(), "XLS open error: cannot start a reader process: "},
      {"not found at all", "", "XLS open error: cannot start a reader process: pellorin_xls_reader not found"},
      {"crashing", script("crash", "kill -SEGV $$"), "XLS open error: reader process stopped by signal 11"},
      {"hanging", script("hang", "exec sleep 10"), "XLS open error: reader process timed out after 300 ms"},
      {"a sanitizer report", script("asan", "exit 86"), "XLS open error: reader process reported a memory error"},
      {"nonsense", script("nonsense", "echo nonsense"), "XLS open error: reader process returned damaged data"},
  };
  const std::string workbook = read_fixture("ledger.xls");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto doc = xls_extract_with(workbook, c.reader, 300ms);
    ASSERT_FALSE(doc);
    EXPECT_EQ(doc.error().kind, EngineErrorKind::ParseFailed);
    EXPECT_TRUE(doc.error().message.starts_with(c.message)) << doc.error().message;
  }
  std::filesystem::remove_all(dir);
  // The real one, found beside the engine.
  ASSERT_FALSE(xls_reader_path().empty());
  EXPECT_TRUE(xls_extract(workbook));
}

// The shared-string table: which text each <si> gives, whatever shape the
// entries take, and libxml2's first fatal error for a damaged table.
TEST(SharedStringTable, EntriesAndErrors) {
  const std::string ns = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
  struct Case {
    const char* name;
    std::string xml;
    std::vector<std::string> entries;
    std::string error;  // non-empty: the message contains it
  };
  const Case cases[] = {
      {"plain texts", ns + "<si><t>a</t></si><si><t xml:space=\"preserve\"> b </t></si></sst>", {"a", " b "}, ""},
      {"empty entries", ns + "<si/><si></si><si><t/></si><si><t>x</t></si></sst>", {"", "", "", "x"}, ""},
      {"rich-text runs", ns + "<si><r><rPr><b/></rPr><t>bo</t></r><r><t>ld</t></r></si></sst>", {"bold"}, ""},
      {"phonetic runs left out", ns + "<si><t>kanji</t><rPh sb=\"0\" eb=\"1\"><t>kana</t></rPh><phoneticPr/></si></sst>",
       {"kanji"}, ""},
      {"prefixed names", "<x:sst xmlns:x=\"urn:x\"><x:si><x:t>p</x:t></x:si><x:si><x:r><x:t>q</x:t></x:r></x:si></x:sst>",
       {"p", "q"}, ""},
      {"references and CDATA", ns + "<si><t>&amp;&lt;&#x41;<![CDATA[<c>]]></t></si></sst>", {"&<A<c>"}, ""},
      {"text outside <t> and deeper elements", ns + "<si>no<t>yes<u>no</u></t><x><t>no</t></x></si></sst>", {"yes"}, ""},
      {"another document element", "<table><si><t>a</t></si></table>", {}, ""},
      {"entries only under the document element", ns + "<si><t>a</t></si><other><si><t>b</t></si></other></sst>",
       {"a"}, ""},
      {"malformed", ns + "<si><t>a</si></sst>", {}, "line 1"},
      {"undeclared entity", ns + "<si><t>&nope;</t></si></sst>", {}, "nope"},
      {"empty part", "", {}, "line 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto table = parse_shared_strings(c.xml);
    if (!c.error.empty()) {
      ASSERT_FALSE(table);
      EXPECT_NE(table.error().find(c.error), std::string::npos) << table.error();
      continue;
    }
    ASSERT_TRUE(table) << table.error();
    std::vector<std::string> got;
    for (std::size_t i = 0; i < table->size(); ++i) got.emplace_back((*table)[i]);
    EXPECT_EQ(got, c.entries);
  }
}

// The tables LibreOffice writes (from an HTML table with entities and
// mixed fonts; from a workbook openpyxl wrote), read as openpyxl reads them
// (fixtures/*.strings.txt, made with them by make_string_tables.py), and
// by the scan: a plain table that fell back to libxml2 would read the same,
// at a sixth of the speed.
TEST(SharedStringTable, RealTablesReadAsOpenpyxlReadsThem) {
  const auto unescape = [](std::string_view line) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (line[i] != '\\' || i + 1 == line.size()) {
        out += line[i];
        continue;
      }
      const char e = line[++i];
      out += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
    }
    return out;
  };
  for (const char* name : {"strings_libreoffice", "strings_resaved"}) {
    SCOPED_TRACE(name);
    std::vector<std::string> expected;
    std::istringstream lines(read_fixture((std::string(name) + ".strings.txt").c_str()));
    for (std::string line; std::getline(lines, line);) expected.push_back(unescape(line));
    ASSERT_FALSE(expected.empty());
    const std::string workbook = read_fixture((std::string(name) + ".xlsx").c_str());
    auto archive = ZipArchive::open(workbook);
    ASSERT_TRUE(archive) << archive.error();
    const auto xml = archive->read("xl/sharedStrings.xml", 1 << 20);
    ASSERT_TRUE(xml) << xml.error().message;
    EXPECT_TRUE(scan_shared_strings(*xml).has_value());
    const auto table = parse_shared_strings(*xml);
    ASSERT_TRUE(table) << table.error();
    std::vector<std::string> got;
    for (std::size_t i = 0; i < table->size(); ++i) got.emplace_back((*table)[i]);
    EXPECT_EQ(got, expected);
  }
}

// The scan of plain tables against libxml2: what it reads it must read as
// libxml2 does; what it cannot read so it declines, for libxml2 to read or
// refuse. Rows: the forms writers produce, then the ones left to libxml2.
TEST(SharedStringScan, ReadsPlainTablesAsLibxml2DoesAndDeclinesTheRest) {
  const std::string ns = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
  const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
  const std::string rpr = "<rPr><b/><sz val=\"11\"/><color rgb=\"FF000000\"/><rFont val=\"Calibri\"/>"
                          "<family val=\"2\"/><scheme val=\"minor\"/></rPr>";
  struct Case {
    const char* name;
    std::string xml;
    bool scanned;
  };
  const Case cases[] = {
      {"declaration, counts", decl + ns + " count=\"2\" uniqueCount=\"2\"><si><t>a</t></si><si><t>b</t></si></sst>",
       true},
      {"short declaration", "<?xml version=\"1.0\"?>" + ns + "><si><t>a</t></si></sst>", true},
      {"declaration in single quotes", "<?xml version='1.0' encoding='utf-8' standalone='no' ?>" + ns + "><si/></sst>",
       true},
      {"byte order mark", "\xEF\xBB\xBF" + decl + ns + "><si><t>a</t></si></sst>\n", true},
      {"white space kept", ns + ">\n  <si><t xml:space=\"preserve\"> a\tb\n </t></si>\n</sst>", true},
      {"rich-text runs", ns + "><si><r>" + rpr + "<t>bo</t></r><r><t xml:space='preserve'>ld </t></r></si></sst>",
       true},
      {"phonetic runs", ns + "><si><t>kanji</t><rPh sb=\"0\" eb=\"1\"><t>kana</t></rPh><phoneticPr fontId=\"1\"/></si></sst>",
       true},
      {"references", ns + "><si><t>&amp;&lt;&gt;&quot;&apos;&#65;&#x5D0;&#x20AC;&#x1F600;</t></si></sst>", true},
      {"UTF-8 text", ns + "><si><t>\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xE6\x97\xA5 \xF0\x9F\x98\x80</t></si></sst>", true},
      {"escapes kept as written", ns + "><si><t>a_x000D_\nb_x005F_x0041_</t></si></sst>", true},
      {"CDATA and comments", ns + "><!-- c --><si><t>a<![CDATA[<b>&amp;]]><!-- d -->c</t></si></sst>", true},
      {"empty entries", ns + "><si/><si></si><si><t/></si><si><t></t></si></sst>", true},
      {"spaces inside tags", ns + " ><si ><t >a</t ></si ></sst >", true},
      {"text outside <t> and deeper elements", ns + ">x<si>no<t>yes<u>no</u></t><x><t>no</t></x></si></sst>", true},
      {"another document element", "<table><si><t>a</t></si></table>", true},
      {"a lone bracket", ns + "><si><t>a]b]]c</t></si></sst>", true},
      {"document type", "<!DOCTYPE sst>" + ns + "><si><t>a</t></si></sst>", false},
      {"processing instruction", ns + "><?pi x?><si><t>a</t></si></sst>", false},
      {"prefixed names", "<x:sst xmlns:x=\"urn:x\"><x:si><x:t>p</x:t></x:si></x:sst>", false},
      {"carriage return", ns + "><si><t>a\r\nb</t></si></sst>", false},
      {"control character", ns + "><si><t>a\x01</t></si></sst>", false},
      {"overlong UTF-8", ns + "><si><t>\xC0\x80</t></si></sst>", false},
      {"UTF-8 surrogate", ns + "><si><t>\xED\xA0\x80</t></si></sst>", false},
      {"lone continuation byte", ns + "><si><t>\x80</t></si></sst>", false},
      {"truncated sequence", ns + "><si><t>\xE6\x97</t></si></sst>", false},
      {"reference to no character", ns + "><si><t>&#0;</t></si></sst>", false},
      {"reference to a surrogate", ns + "><si><t>&#xD800;</t></si></sst>", false},
      {"undeclared entity", ns + "><si><t>&nope;</t></si></sst>", false},
      {"reference in an attribute", ns + " a=\"&amp;\"><si><t>a</t></si></sst>", false},
      {"CDATA end in text", ns + "><si><t>a]]>b</t></si></sst>", false},
      {"tags that do not match", ns + "><si><t>a</si></sst>", false},
      {"duplicate attribute", ns + " a=\"1\" a=\"2\"><si/></sst>", false},
      {"attributes run together", ns + " a=\"1\"b=\"2\"><si/></sst>", false},
      {"unquoted attribute", ns + " a=1><si/></sst>", false},
      {"another encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + ns + "><si><t>a</t></si></sst>", false},
      {"a declaration libxml2 refuses", "<?xml version=\"1.0\" standalone=\"?yes\"?>" + ns + "><si/></sst>", false},
      {"declaration without its version", "<?xml encoding=\"UTF-8\"?>" + ns + "><si/></sst>", false},
      {"unclosed", ns + "><si><t>a</t></si>", false},
      {"text after the document", ns + "><si><t>a</t></si></sst>x", false},
      {"double hyphen in a comment", ns + "><!-- a -- b --><si/></sst>", false},
      {"empty part", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto scanned = scan_shared_strings(c.xml);
    EXPECT_EQ(scanned.has_value(), c.scanned);
    if (!scanned) continue;
    const auto reference = parse_shared_strings_libxml2(c.xml);
    ASSERT_TRUE(reference) << reference.error();
    ASSERT_EQ(scanned->size(), reference->size());
    for (std::size_t i = 0; i < scanned->size(); ++i) EXPECT_EQ((*scanned)[i], (*reference)[i]) << "entry " << i;
  }
}

// Our pass over the records before FreeXL: boolean and error cells, and
// the files it refuses because FreeXL would read past its buffers there.
TEST(XlsRecordPass, BooleanErrorCellsAndRefusedFiles) {
  const std::string ledger = read_fixture("ledger.xls");
  // The offset of the `nth` occurrence of `pattern` in the fixture.
  const auto at = [&](std::string_view pattern, int nth) {
    std::size_t i = ledger.find(pattern);
    for (int k = 0; k < nth && i != std::string::npos; ++k) i = ledger.find(pattern, i + 1);
    EXPECT_NE(i, std::string::npos) << "fixture changed";
    return i == std::string::npos ? 0 : i;
  };
  const auto patched = [&](std::size_t offset, std::string_view bytes) {
    std::string b = ledger;
    b.replace(offset, bytes.size(), bytes);
    return b;
  };
  const std::size_t boolerr_div0 = at(std::string_view("\x05\x02\x08\x00\x02\x00\x05\x00", 8), 0);
  const std::size_t format = at("\x1e\x04", 0);
  const std::size_t sst = at("\xfc\x00", 0);
  const std::size_t data_dimension = at(std::string_view("\x00\x02\x0e\x00", 4), 1);
  const std::size_t boundsheet = at(std::string_view("\x85\x00", 2), 0);
  const std::size_t first_directory_entry = (static_cast<unsigned char>(ledger[48]) + 1) * 512;
  // The formulas of row 6 ("2+3" in C6, "2*3" in D6), records of 29 bytes.
  const std::size_t formula = at(std::string_view("\x06\x00\x1d\x00\x05\x00\x02\x00", 8), 0);
  const std::size_t next_formula = at(std::string_view("\x06\x00\x1d\x00\x05\x00\x03\x00", 8), 0);
  const auto cached = [&](std::string_view result) { return patched(formula + 10, result); };
  std::string with_text = patched(formula + 10, std::string_view("\0\0\0\0\0\0\xff\xff", 8));
  with_text.replace(next_formula, 33, std::string("\x07\x02\x1d\x00\x1a\x00\x00", 7) + std::string(26, 'x'));
  struct Case {
    const char* name;
    std::string bytes;
    std::string result;  // the data sheet's second (formulas: fifth) row, or the error's start
    std::size_t row = 1;
  };
  const Case cases[] = {
      {"as written", ledger, "Pen | blue,3,45306,true,Div0"},
      {"a formula's number", cached(std::string_view("\0\0\0\0\0\0\x04\x40", 8)), ",2.5,,,", 4},
      {"a formula's boolean", cached(std::string_view("\x01\0\x01\0\0\0\xff\xff", 8)), ",true,,,", 4},
      {"a formula's error", cached(std::string_view("\x02\0\x07\0\0\0\xff\xff", 8)), ",Div0,,,", 4},
      {"a formula's text, in the record after it", with_text, "," + std::string(26, 'x') + ",,,", 4},
      {"an unknown error code leaves the cell empty", patched(boolerr_div0 + 10, "\x55"), "Pen | blue,3,45306,true,"},
      {"a boolean stored with an error flag of 0", patched(boolerr_div0 + 10, std::string_view("\x01\x00", 2)),
       "Pen | blue,3,45306,true,true"},
      {"a format text longer than its record", patched(format + 6, "\xff\xff"),
       "XLS open error: damaged record 0x041E at offset"},
      {"phonetic shared strings", patched(sst + 14, "\x04"),
       "XLS open error: shared strings with phonetic data are not supported"},
      {"dimensions beyond the format", patched(data_dimension + 14, std::string_view("\x2c\x01", 2)),
       "XLS open error: sheet dimensions beyond 65536 rows or 256 columns"},
      {"a full sheet stated for a few cells",
       patched(data_dimension + 8, std::string_view("\x00\x00\x01\x00\x00\x00\x00\x01", 8)),
       "XLS open error: sheets state 16777216 cells but the file holds "},
      {"a quarter sheet stated for a few cells is still read",
       patched(data_dimension + 8, std::string_view("\x00\x40\x00\x00\x00\x00\x00\x01", 8)),
       "Pen | blue,3,45306,true,Div0"},
      {"formatting runs past their record with strings left", patched(sst + 14, std::string_view("\x08\xff\x7f", 3)),
       "XLS open error: shared string formatting runs cross a record boundary"},
      {"a cell beyond the last column", patched(boolerr_div0 + 6, std::string_view("\x2c\x01", 2)),
       "XLS open error: cell beyond column 256"},
      {"an encrypted workbook", patched(boundsheet, std::string_view("\x2f\x00", 2)),
       "XLS open error: the workbook is encrypted"},
      {"a directory name of 65535 bytes", patched(first_directory_entry + 64, "\xff\xff"),
       "XLS open error: directory entry with an invalid name length"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto sheets = read_xls_sheets(c.bytes);
    if (c.result.starts_with("XLS open error: ")) {
      ASSERT_FALSE(sheets);
      EXPECT_TRUE(sheets.error().message.starts_with(c.result)) << sheets.error().message;
      continue;
    }
    ASSERT_TRUE(sheets) << sheets.error().message;
    ASSERT_EQ(sheets->size(), 2u);
    ASSERT_GT((*sheets)[1].rows.size(), c.row);
    std::string row;
    bool first = true;
    for (const std::string& cell : (*sheets)[1].rows[c.row]) {
      row += (first ? "" : ",") + cell;
      first = false;
    }
    EXPECT_EQ(row, c.result);
  }
}

TEST(SheetRange, SpansUsedCellsInAnyOrder) {
  struct Cell {
    std::uint32_t row, column;
    std::string text;
  };
  struct Case {
    const char* name;
    std::vector<Cell> cells;
    Table expected;
  };
  const auto far = [](std::uint32_t row, std::uint32_t column) { return Cell{row, column, "far"}; };
  // A column of `height` rows with `top` first and `bottom` last.
  const auto column = [](std::size_t height, TableRow top, TableRow bottom) {
    Table t(height, TableRow(top.size()));
    t.front() = std::move(top);
    t.back() = std::move(bottom);
    return t;
  };
  const Case cases[] = {
      {"starts at the first used row and column", {{2, 2, "a"}, {3, 4, "b"}}, {{"a", "", ""}, {"", "", "b"}}},
      {"a later cell above and left moves the range", {{10, 10, "a"}, {0, 9, "b"}},
       column(11, {"b", ""}, {"", "a"})},
      {"cells beyond the row cap are cut", {{0, 0, "a"}, far(MAX_TABLE_ROWS, 0)}, {{"a"}}},
      {"cells beyond the cell cap are cut", {{0, 0, "a"}, far(0, MAX_TABLE_CELLS)}, {{"a"}}},
      {"a cell dropped early stays outside after the range moves",
       {{100, 0, "a"}, far(100 + MAX_TABLE_ROWS, 0), {50, 0, "b"}}, column(51, {"b"}, {"a"})},
      {"the last value at a position wins", {{0, 0, "a"}, {0, 0, "b"}}, {{"b"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SheetBuilder sheet;
    for (const Cell& cell : c.cells) sheet.add(cell.row, cell.column, cell.text);
    const auto done = std::move(sheet).finish("S");
    ASSERT_TRUE(done);
    EXPECT_EQ(done->rows, c.expected);
  }
  // Empty values do not widen the range.
  SheetBuilder sheet;
  sheet.add(0, 0, CellEmpty{});
  sheet.add(3, 3, std::string("x"));
  EXPECT_EQ(std::move(sheet).finish("S")->rows, (Table{{"x"}}));
}

TEST(CellText, NumbersAndValues) {
  struct Case {
    CellValue value;
    const char* text;
  };
  const Case cases[] = {
      {3.0, "3"},
      {2.5, "2.5"},
      {1e20, "100000000000000000000"},
      {-0.0, "0"},
      {-42.0, "-42"},
      {999999999999999.0, "999999999999999"},
      {1e15, "1000000000000000"},
      {0.1, "0.1"},
      {1e-7, "0.0000001"},
      {123456.789, "123456.789"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {std::numeric_limits<double>::infinity(), "inf"},
      {-std::numeric_limits<double>::infinity(), "-inf"},
      {std::int64_t{-7}, "-7"},
      {true, "true"},
      {false, "false"},
      {CellDateSerial{45306}, "45306"},
      {CellDateSerial{45306.5}, "45306.5"},
      {CellIsoText{"2024-01-15T12:00:00"}, "2024-01-15T12:00:00"},
      {CellError{"Div0"}, "Div0"},
      {CellEmpty{}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(cell_to_text(c.value), c.text);
  // The smallest subnormal is written out in full, without an exponent.
  const std::string tiny = number_to_text(std::numeric_limits<double>::denorm_min());
  EXPECT_TRUE(tiny.starts_with("0.000")) << tiny;
  EXPECT_EQ(tiny.find('e'), std::string::npos);
  EXPECT_EQ(std::strtod(tiny.c_str(), nullptr), std::numeric_limits<double>::denorm_min());
}

TEST(XlsDates, TextsBackToSerials) {
  struct Case {
    const char* text;
    bool system_1904;
    std::optional<double> serial;
  };
  const Case cases[] = {
      {"1900-01-01", false, 1},       {"1900-02-28", false, 59},      {"1900-03-01", false, 61},
      {"2024-01-15", false, 45306},   {"2024-01-15 12:00:00", false, 45306.5},
      {"12:00:00", false, 0.5},       {"06:00:00", true, 0.25},       {"1904-01-01", true, 0},
      {"2024-01-15", true, 43844},    {"2024-13-01", false, std::nullopt},
      {"2024-01-15T12:00:00", false, std::nullopt},                   {"noon", false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(xls_date_serial(c.text, c.system_1904), c.serial);
  }
}

// Why a book falls back to reading every HTML entry (never reported, but
// each reason must select the fallback, not a wrong chapter list).
TEST(EpubSpine, ReasonsForTheFallback) {
  const auto book = [](std::string container, std::string opf) {
    std::vector<pellorin_test::ZipEntry> entries = {{"mimetype", "application/epub+zip", true}};
    if (!container.empty()) entries.push_back({"META-INF/container.xml", std::move(container)});
    if (!opf.empty()) entries.push_back({"p/c.opf", std::move(opf)});
    return make_zip(entries);
  };
  const std::string container = "<container><rootfile full-path=\"p/c.opf\"/></container>";
  struct Case {
    const char* name;
    std::string zip;
    std::string reason;
  };
  const Case cases[] = {
      {"no container", book("", ""), "epub read META-INF/container.xml: No such file"},
      {"no rootfile", book("<container/>", ""), "epub: missing rootfile"},
      {"container not utf-8", book("\xFF" + container, ""), "epub: missing rootfile"},
      {"no package document", book(container, ""), "epub read p/c.opf: No such file"},
      {"empty spine", book(container, "<item id=\"a\" href=\"a.xhtml\"/>"), "epub: empty spine"},
      {"spine names no item", book(container, "<itemref idref=\"b\"/>"), "epub: spine unresolved"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto zip = ZipArchive::open(c.zip);
    ASSERT_TRUE(zip);
    const auto chapters = resolve_spine_paths(*zip);
    ASSERT_FALSE(chapters);
    EXPECT_EQ(chapters.error(), c.reason);
  }
  // The archive reads the caller's bytes, which must outlive it.
  const std::string resolvable = book(container, "<item id=\"a\" href=\"t/a.xhtml#x\"/><itemref idref=\"a\"/>");
  auto zip = ZipArchive::open(resolvable);
  ASSERT_TRUE(zip);
  EXPECT_EQ(resolve_spine_paths(*zip), (std::vector<std::string>{"p/t/a.xhtml"}));
}

TEST(PackagePaths, ResolveHref) {
  struct Case {
    const char* folder;
    const char* href;
    const char* path;
  };
  const Case cases[] = {
      {"OEBPS/", "text/ch1.xhtml", "OEBPS/text/ch1.xhtml"},
      {"OEBPS/", "../ch1.xhtml#frag", "ch1.xhtml"},
      {"OEBPS/", "./a//b/./c.xhtml", "OEBPS/a/b/c.xhtml"},
      {"OEBPS/", "../../../x.xhtml", "x.xhtml"},
      {"", "./ch1.xhtml", "./ch1.xhtml"},
      {"", "../ch1.xhtml#x", "../ch1.xhtml"},
      {"OEBPS/", "///abs/ch1.xhtml", "abs/ch1.xhtml"},
      {"a/b/", "#only", "a/b"},
      {"OEBPS/", "ch%201.xhtml", "OEBPS/ch%201.xhtml"},
  };
  for (const Case& c : cases) EXPECT_EQ(resolve_href(c.folder, c.href), c.path) << c.folder << " + " << c.href;
}

TEST(DocxNesting, RawTagScan) {
  struct Case {
    const char* xml;
    std::size_t depth;
  };
  const Case cases[] = {
      {"<a><b><c/></b></a>", 2},
      {"<?xml version=\"1.0\"?><!-- c --><a></a>", 1},
      {"<!-- <x><y> --><a></a>", 2},     // a comment ends at its first ">" for the scan
      {"<a><![CDATA[<b><c>]]></a>", 2},  // the scan reads "<b" inside the section as a tag
      {"</a></b><c><d></d></c>", 2},     // closing below zero stays at zero
      {"<a title=\">\"><b/></a>", 1},    // ">" in a value ends the tag there
      {"<a x=\"/>\">", 0},               // the scanned tag ends in "/": an empty element
      {"<a><b", 1},                      // no ">" after the last "<"
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(docx_max_nesting_depth(c.xml), c.depth) << c.xml;
}

}  // namespace
}  // namespace pellorin
