// The document readers through the C interface: format recognition, the
// delimited-text test, each reader's text, the reader failures as status 5
// and the limits on hostile files. PII scrubbing is off, so `source` is the
// extracted text exactly as the reader returned it (minus NUL characters,
// which the interface drops).
#include <string>
#include <string_view>
#include <vector>

#include "capi_fixture.h"
#include "zip_builder.h"

using namespace pellorin_test;

namespace {

// Sends the bytes through the byte path of the C interface, with no text and scrubbing off, so
// `source` is exactly what recognition and the chosen reader produced. The request only borrows
// `bytes` through a pointer and a 32-bit length, so the view must stay alive until `run` returns.
// The largest input in this file, a zip around 256 MiB of spaces, fits in that length.
Result extract(std::string_view bytes) {
  SanitizeRequestFfi r = text_request("");
  r.text = nullptr;
  r.bytes = reinterpret_cast<const uint8_t*>(bytes.data());
  r.bytesLength = static_cast<uint32_t>(bytes.size());
  r.scrubPii = 0;
  return run(r);
}

// Reads a checked-in fixture through the file-path field instead of the byte fields. `path` must
// outlive `run(r)`, because `filePath` points into its buffer; it does, because the call happens
// inside this function's scope.
Result extract_fixture(const char* name) {
  const std::string path = std::string(PELLORIN_READERS_FIXTURES) + "/" + name;
  SanitizeRequestFfi r = text_request("");
  r.text = nullptr;
  r.filePath = path.c_str();
  r.scrubPii = 0;
  return run(r);
}

// Checks a successful extraction's text; a failure only by its status.
struct Expect {
  // Status expected from the C interface: 0 for success, or one of the failure codes below.
  int32_t status;
  // Expected `source` text; only compared when `status` is 0.
  std::string text;
};

// A success must give the exact text and a page count of 1, which every reader here reports. A
// failure is checked only by its status and by the result having no pointers and no counts set, so
// a failing reader can change its message without breaking these tests.
void check(const Result& got, const Expect& want) {
  EXPECT_EQ(got.status, want.status);
  if (want.status == 0) {
    EXPECT_EQ(got.source, want.text);
    EXPECT_EQ(got.page_count, 1u);
  } else {
    EXPECT_TRUE(got.all_null);
    EXPECT_TRUE(got.all_zero);
  }
}

// Shorthand for a successful extraction, so case tables can write `ok("text")`.
Expect ok(std::string text) { return {0, std::move(text)}; }
// Status 5 is what every reader failure maps to, such as a malformed archive, bad XML or a missing
// part.
const Expect kUnparseable{5, ""};
// Status 11 is used below only for archive entries that inflate past their caps.
const Expect kTooComplex{11, ""};

// The UTF-8 byte-order mark. Recognition looks past it for HTML, but plain text keeps it in the
// output.
const std::string kBom = "\xEF\xBB\xBF";

// Concatenates `n` copies of `s`. For example, `repeat("> ", 2)` gives "> > ", and any `n` of 0 or
// less gives an empty string.
std::string repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Wraps `inner` in `levels` openers and `levels` closers. For example, `nested("<b>", "</b>", 2,
// "x")` gives "<b><b>x</b></b>", which is how the depth tests build deep trees without deep
// recursion in the test.
std::string nested(std::string_view open, std::string_view close, int levels, std::string_view inner) {
  return repeat(open, levels) + std::string(inner) + repeat(close, levels);
}

// ---------------------------------------------------------------------------
// Format recognition

TEST(Sniffing, FormatComesFromTheContentAlone) {
  // One spine chapter shared by every EPUB variant below, so only the mimetype entry changes
  // between them.
  const std::string chapter = xhtml("<p>Chapter text</p>");
  // Builds the same minimal book for each mimetype value. This shows that the trimming and the
  // case of that one entry decide whether the EPUB reader is chosen.
  const auto epub_with_mimetype = [&](std::string mimetype) {
    return make_zip({{"mimetype", std::move(mimetype), true},
                     {"META-INF/container.xml", "<container><rootfile full-path=\"c.opf\"/></container>"},
                     {"c.opf", "<item id=\"a\" href=\"a.xhtml\"/><itemref idref=\"a\"/>"},
                     {"a.xhtml", chapter}});
  };
  // A single inline-string cell, so the workbook reader's output is the small table "| cell |".
  const std::string sheet = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>cell</t></is></c></row>";
  // A workbook package that also carries the EPUB media type entry.
  const std::string workbook_and_epub =
      make_zip({{"mimetype", "application/epub+zip", true},
                {"xl/workbook.xml", "<workbook xmlns:r=\"r\"><sheets><sheet name=\"S\" r:id=\"rId1\"/></sheets></workbook>"},
                {"xl/_rels/workbook.xml.rels",
                 "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                 "</Relationships>"},
                {"xl/worksheets/sheet1.xml", "<worksheet><sheetData>" + sheet + "</sheetData></worksheet>"}});
  // An OpenDocument package is still a zip. It is sent to the docx reader, which fails on it
  // because there is no `word/document.xml`.
  const std::string odt = make_zip({{"mimetype", "application/vnd.oasis.opendocument.text", true},
                                    {"content.xml", "<office:document-content/>"}});
  const std::string zip = make_docx("<w:p><w:r><w:t>docx</w:t></w:r></w:p>");
  // Half a valid zip loses its central directory. Its local-header signature still marks it as a
  // zip, so it must fail rather than fall back to text.
  const std::string truncated = zip.substr(0, zip.size() / 2);
  const std::string html_body = "<p>a <b>b</b></p></body></html>";
  const std::string utf16 = std::string("\xFF\xFEh\0i\0", 6);

  struct Case {
    const char* name;
    std::string bytes;
    Expect expect;
  };
  // The rules these cases pin down are as follows. `%PDF` and the compound-file signature count
  // only at offset 0. A zip with a workbook entry is read as a workbook even if it carries the
  // EPUB media type. That media type is matched after trimming white space, but with its case
  // kept. Any other zip goes to the docx reader. HTML is recognized by a doctype or html tag in
  // any case, after a BOM and white space, but not after a comment or a form feed. Everything else
  // is text, with invalid UTF-8 replaced.
  const Case cases[] = {
      {"pdf marker", "%PDF-1.7 not really", kUnparseable},
      {"pdf marker after white space is text", " %PDF-1.7", ok(" %PDF-1.7")},
      {"pdf marker after a byte-order mark is text", kBom + "%PDF-1.7", ok(kBom + "%PDF-1.7")},
      {"ole compound file", std::string("\xD0\xCF\x11\xE0", 4) + "garbage", kUnparseable},
      {"zip with the workbook entry", make_xlsx({{"S", sheet}}), ok("## S\n\n| cell |\n| --- |\n")},
      {"workbook entry wins over the epub media type", workbook_and_epub, ok("## S\n\n| cell |\n| --- |\n")},
      {"epub media type", epub_with_mimetype("application/epub+zip"), ok("Chapter text\n\n")},
      {"epub media type with surrounding white space", epub_with_mimetype(" application/epub+zip\n"),
       ok("Chapter text\n\n")},
      {"epub media type in capitals goes to the docx reader", epub_with_mimetype("APPLICATION/EPUB+ZIP"),
       kUnparseable},
      {"any other zip goes to the docx reader", zip, ok("docx\n")},
      {"opendocument text fails in the docx reader", odt, kUnparseable},
      {"truncated zip", truncated, kUnparseable},
      {"zip signature only", std::string("PK\x03\x04", 4), kUnparseable},
      {"doctype in capitals after bom and white space", kBom + " \r\n\t<!DOCTYPE HTML><html><body>" + html_body,
       ok("a **b**\n")},
      {"html tag in capitals", "<HTML><BODY>" + html_body, ok("a **b**\n")},
      {"comment before the html tag is text", "<!-- c --><html>" + html_body, ok("<!-- c --><html>" + html_body)},
      {"form feed before the html tag is text", "\f<html>" + html_body, ok("\f<html>" + html_body)},
      {"doctype cut short is text", "<!doctype htm", ok("<!doctype htm")},
      {"empty bytes", "", ok("")},
      {"plain text", "Hello, world.\nSecond line.", ok("Hello, world.\nSecond line.")},
      {"markdown is text", "# Title\n\n* item\n", ok("# Title\n\n* item\n")},
      {"byte-order mark stays", kBom + "text", ok(kBom + "text")},
      {"invalid utf-8 becomes replacement characters", "a\xFF" "b\xC3", ok("a\xEF\xBF\xBD" "b\xEF\xBF\xBD")},
      {"utf-16 is read as utf-8", utf16, ok("\xEF\xBF\xBD\xEF\xBF\xBDhi")},
  };
  // SCOPED_TRACE attaches the case name to any failure inside the loop, since all cases share one
  // test.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    check(extract(c.bytes), c.expect);
  }
}

// The text field of a request bypasses recognition entirely. Text that would be read as CSV, HTML
// or PDF if sent as bytes, and a leading BOM, all come back byte for byte.
TEST(Sniffing, TextInputIsNeverSniffed) {
  for (const std::string& text : {std::string("a,b,c\nd,e,f\ng,h,i\n"), std::string("<html><b>x</b></html>"),
                                 std::string("%PDF-1.7"), kBom + "x"}) {
    SanitizeRequestFfi r = text_request(text);
    r.scrubPii = 0;
    const Result got = run(r);
    EXPECT_EQ(got.status, 0);
    EXPECT_EQ(got.source, text);
  }
}

// ---------------------------------------------------------------------------
// The delimited-text test

TEST(Delimited, DecidedOnTheFirstFiveNonBlankLines) {
  // A case expects a table only when the first five non-blank lines agree. The comma needs two
  // fields on three lines or three fields on two lines. The pipe needs three fields. The tab
  // accepts two fields on two lines. Semicolons take over when commas are ragged. Lines ending in
  // a full stop or a question mark, a single line, and ragged counts stay prose.
  struct Case {
    const char* name;
    std::string bytes;
    bool table;
  };
  const Case cases[] = {
      {"two lines of two comma fields", "a,b\nc,d\n", false},
      {"three lines of two comma fields", "a,b\nc,d\ne,f\n", true},
      {"three comma lines ending in full stops", "a,b.\nc,d.\ne,f.\n", false},
      {"one line ending in a question mark", "a;b;c\nd;e;f?\n", false},
      {"two lines of three comma fields", "a,b,c\nd,e,f\n", true},
      {"two pipe fields", "a|b\nc|d\ne|f\n", false},
      {"three pipe fields", "a|b|c\nd|e|f\n", true},
      {"two tab fields on two lines", "a\tb\nc\td\n", true},
      {"semicolons when commas disagree", "a;b,c\nd;e\nf;g\n", true},
      {"ragged comma counts", "a,b,c\nd,e\nf,g,h\n", false},
      {"blank and white-space lines are skipped", "a,b,c\n\n   \t\nd,e,f\n", true},
      {"crlf line ends", "a,b,c\r\nd,e,f\r\n", true},
      {"a sixth line is never examined", "a;b\nc;d\ne;f\ng;h\ni;j\nragged;;;;\n", true},
      {"a ragged fifth line is", "a;b\nc;d\ne;f\ng;h\nragged;;;;\n", false},
      {"a single line", "a,b,c,d,e\n", false},
      {"prose with commas", "Dear Ada, thank you.\nYours, Charles.\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result got = extract(c.bytes);
    ASSERT_EQ(got.status, 0);
    // A table is recognized by the rendered form: a leading "| " plus a separator row. Plain text
    // rarely has both.
    const bool table = got.source.starts_with("| ") && got.source.find("| --- |") != std::string::npos;
    EXPECT_EQ(table, c.table) << got.source;
    // A file that is not judged a table must pass through unchanged, not merely lose its table
    // form.
    if (!c.table) {
      EXPECT_EQ(got.source, c.bytes);
    }
  }
  // An invalid sequence keeps otherwise delimited data plain text.
  check(extract("a,b,c\nd,\xFF,f\n"), ok("a,b,c\nd,\xEF\xBF\xBD,f\n"));
}

// ---------------------------------------------------------------------------
// Delimited text

TEST(Csv, RecordsBecomeAPipeTable) {
  // Five lines that pass the delimited-text test on their own. Rows appended after them are never
  // examined, so they can be wider, quoted across lines or otherwise unusual.
  const std::string kFiveRows = "a,b,c\n1,2,3\n1,2,3\n1,2,3\n1,2,3\n";
  // The header, the separator and four data rows, built from `kFiveRows`.
  const std::string kFiveRowsTable = "| a | b | c |\n| --- | --- | --- |\n" + repeat("| 1 | 2 | 3 |\n", 4);
  // The same five rows once a later four-field row widens the table. Earlier rows get an empty
  // fourth cell, rendered as "|  |".
  const std::string kFiveRowsTable4 =
      "| a | b | c |  |\n| --- | --- | --- | --- |\n" + repeat("| 1 | 2 | 3 |  |\n", 4);
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;
  };
  // An empty `text` means the input must come back unchanged. The first case shows the rule: two
  // comma fields on only two lines stay prose.
  const Case cases[] = {
      {"comma", "name,mail\nAda,ada@x.org\n", ""},  // two fields need three lines: plain text
      {"comma with three lines", "a,b\nc,d\ne,f", "| a | b |\n| --- | --- |\n| c | d |\n| e | f |\n"},
      {"more semicolons than commas pick semicolons", "a,b,c;d;e;f\n1;2;3;4\nx;y;z;w\n",
       "| a,b,c | d | e | f |\n| --- | --- | --- | --- |\n| 1 | 2 | 3 | 4 |\n| x | y | z | w |\n"},
      {"a tie picks the comma", "a,b;c\nd,e;f\ng,h;i\n",
       "| a | b;c |\n| --- | --- |\n| d | e;f |\n| g | h;i |\n"},
      {"tabs", "a\tb\nc\td\n", "| a | b |\n| --- | --- |\n| c | d |\n"},
      {"pipes", "a|b|c\nd|e|f\n", "| a | b | c |\n| --- | --- | --- |\n| d | e | f |\n"},
      // Rows past the fifth line escape the delimited-text test.
      {"a wider later row widens the table", kFiveRows + "e,f,g,h\n",
       kFiveRowsTable4 + "| e | f | g | h |\n"},
      {"quoted field over two lines", kFiveRows + "\"x\ny\",\"q \"\"z\"\"\",w\n1,2,3\n",
       kFiveRowsTable + "| x y | q \"z\" | w |\n| 1 | 2 | 3 |\n"},
      {"pipe inside a field", "a;b\n\"x|y\";z\nu;v\n", "| a | b |\n| --- | --- |\n| x\\|y | z |\n| u | v |\n"},
      {"crlf records and a quoted crlf", repeat("a,b,c\r\n", 5) + "\"1\r\n2\",3,4\r\n",
       "| a | b | c |\n| --- | --- | --- |\n" + repeat("| a | b | c |\n", 4) + "| 1 2 | 3 | 4 |\n"},
      {"a lone carriage return stays in its field and is dropped", "a,b,c\nd,e\rf,g\n",
       "| a | b | c |\n| --- | --- | --- |\n| d | ef | g |\n"},
      {"fields keep their spaces", " a , b ,c\nd,e,f\n", "|  a  |  b  | c |\n| --- | --- | --- |\n| d | e | f |\n"},
      {"empty lines are no records", "a,b,c\n\n\nd,e,f\n", "| a | b | c |\n| --- | --- | --- |\n| d | e | f |\n"},
  };
  // This loop applies the convention above, expecting either the given table or the original
  // bytes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    check(extract(c.bytes), ok(c.text.empty() ? c.bytes : c.text));
  }
}

