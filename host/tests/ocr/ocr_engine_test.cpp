/*
 * Tests the recognition path from end to end. It checks how page render sizes are chosen, how PDF
 * pages are rendered after their /Rotate, and how PDFs and image files are read into text. It also
 * checks that unreadable or oversized input is refused, which Tesseract languages are requested,
 * that no extra threads are started and that a raised cancel flag stops a call. Each fixture test
 * writes its documents into its own temporary folder through the test_documents helpers, then
 * passes the file paths to the engine.
 */
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "document_recognizer.h"
#include "ocr_handles.h"
#include "pdf_page_renderer.h"
#include "tessdata_languages.h"
#include "test_documents.h"

namespace pellorin::ocr {
namespace {

using pellorin::testing::makePdf;
using pellorin::testing::TestPdfPage;
using pellorin::testing::textImage;
using pellorin::testing::writeFile;

// The language list passed wherever the test text is English.
const std::vector<std::string> kEnglish{"eng"};

// Tesseract reads these large, clean lines exactly; white space inside a
// page may still vary, so compare words.
std::string words(const std::string& text) {
  // Collapses each run of spaces, tabs and newlines into one space and drops leading and trailing
  // ones. Example: "\n A\t\nB \n" gives "A B": the leading blanks leave `space` false because
  // `out` is empty, the blanks after A set it, and the trailing blanks set it with nothing
  // appended after.
  std::string out;
  bool space = false;
  for (char c : text) {
    if (c == ' ' || c == '\n' || c == '\t') {
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

// Encodes the QImage as PNG in memory and decodes it with Leptonica, so the test can write WebP
// and multi-frame TIFF through pixWrite and pixWriteTiff.
PixPtr pixFromImage(const QImage& image) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return PixPtr(pixReadMem(reinterpret_cast<const l_uint8*>(png.constData()), size_t(png.size())));
}

// `file()` writes the bytes under the test's own temporary folder and returns the path. A failed
// write is recorded with EXPECT, so the test still runs on.
class OcrEngineTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  std::string file(const char* name, const QByteArray& bytes) const {
    const QString path = dir.filePath(QString::fromUtf8(name));
    EXPECT_TRUE(writeFile(path, bytes));
    return path.toStdString();
  }
  std::string pdf(const char* name, const std::vector<TestPdfPage>& pages) const { return file(name, makePdf(pages)); }
};

// A page is scaled up until it is 1700 pixels wide, is never scaled below one pixel per point, and
// is scaled down when its pixel count would pass kMaxPagePixels. Example: 612 x 792 scales by
// 1700/612, and 792 * 1700 / 612 = 2200. At 20000 x 20000 the cap gives 6324 x 6324, or 39,992,976
// pixels. Zero, negative and NaN sizes give no size.
TEST(PageRenderSize, NarrowPagesGrowToTheMinimumWidthAndHugeOnesAreCapped) {
  const struct {
    double width, height;
    std::optional<std::pair<int, int>> expected;
  } cases[] = {
      {612, 792, {{1700, 2200}}},
      {792, 612, {{1700, 1314}}},  // 612 * 1700 / 792 = 1313.6
      {1700, 100, {{1700, 100}}},
      {3000, 1000, {{3000, 1000}}},  // wide pages keep one pixel per point
      {20000, 20000, {{6324, 6324}}},
      {14400, 14400, {{6324, 6324}}},
      {100000, 10, {{100000, 10}}},
      {0, 792, std::nullopt},
      {612, -1, std::nullopt},
      {std::nan(""), 792, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
    const std::optional<PageRenderSize> size = pageRenderSize(c.width, c.height);
    ASSERT_EQ(size.has_value(), c.expected.has_value());
    if (!size) continue;
    EXPECT_EQ(std::pair(size->width, size->height), *c.expected);
    // The product is taken in 64 bits so large sizes cannot overflow int.
    EXPECT_LE(std::int64_t(size->width) * size->height, kMaxPagePixels);
    // The width must follow from pixelsPerPoint, so the same scale is the one reported for the
    // page.
    EXPECT_NEAR(size->pixelsPerPoint * c.width, size->width, 1.0);
  }
}

// A page turned 90 or 270 degrees renders with its sides swapped: the 612 x 792 letter is shown as
// 792 x 612, which gives 1700 x 1314.
TEST_F(OcrEngineTest, PagesRenderAsShownAfterTheirRotation) {
  const struct {
    const char* name;
    TestPdfPage page;
    int width, height;
  } cases[] = {
      {"letter", {{}, 612, 792, 0}, 1700, 2200},
      {"letter turned a quarter", {{}, 612, 792, 90}, 1700, 1314},
      {"letter upside down", {{}, 612, 792, 180}, 1700, 2200},
      {"letter turned three quarters", {{}, 612, 792, 270}, 1700, 1314},
      {"a page far over the pixel cap", {{}, 14400, 14400, 0}, 6324, 6324},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case writes page.pdf again, so it is overwritten each time, and opens it through
    // Poppler.
    const PopplerDocumentPtr doc(poppler::document::load_from_file(pdf("page.pdf", {c.page})));
    ASSERT_TRUE(doc);
    const PopplerPagePtr page(doc->create_page(0));
    ASSERT_TRUE(page);
    const std::optional<GreyPage> grey = renderPage(*page);
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->image.format(), poppler::image::format_gray8);
    EXPECT_EQ(grey->image.width(), c.width);
    EXPECT_EQ(grey->image.height(), c.height);
    // A blank page is white, not the transparent black of an empty bitmap.
    EXPECT_EQ(static_cast<unsigned char>(grey->image.const_data()[0]), 255);
  }
}

TEST_F(OcrEngineTest, PdfPagesAreReadInOrderWithABlankLineBetweenThem) {
  const std::string path = pdf("letters.pdf", {{{"INVOICE NUMBER 4711"}},
                                               {{"QUARTERLY REPORT"}},
                                               {{}},  // no text: no empty paragraph either
                                               {{"TURNED PAGE", "SECOND LINE"}, 612, 792, 90}});
  const std::string text = recognizePdf(path, kEnglish, CancelFlag());
  // The blank third page must add nothing, or its empty text would leave a run of three newlines.
  EXPECT_EQ(text.find("\n\n\n"), std::string::npos) << text;
  const std::string::size_type a = text.find("INVOICE NUMBER 4711\n\nQUARTERLY REPORT\n\n");
  EXPECT_EQ(a, 0u) << text;
  // The fourth page has /Rotate 90, so finding its words shows it was turned upright before
  // reading.
  EXPECT_NE(text.find("TURNED PAGE"), std::string::npos) << "the rotated page was not read upright: " << text;
}

TEST_F(OcrEngineTest, OnlyTheFirstFiftyPagesAreRead) {
  // Pages 0 to 48 stay blank. Index 49 is the fiftieth page, and pages 50 to 59 hold text that
  // must not appear.
  std::vector<TestPdfPage> pages(60);
  pages[49].lines = {"PAGE FIFTY"};
  for (int i = 50; i < 60; ++i) pages[size_t(i)].lines = {"BEYOND THE LIMIT"};
  EXPECT_EQ(words(recognizePdf(pdf("sixty.pdf", pages), kEnglish, CancelFlag())), "PAGE FIFTY");
}

TEST_F(OcrEngineTest, ImagesAreReadFromTheirFirstFrame) {
  const QImage first = textImage({"FIRST FRAME TEXT"});
  const QImage second = textImage({"SECOND FRAME WORDS"});
  auto encoded = [](const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes;
  };
  const std::string png = file("a.png", encoded(first, "PNG"));
  const std::string jpeg = file("a.jpg", encoded(first, "JPEG"));
  const std::string webp = dir.filePath("a.webp").toStdString();
  ASSERT_EQ(pixWrite(webp.c_str(), pixFromImage(first).get(), IFF_WEBP), 0);
  const std::string tiff = dir.filePath("two.tif").toStdString();
  // "w" creates the TIFF and "a" appends a second frame whose words must not be read.
  ASSERT_EQ(pixWriteTiff(tiff.c_str(), pixFromImage(first).get(), IFF_TIFF_ZIP, "w"), 0);
  ASSERT_EQ(pixWriteTiff(tiff.c_str(), pixFromImage(second).get(), IFF_TIFF_ZIP, "a"), 0);

  for (const std::string& path : {png, jpeg, webp, tiff}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(words(recognizeDocument({path, false, kEnglish}, CancelFlag())), "FIRST FRAME TEXT");
  }
}

// Every file that cannot be read gives an empty string rather than an error. The boolean in each
// request appears to choose between reading the file as a PDF (true) and reading it as an image
// (false).
TEST_F(OcrEngineTest, WhatCannotBeReadGivesTheEmptyText) {
  const std::string notPdf = file("fake.pdf", "%PDF-1.4\nthis is not a document");
  const std::string noPages = pdf("empty.pdf", {});
  const std::string garbage = file("noise.png", QByteArray(4096, '\x5a'));
  const std::string truncated = [&] {
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    textImage({"CUT SHORT"}).save(&b, "PNG");
    // Keeps only the first 200 bytes of a valid PNG.
    return file("cut.png", png.left(200));
  }();
  const std::string empty = file("empty.png", QByteArray());
  const std::string missing = dir.filePath("missing.pdf").toStdString();
  const struct {
    const char* name;
    RecognitionRequest request;
  } cases[] = {
      {"not a PDF", {notPdf, true, kEnglish}},
      {"a PDF without pages", {noPages, true, kEnglish}},
      {"a PDF read as an image", {noPages, false, kEnglish}},
      {"noise", {garbage, false, kEnglish}},
      {"a truncated PNG", {truncated, false, kEnglish}},
      {"an empty file", {empty, false, kEnglish}},
      {"an empty file as PDF", {empty, true, kEnglish}},
      {"a missing file", {missing, true, kEnglish}},
      {"a folder", {dir.path().toStdString(), false, kEnglish}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(recognizeDocument(c.request, CancelFlag()), "");
  }
}

TEST_F(OcrEngineTest, AnImageClaimingHugeDimensionsIsRefusedBeforeDecoding) {
  // 1 bit per pixel compresses to almost nothing, yet claims 400 million pixels.
  const PixPtr huge(pixCreate(20000, 20000, 1));
  ASSERT_TRUE(huge);
  const std::string path = dir.filePath("huge.png").toStdString();
  ASSERT_EQ(pixWrite(path.c_str(), huge.get(), IFF_PNG), 0);
  // The huge image must be refused while the small one of the same kind still loads.
  EXPECT_EQ(loadImage(path), nullptr);
  const PixPtr fits(pixCreate(100, 100, 1));
  const std::string small = dir.filePath("small.png").toStdString();
  ASSERT_EQ(pixWrite(small.c_str(), fits.get(), IFF_PNG), 0);
  EXPECT_NE(loadImage(small), nullptr);
}

// The result keeps the caller's order, drops unknown and repeated codes and joins the rest with
// '+'. Example: {"heb", "xyz", "eng"} gives "heb+eng". An empty result comes from no usable code.
TEST(TessdataLanguages, OnlyInstalledLanguagesAreAskedFor) {
  const std::set<std::string> installed{"eng", "heb", "deu"};
  const struct {
    std::vector<std::string> codes;
    std::string expected;
  } cases[] = {
      {{"eng", "heb"}, "eng+heb"},
      {{"heb", "xyz", "eng"}, "heb+eng"},
      {{"eng", "eng", "deu"}, "eng+deu"},
      {{"xyz"}, ""},
      {{}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(tesseractLanguages(c.codes, installed), c.expected);

  // The set-up script installs the data of every language the app offers.
  for (const char* code : {"eng", "heb", "ara", "rus", "deu", "fra", "spa", "por", "ita", "chi_sim", "jpn", "kor",
                           "hin", "tha", "tur"})
    EXPECT_TRUE(installedLanguages().contains(code)) << code << " is not installed in " << tessdataFolder();
}

TEST_F(OcrEngineTest, LanguagesWithoutDataFallBackToTheDefault) {
  const std::string png = dir.filePath("en.png").toStdString();
  ASSERT_TRUE(textImage({"PLAIN ENGLISH WORDS"}).save(QString::fromStdString(png)));
  // "fin" appears to have no data here: lists of only "fin", or empty lists, must still read the
  // English line, as must lists that mix in other languages.
  const std::vector<std::vector<std::string>> choices{{"eng"}, {"fin", "eng"}, {"fin"}, {}, {"deu", "eng"}};
  for (const auto& langs : choices) {
    SCOPED_TRACE(langs.empty() ? "none" : langs.front());
    EXPECT_EQ(words(recognizeImageFile(png, langs, CancelFlag())), "PLAIN ENGLISH WORDS");
  }
}

// On Linux /proc/self/task holds one folder per thread of the process.
int threadCount() { return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(); }

TEST_F(OcrEngineTest, ACallRunsOnItsCallingThreadOnly) {
  const QString png = dir.filePath(QStringLiteral("two-languages.png"));
  ASSERT_TRUE(textImage({"ONE THREAD", "PER CALL"}).save(png));
  // Counted before the worker starts, so the worker itself is the one thread allowed in addition.
  const int before = threadCount();
  std::atomic<bool> done = false;
  int most = before;
  // Two languages: Tesseract then runs its per-language work in parallel.
  std::thread worker([&] {
    EXPECT_EQ(words(recognizeImageFile(png.toStdString(), {"eng", "heb"}, CancelFlag())), "ONE THREAD PER CALL");
    done = true;
  });
  // Samples the thread count every millisecond until the worker finishes. A thread that lives for
  // less than a millisecond could still go unseen.
  while (!done) {
    most = std::max(most, threadCount());
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  worker.join();
  EXPECT_LE(most, before + 1) << "the recognition started threads of its own";
}

TEST_F(OcrEngineTest, ARaisedCancelFlagStopsTheCall) {
  const std::string path = pdf("two.pdf", {{{"FIRST"}}, {{"SECOND"}}});
  // The flag is already non-zero before the call starts, so neither page's words may appear.
  int flag = 1;
  EXPECT_EQ(recognizePdf(path, kEnglish, CancelFlag(&flag)), "");
}

}  // namespace
}  // namespace pellorin::ocr