// Checks the caps of 5,000 records per table and 128 columns per row.
TEST(Csv, RowAndCellCaps) {
  std::string rows;
  // 6,000 two-field lines. Line i holds i and 2i, so the last record kept, index 4999, must read
  // 4999 and 9998.
  for (int i = 0; i < 6000; ++i) rows += std::to_string(i) + "," + std::to_string(i * 2) + "\n";
  const Result many = extract(rows);
  ASSERT_EQ(many.status, 0);
  // Header, separator and 4,999 data rows: 5,000 records in all.
  EXPECT_EQ(std::count(many.source.begin(), many.source.end(), '\n'), 5001);
  EXPECT_TRUE(many.source.ends_with("| 4999 | 9998 |\n"));

  std::string wide;
  for (int line = 0; line < 2; ++line) {
    // Two lines of 200 comma fields, 0 to 199. Three or more fields on two lines are enough to
    // make a table.
    for (int i = 0; i < 200; ++i) wide += (i ? "," : "") + std::to_string(i);
    wide += "\n";
  }
  const Result cut = extract(wide);
  ASSERT_EQ(cut.status, 0);
  const std::string header = cut.source.substr(0, cut.source.find('\n'));
  // 128 cells need 129 pipes. The header stopping at "127" shows the first 128 fields are kept and
  // the rest dropped.
  EXPECT_EQ(std::count(header.begin(), header.end(), '|'), 129);
  EXPECT_TRUE(header.ends_with("| 127 |"));
}

// ---------------------------------------------------------------------------
// HTML

TEST(Html, RenderedAsReadableText) {
  // These cases cover the Markdown-like rendering. Inline markers sit next to the text, and empty
  // ones vanish. Links keep their target unless the text equals it or the target is a mailto,
  // fragment or missing. Data tables pad short rows and escape pipes. Layout tables, recognized by
  // nested blocks, become paragraphs. Quote prefixes stop growing at 16 levels.
  struct Case {
    const char* name;
    std::string body;
    std::string text;
  };
  const Case cases[] = {
      {"white space collapses", "<p>  a   b\n c </p>", "a b c\n"},
      {"paragraphs and line breaks", "<p>one<br>two<br><br>three</p><p>four</p>", "one\ntwo\n\nthree\n\nfour\n"},
      {"inline markers", "<p><em>e</em> <strong>s</strong> <b>b</b> <code>c()</code> <i>i</i></p>",
       "*e* **s** **b** `c()` i\n"},
      {"markers hug the text", "<p>a<b> b </b>c</p>", "a **b** c\n"},
      {"markers of empty elements vanish", "<p>x<b></b><em> </em>y</p>", "x y\n"},
      {"headings", "<h1>One</h1><h3>Three <em>x</em></h3><h2></h2>", "# One\n\n### Three *x*\n"},
      {"links", "<p><a href=\"https://e.org/a\">site</a> <a href=\"https://e.org\">https://e.org</a> "
                "<a href=\"mailto:a@e.org\">a@e.org</a> <a href=\"#top\">top</a> <a>bare</a></p>",
       "[site](https://e.org/a) https://e.org a@e.org top bare\n"},
      {"unordered and nested ordered lists", "<ul><li>a</li><li>b<ol start=\"3\"><li>c</li><li>d</li></ol></li></ul>",
       "* a\n* b\n  3. c\n  4. d\n"},
      {"definition list", "<dl><dt>Term</dt><dd>Meaning</dd></dl>", "*Term*\n  Meaning\n"},
      {"block quotes", "<blockquote><p>q1</p><blockquote>q2</blockquote></blockquote><p>after</p>",
       "> q1\n>\n> > q2\n\nafter\n"},
      {"preformatted text keeps its spaces", "<pre>\n  x = 1\n\n  <code>y</code>\n</pre>",
       "```\n  x = 1\n\n  y\n```\n"},
      {"data table", "<table><tr><th>A</th><th>B</th></tr><tr><td>1|2</td><td>x<br>y</td><td>z</td></tr></table>",
       "| A | B |  |\n| --- | --- | --- |\n| 1\\|2 | x y | z |\n"},
      {"caption before its table", "<table><caption>Cap</caption><tr><td>a</td><td>b</td></tr></table>",
       "Cap\n\n| a | b |\n| --- | --- |\n"},
      {"layout table", "<table><tr><td><p>left</p><table><tr><td>i</td></tr></table></td><td>right</td></tr></table>",
       "left\n\ni\n\nright\n"},
      {"hidden content", "<script>var a = '<p>no</p>';</script><style>p{}</style><noscript>ns</noscript>"
                         "<template>t</template><p>shown</p>",
       "shown\n"},
      {"image alt text", "<p>see <img src=\"a.png\" alt=\"the chart\"> here</p>", "see the chart here\n"},
      {"character references", "<p>&lt;a&gt; &amp; &#x41; &eacute;&nbsp;!</p>", "<a> & A \xC3\xA9\xC2\xA0!\n"},
      {"rule", "<p>a</p><hr><p>b</p>", "a\n\n---\n\nb\n"},
      {"quotes deeper than 16 levels indent no further",
       nested("<blockquote>", "</blockquote>", 40, "x"), repeat("> ", 16) + "x\n"},
      {"empty document", "", ""},
  };
  // Every body is wrapped in a full page whose title "T" never reaches the output, so each case
  // also checks that head content is not rendered.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    check(extract("<html><head><title>T</title></head><body>" + c.body + "</body></html>"), ok(c.text));
  }
}

// Without a declaration, the byte E9 is read as Latin-1 é. The declared windows-1252 also maps 80
// to the euro sign, which Latin-1 would not.
TEST(Html, CharacterEncodings) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      {"declared windows-1252", "<html><head><meta charset=\"windows-1252\"></head><body>caf\xE9 \x80</body></html>",
       "caf\xC3\xA9 \xE2\x82\xAC\n"},
      {"undeclared latin-1", "<html><body>caf\xE9</body></html>", "caf\xC3\xA9\n"},
      {"utf-8 with byte-order mark", kBom + "<html><body>caf\xC3\xA9</body></html>", "caf\xC3\xA9\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    check(extract(c.bytes), ok(c.text));
  }
}

// Past 256 ancestors elements stop nesting but their text is read: legacy
// pages that never close a <font> read whole, and no nesting, however deep,
// makes the parse or the rendering fail.
TEST(Html, DeepNestingReadsOn) {
  // Wraps a body in the html and body elements, which count as two of the ancestors in the depth
  // cases.
  const auto page = [](const std::string& body) { return "<html><body>" + body + "</body></html>"; };
  // Each of the 400 paragraphs opens a <font> that is never closed, so the tree nests deeper with
  // every paragraph and passes the 256-ancestor depth after a few hundred of them.
  std::string legacy, legacy_text;
  for (int i = 0; i < 400; ++i) {
    legacy += "<p><font face=\"Arial\">Paragraph " + std::to_string(i) + " text here.\n";
    // The expected paragraphs are separated by blank lines, with one final line feed added after
    // the loop.
    legacy_text += (i == 0 ? "" : "\n\n") + std::string("Paragraph ") + std::to_string(i) + " text here.";
  }
  struct Case {
    const char* name;
    std::string body;
    std::string text;
  };
  // 100,000 levels would overflow the stack if the parse or the rendering recursed per element.
  // These cases pass only because nesting stops at the depth while text, blocks, breaks, alt text
  // and hidden elements keep their usual treatment.
  const Case cases[] = {
      // html, body and 254 divs: the innermost div has 255 ancestors.
      {"within the depth", nested("<div>", "</div>", 254, "x"), "x\n"},
      {"at the depth", nested("<div>", "</div>", 255, "x"), "x\n"},
      {"one past it", nested("<div>", "</div>", 256, "x"), "x\n"},
      {"100,000 levels", nested("<div>", "</div>", 100000, "x"), "x\n"},
      {"100,000 levels never closed", repeat("<span>", 100000) + "x", "x\n"},
      {"100,000 open levels then 100,000 stray end tags", repeat("<span>", 100000) + "x" + repeat("</p>", 100000),
       "x\n"},
      {"400 paragraphs that never close their font", legacy, legacy_text + "\n"},
      {"blocks and breaks past the depth keep their lines",
       nested("<span>", "</span>", 300, "<p>one</p><p>two<br>three</p><div>four</div><hr>five"),
       "one\n\ntwo\nthree\nfour\n\n---\n\nfive\n"},
      {"image alt text past the depth", nested("<span>", "</span>", 300, "see <img alt=\"the chart\"> here"),
       "see the chart here\n"},
      {"script and style past the depth stay hidden",
       nested("<span>", "</span>", 300, "<script>var s = 'no';</script><style>p{}</style>shown"), "shown\n"},
      {"text after the deep part", nested("<div>", "</div>", 300, "deep") + "<p>after</p>", "deep\n\nafter\n"},
  };
  // The same page wrapper is used for every case here, so the depth counts include html and body.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    check(extract(page(c.body)), ok(c.text));
  }
}

// A text node beyond libxml2's default limit of 10 MB, in a page and in a
// book's chapter.
TEST(Html, LongTextNodes) {
  // 11 << 20 is 11,534,336 bytes, just over the 10 MB default limit mentioned above, so the reader
  // has to lift that limit.
  const std::string eleven_mb(11 << 20, 'x');
  // Inside <pre>, the 11 MiB run keeps every character and gets the code fence on its own lines.
  check(extract("<html><body><pre>" + eleven_mb + "</pre></body></html>"), ok("```\n" + eleven_mb + "\n```\n"));
  // The same node as an EPUB chapter. The chapter after it must still be read, which shows the
  // long node is not treated as an unreadable chapter.
  check(extract(make_epub({{"a.xhtml", xhtml("<p>" + eleven_mb + "</p>")}, {"b.xhtml", xhtml("<p>after</p>")}})),
        ok(eleven_mb + "\n\nafter\n\n"));
}

// ---------------------------------------------------------------------------
// DOCX

TEST(Docx, DocumentMadeByPythonDocx) {
  // This expected text comes from a fixture file. Table cells end in a tab and rows in a line
  // feed, and the blank lines come from empty paragraphs and the end of the table.
  check(extract_fixture("report.docx"),
        ok("Quarterly report\nName:\tAda Lovelace\nLine one\nLine two\n\nName\tEmail\t\nAda\tada@example.com\t\n\n"
           "\n\nLast page\n"));
}

TEST(Docx, BodyParagraphsRunsAndTables) {
  // The helpers build a paragraph, a single-text run and a table cell, so each case body stays
  // short.
  const auto p = [](std::string_view runs) { return "<w:p>" + std::string(runs) + "</w:p>"; };
  const auto r = [](std::string_view text) { return "<w:r><w:t>" + std::string(text) + "</w:t></w:r>"; };
  const auto tc = [](std::string_view content) { return "<w:tc>" + std::string(content) + "</w:tc>"; };
  // The format of a 2×2 table: each cell's text is followed by a tab, each row ends in a line
  // feed, and the table ends with one more, giving "a\tb\t\nc\td\t\n\n".
  const std::string table2x2 =
      "<w:tbl><w:tr>" + tc(p(r("a"))) + tc(p(r("b"))) + "</w:tr><w:tr>" + tc(p(r("c"))) + tc(p(r("d"))) +
      "</w:tr></w:tbl>";
  struct Case {
    const char* name;
    std::string body;
    std::string text;
  };
  // The cases show what counts as text. Tabs, breaks and carriage returns become tab or line feed.
  // Hyperlink runs count. Insertions, deletions, content controls, field codes and symbols
  // contribute nothing. A nested table is written inside its cell's text. Bad character references
  // each become one U+FFFD.
  const Case cases[] = {
      {"two paragraphs", p(r("one")) + p(r("two")), "one\ntwo\n"},
      {"empty paragraph", p("") + p(r("x")), "\nx\n"},
      {"table of two rows", table2x2, "a\tb\t\nc\td\t\n\n"},
      {"tab, breaks and carriage return",
       p("<w:r><w:t>a</w:t><w:tab/><w:t>b</w:t><w:br w:type=\"page\"/><w:t>c</w:t><w:br w:type=\"column\"/>"
         "<w:t>d</w:t><w:cr/><w:t>e</w:t></w:r>"),
       "a\tb\nc\nd\ne\n"},
      {"hyperlink text counts", p(r("see ") + "<w:hyperlink r:id=\"rId1\">" + r("link") + "</w:hyperlink>"),
       "see link\n"},
      {"tracked changes are left out",
       p(r("kept") + "<w:ins><w:r><w:t>inserted</w:t></w:r></w:ins><w:del><w:r><w:delText>gone</w:delText></w:r></w:del>"),
       "kept\n"},
      {"content controls, fields and symbols contribute nothing",
       p("<w:sdt><w:sdtContent>" + r("control") + "</w:sdtContent></w:sdt>" + r("a") +
         "<w:r><w:fldChar w:fldCharType=\"begin\"/><w:instrText>PAGE</w:instrText><w:sym w:char=\"F04A\"/></w:r>") +
           "<w:sdt><w:sdtContent>" + p(r("block control")) + "</w:sdtContent></w:sdt><w:sectPr/>",
       "a\n"},
      {"nested table written inline in its cell",
       "<w:tbl><w:tr>" + tc(p(r("x")) + table2x2) + tc(p(r("y"))) + "</w:tr></w:tbl>",
       "xa\tb\t\nc\td\t\n\ty\t\n\n"},
      {"paragraphs in one cell run together", "<w:tbl><w:tr>" + tc(p(r("a")) + p(r("b"))) + "</w:tr></w:tbl>",
       "ab\t\n\n"},
      {"preserved spaces", p("<w:r><w:t xml:space=\"preserve\"> </w:t><w:t>x</w:t></w:r>"), " x\n"},
      {"character references", p(r("&lt;&amp;&#x263A;")), "<&\xE2\x98\xBA\n"},
      // References to what XML and UTF-8 cannot carry: one U+FFFD each,
      // the text around them kept.
      {"surrogate reference", p(r("a&#xD800;b")), "a\xEF\xBF\xBD" "b\n"},
      {"reference beyond U+10FFFF", p(r("a&#x110000;b")), "a\xEF\xBF\xBD" "b\n"},
      {"control character reference", p(r("a&#1;b&#9;c")), "a\xEF\xBF\xBD" "b\tc\n"},
  };
  // Each body is wrapped by `make_docx` into a complete package, so a case differs only in
  // document content.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    check(extract(make_docx(c.body)), ok(c.text));
  }
  // Another namespace prefix reads the same.
  const std::string other_prefix =
      "<x:document xmlns:x=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><x:body><x:p><x:r>"
      "<x:t>prefixed</x:t></x:r></x:p></x:body></x:document>";
  // The prefix `x` is bound to the WordprocessingML namespace, so elements are matched by
  // namespace, not by the `w:` prefix. The archive holds only document.xml, and that is enough for
  // the reader.
  check(extract(make_zip({{"word/document.xml", other_prefix}})), ok("prefixed\n"));
}

TEST(Docx, NestingDepth) {
  // document, body and paragraph are three levels; the runs make up the rest.
  const auto depth = [](int levels) {
    // `levels` counts document, body and paragraph as three, so `levels - 3` runs are nested. For
    // example, depth(63) nests 60 runs inside those three.
    return make_zip(
        {{"word/document.xml", docx_xml("<w:p>" + nested("<w:r>", "</w:r>", levels - 3, "<w:t>x</w:t>") + "</w:p>")}});
  };
  // <w:t> adds one level more: 63 + 1 = 64 is accepted, 65 is not.
  check(extract(depth(63)), ok("\n"));
  // The case for depth 64 has 61 runs, and with <w:t> it reaches 65 levels, one over the limit.
  // The whole document then fails with status 5 instead of being truncated.
  check(extract(depth(64)), kUnparseable);
  // The attribute value "x/>" looks like a self-closing tag, but it is quoted text. The 70
  // hyperlinks really do nest, giving 3 + 70 + run + text = 75 levels, so depth must be counted on
  // parsed elements.
  const std::string hidden =
      make_docx("<w:p>" + nested("<w:hyperlink a=\"x/>\">", "</w:hyperlink>", 70, "<w:r><w:t>x</w:t></w:r>") +
                "</w:p>");
  // This nesting of 75 levels is rejected just like the plain case at depth 64.
  check(extract(hidden), kUnparseable);
}

// ---------------------------------------------------------------------------
// EPUB

TEST(Epub, BookMadeByPandoc) {
  // The expected text comes from a fixture. The title page comes first, then each chapter in spine
  // order, and each chapter ends with a blank line.
  check(extract_fixture("book.epub"),
        ok("# A Small Book\n\n2024-01-15\n\n"
           "# First chapter\n\nThe *first* chapter names **Ada**.\n\n"
           "# Second chapter\n\n1. one\n2. two\n\n"
           "# Third chapter\n\nLast words.\n\n"));
}

TEST(Epub, SpineAndFallback) {
  // Puts the package document in OEBPS/, so chapter hrefs resolve against that folder.
  const std::string container =
      "<container><rootfiles><rootfile full-path=\"OEBPS/content.opf\"/></rootfiles></container>";
  // Puts the package document at the archive root, where hrefs resolve against an empty folder.
  const std::string root_container = "<container><rootfile full-path=\"content.opf\"/></container>";
  // Assembles a book from the media type, a container, a package document at `opf_path`, and any
  // chapter entries. The entries are moved in, so each call owns its own copies.
  const auto book = [](std::string container_xml, std::string opf_path, std::string opf,
                       std::vector<ZipEntry> more) {
    std::vector<ZipEntry> entries = {{"mimetype", "application/epub+zip", true},
                                     {"META-INF/container.xml", std::move(container_xml)},
                                     {std::move(opf_path), std::move(opf)}};
    for (auto& e : more) entries.push_back(std::move(e));
    return make_zip(entries);
  };
  // A minimal package document that holds a manifest and a spine, with no metadata.
  const auto opf = [](std::string items, std::string spine) {
    return "<package><manifest>" + items + "</manifest><spine>" + spine + "</spine></package>";
  };
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;
  };
  // The cases show how the spine is read. Hrefs resolve against the package folder, with "../"
  // going up and fragments dropped. "./" is not simplified, so its chapter gets the unreadable
  // note. Repeats in the spine read twice. An item is listed only with id before href, and a later
  // id wins. Without a container, or when the spine yields nothing or the package is not UTF-8,
  // every html-like entry is read in archive order. A bare ".html" name is skipped.
  const Case cases[] = {
      {"reference into a subfolder",
       book(container, "OEBPS/content.opf", opf("<item id=\"a\" href=\"text/a.xhtml\"/>", "<itemref idref=\"a\"/>"),
            {{"OEBPS/text/a.xhtml", xhtml("<p>A</p>")}}),
       "A\n\n"},
      {"reference beside the package folder with a fragment",
       book(container, "OEBPS/content.opf", opf("<item id=\"a\" href=\"../a.xhtml#start\"/>", "<itemref idref=\"a\"/>"),
            {{"a.xhtml", xhtml("<p>A</p>")}}),
       "A\n\n"},
      {"./ at the archive root is looked up as written",
       book(root_container, "content.opf",
            opf("<item id=\"a\" href=\"./a.xhtml\"/><item id=\"b\" href=\"b.xhtml\"/>",
                "<itemref idref=\"a\"/><itemref idref=\"b\"/>"),
            {{"a.xhtml", xhtml("<p>A</p>")}, {"b.xhtml", xhtml("<p>B</p>")}}),
       "\n[EPUB: chapter './a.xhtml' could not be read]\nB\n\n"},
      {"a chapter named twice is read twice",
       book(container, "OEBPS/content.opf",
            opf("<item id=\"a\" href=\"a.xhtml\"/>", "<itemref idref=\"a\"/><itemref idref=\"a\"/>"),
            {{"OEBPS/a.xhtml", xhtml("<p>A</p>")}}),
       "A\n\nA\n\n"},
      {"an item with href before id is not in the manifest",
       book(container, "OEBPS/content.opf",
            opf("<item href=\"a.xhtml\" id=\"a\"/><item id=\"b\" href=\"b.xhtml\"/>",
                "<itemref idref=\"a\"/><itemref idref=\"b\"/>"),
            {{"OEBPS/a.xhtml", xhtml("<p>A</p>")}, {"OEBPS/b.xhtml", xhtml("<p>B</p>")}}),
       "B\n\n"},
      {"a later item replaces an earlier one",
       book(container, "OEBPS/content.opf",
            opf("<item id=\"a\" href=\"a.xhtml\"/><item id=\"a\" href=\"b.xhtml\"/>", "<itemref idref=\"a\"/>"),
            {{"OEBPS/a.xhtml", xhtml("<p>A</p>")}, {"OEBPS/b.xhtml", xhtml("<p>B</p>")}}),
       "B\n\n"},
      {"an empty chapter is followed by two line feeds",
       book(container, "OEBPS/content.opf",
            opf("<item id=\"a\" href=\"a.xhtml\"/><item id=\"b\" href=\"b.xhtml\"/>",
                "<itemref idref=\"a\"/><itemref idref=\"b\"/>"),
            {{"OEBPS/a.xhtml", xhtml("")}, {"OEBPS/b.xhtml", xhtml("<p>B</p>")}}),
       "\n\nB\n\n"},
      {"no container: every html entry in archive order",
       make_zip({{"mimetype", "application/epub+zip", true},
                 {"z/nav.XHTML", xhtml("<p>Nav</p>")},
                 {"a/cover.htm", xhtml("<p>Cover</p>")},
                 {"style.css", "p{}"},
                 {"a/.html", xhtml("<p>hidden name</p>")},
                 {"b/ch.Html", xhtml("<p>Chapter</p>")}}),
       "Nav\n\nCover\n\nChapter\n\n"},
      {"a spine that resolves to nothing falls back",
       book(container, "OEBPS/content.opf", opf("", "<itemref idref=\"missing\"/>"),
            {{"OEBPS/a.html", xhtml("<p>A</p>")}}),
       "A\n\n"},
      {"a package document that is not utf-8 falls back",
       book(container, "OEBPS/content.opf", "\xFF" + opf("<item id=\"a\" href=\"a.xhtml\"/>", "<itemref idref=\"a\"/>"),
            {{"OEBPS/a.xhtml", xhtml("<p>A</p>")}}),
       "A\n\n"},
      {"the media type alone yields an empty text",
       make_zip({{"mimetype", "application/epub+zip", true}, {"image.png", "png"}}), ""},
  };
  // Every case here expects success. A failed chapter appears as a note in the text, not as a
  // status.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    check(extract(c.bytes), ok(c.text));
  }
}

// ---------------------------------------------------------------------------
// Workbooks

TEST(Workbooks, MadeByOpenpyxlAndXlwt) {
  // Cells are written as stored: dates as serial numbers, booleans as true or false, errors by
  // name. The pipe in "Pen | blue" is escaped.
  check(extract_fixture("ledger.xlsx"),
        ok("## Data\n\n"
           "| Item | Amount | When | Paid | Check |\n| --- | --- | --- | --- | --- |\n"
           "| Pen \\| blue | 3 | 45306 | true | Div0 |\n"
           "| Ink | 2.5 | 45306.5 | false |  |\n"
           "| Paper | 100000000000000000000 |  |  |  |\n"
           "| Line break |  |  |  |  |\n"));
  // The same ledger in the legacy format, read through FreeXL. The expected text differs from the
  // XLSX one only in the final rows.
  check(extract_fixture("ledger.xls"),
        ok("## Data\n\n"
           "| Item | Amount | When | Paid | Check |\n| --- | --- | --- | --- | --- |\n"
           "| Pen \\| blue | 3 | 45306 | true | Div0 |\n"
           "| Ink | 2.5 | 45306.5 | false |  |\n"
           "| Paper | 100000000000000000000 |  |  | NA |\n"));
}

TEST(Workbooks, XlsxCellsAndSheets) {
  // Builds a row with an explicit reference, so the cases can place cells at chosen rows.
  const auto row = [](int r, std::string cells) {
    return "<row r=\"" + std::to_string(r) + "\">" + cells + "</row>";
  };
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;
  };
  // The first case shows the value kinds. A shared-string index looks up its string, and inline
  // strings join all their pieces. A boolean 1 is true, and an error becomes its name without "#"
  // or "/". Formula strings and ISO dates stay as text. Numbers, styled or not, keep their written
  // form.
  const Case cases[] = {
      {"value kinds",
       make_xlsx({{"S", row(1, "<c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"inlineStr\"><is><t>in</t><r><t>line</t></r>"
                              "</is></c><c r=\"C1\" t=\"b\"><v>1</v></c><c r=\"D1\" t=\"e\"><v>#N/A</v></c>"
                              "<c r=\"E1\" t=\"str\"><v>formula</v></c><c r=\"F1\" t=\"d\"><v>2024-01-15T12:00:00</v></c>"
                              "<c r=\"G1\"><v>-0.25</v></c><c r=\"H1\" s=\"1\"><v>45306.5</v></c>")}},
                 {"shared"}),
       "## S\n\n| shared | inline | true | NA | formula | 2024-01-15T12:00:00 | -0.25 | 45306.5 |\n"
       "| --- | --- | --- | --- | --- | --- | --- | --- |\n"},
      {"empty first sheet, names trimmed, two blank lines between sheets",
       make_xlsx({{"Blank", ""}, {" One ", row(1, "<c r=\"A1\"><v>1</v></c>")}, {"Two", row(1, "<c r=\"A1\"><v>2</v></c>")}}),
       "## One\n\n| 1 |\n| --- |\n\n\n## Two\n\n| 2 |\n| --- |\n"},
      {"chart sheets are no worksheets",
       make_xlsx({{"chart:Chart", ""}, {"S", row(1, "<c r=\"A1\"><v>1</v></c>")}}), "## S\n\n| 1 |\n| --- |\n"},
      {"range starts at the first used cell; empty rows are dropped",
       make_xlsx({{"S", row(3, "<c r=\"C3\"><v>1</v></c>") + row(4, "<c r=\"C4\" s=\"2\"/>") +
                            row(5, "<c r=\"D5\"><v>2</v></c>")}}),
       "## S\n\n| 1 |  |\n| --- | --- |\n|  | 2 |\n"},
      {"cells without references follow one another",
       make_xlsx({{"S", "<row><c><v>1</v></c><c><v>2</v></c></row><row><c r=\"B2\"><v>3</v></c><c><v>4</v></c></row>"}}),
       "## S\n\n| 1 | 2 |  |\n| --- | --- | --- |\n|  | 3 | 4 |\n"},
      // A literal CR in XML reads as LF; only a character reference keeps it.
      {"line feeds and pipes in cells", make_xlsx({{"S", row(1, "<c r=\"A1\" t=\"s\"><v>0</v></c>")}}, {"a|b\nc&#13;"}),
       "## S\n\n| a\\|b c |\n| --- |\n"},
  };
  // Each expected text starts at the sheet heading, since no workbook-level text is written.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    check(extract(c.bytes), ok(c.text));
  }
}

TEST(Workbooks, RowAndCellCaps) {
  std::string rows;
  // 6,000 one-cell rows holding their own row number. With row 1 as the header, the 4,999 data
  // rows end at the value 5000.
  for (int r = 1; r <= 6000; ++r) rows += "<row r=\"" + std::to_string(r) + "\"><c><v>" + std::to_string(r) + "</v></c></row>";
  const Result tall = extract(make_xlsx({{"S", rows}}));
  ASSERT_EQ(tall.status, 0);
  // Heading, blank line, header, separator and 4,999 data rows.
  EXPECT_EQ(std::count(tall.source.begin(), tall.source.end(), '\n'), 2 + 2 + 4999);
  EXPECT_TRUE(tall.source.ends_with("| 5000 |\n"));

  std::string wide = "<row r=\"1\">";
  for (int c = 0; c < 200; ++c) wide += "<c><v>" + std::to_string(c) + "</v></c>";
  wide += "</row>";
  const Result cut = extract(make_xlsx({{"S", wide}}));
  ASSERT_EQ(cut.status, 0);
  // Skips the sheet heading and the blank line, so `header` is the first table row.
  const std::size_t start = std::string_view("## S\n\n").size();
  const std::string header = cut.source.substr(start, cut.source.find('\n', start) - start);
  // Like the delimited-text cap, 200 cells are cut to 128, giving 129 pipes.
  EXPECT_EQ(std::count(header.begin(), header.end(), '|'), 129) << header;
}

// ---------------------------------------------------------------------------
// Failures and limits

TEST(ReaderFailures, AreStatusFive) {
  // A sheet whose only cell has a style but no value, so the sheet has no used range.
  const std::string sheet_of_blanks = "<row r=\"1\"><c r=\"A1\" s=\"1\"/></row>";
  // In order, these readers must fail: a zip with no central directory; a zip without
  // `word/document.xml`; a paragraph left unclosed; an invalid UTF-8 byte; a workbook without
  // sheets; a workbook with only a blank and an empty sheet; a shared-string index with no
  // strings; and a compound-file signature followed by filler.
  const std::vector<std::string> cases = {
      std::string("PK\x03\x04", 4) + "no central directory",
      make_zip({{"content.xml", "<office:document-content/>"}}),
      make_zip({{"word/document.xml", "<w:document><w:body><w:p></w:document>"}}),
      make_zip({{"word/document.xml", std::string("<w:document>\xC3</w:document>")}}),
      make_xlsx({}),
      make_xlsx({{"A", sheet_of_blanks}, {"B", ""}}),
      make_xlsx({{"A", "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>3</v></c></row>"}}),
      std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(1024, '\x01'),
  };
  // The trace shows the index, since these cases have no names.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    check(extract(cases[i]), kUnparseable);
  }
}

TEST(ReaderLimits, OversizedEntries) {
  // Entries that inflate past their caps; each deflates to a few hundred
  // KiB. They pass the document's inflate budget before their own cap.
  const std::string huge_document = std::string(256 << 20, ' ') + "  ";
  // A single 256 MiB entry passes the inflate budget, and the whole extraction stops with status
  // 11 rather than returning part of the text.
  check(extract(make_zip({{"word/document.xml", huge_document}})), kTooComplex);
  // The same budget applies to the shared-strings part, which is read before any sheet.
  check(extract(make_xlsx({{"S", ""}}, {huge_document})), kTooComplex);

  // A chapter of 60 MiB leaves the note; its neighbours are still read.
  const std::string big_chapter = xhtml("<p>" + std::string(60 << 20, 'x') + "</p>");
  const std::string epub = make_epub({{"a.xhtml", xhtml("<p>before</p>")},
                                      {"big.xhtml", big_chapter},
                                      {"c.xhtml", xhtml("<p>after</p>")}});
  // The oversized chapter is replaced by a note naming its archive path. The chapters around it
  // keep their usual blank-line endings, which shows a per-chapter cap rather than a failure of
  // the whole document.
  check(extract(epub), ok("before\n\n\n[EPUB: chapter 'OEBPS/big.xhtml' could not be read]\nafter\n\n"));
}

}  // namespace
