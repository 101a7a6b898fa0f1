// The engine's PDF reader and the recognition engine in one process, as in
// the program: both read PDFs through Poppler, whose settings are shared by
// the whole process. A scan goes to the engine first (which finds no text),
// then to recognition; text PDFs go to the engine before, after and while
// scans are recognised. Each test runs in a fresh process, so each order
// below is also the order in which Poppler is first used.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "document_recognizer.h"
#include "pellorin/pellorin_native.hpp"
#include "test_documents.h"

namespace pellorin::ocr {
namespace {

using pellorin::testing::makePdf;
using pellorin::testing::makeScannedPdf;
using pellorin::testing::textImage;
using pellorin::testing::writeFile;

struct Documents {
  QTemporaryDir dir;
  std::string scanPath;
  QByteArray scan = makeScannedPdf(textImage({QStringLiteral("Scanned invoice")}));
  QByteArray text = makePdf({{{QStringLiteral("Quarterly report")}}});

  Documents() {
    const QString path = dir.filePath(QStringLiteral("scan.pdf"));
    EXPECT_TRUE(writeFile(path, scan));
    scanPath = path.toStdString();
  }
};

struct EngineReading {
  int32_t status = -1;
  std::string text;
};

EngineReading engineReads(const QByteArray& pdf) {
  SanitizeRequestFfi request{};
  request.abiVersion = PELLORIN_ABI_VERSION;
  request.bytes = reinterpret_cast<const uint8_t*>(pdf.constData());
  request.bytesLength = uint32_t(pdf.size());
  request.tokenizer = 255;  // the character estimate: no vocabulary needed
  request.chunkBudget = 32000;
  const UniqueResponse response(sanitize_document(&request), free_string);
  return {response.record().status, std::string(response.source_text())};
}

std::string recognised(const Documents& docs) {
  return recognizeDocument({docs.scanPath, true, {"eng"}}, CancelFlag());
}

enum class Step { EngineReadsScan, Recognition, EngineReadsText };

void run(const Documents& docs, Step step) {
  switch (step) {
    case Step::EngineReadsScan:
      EXPECT_EQ(engineReads(docs.scan).status, PELLORIN_STATUS_SCANNED_PDF_NEEDS_OCR);
      break;
    case Step::Recognition:
      EXPECT_NE(recognised(docs).find("Scanned invoice"), std::string::npos);
      break;
    case Step::EngineReadsText: {
      const EngineReading reading = engineReads(docs.text);
      EXPECT_EQ(reading.status, PELLORIN_STATUS_OK);
      EXPECT_NE(reading.text.find("Quarterly report"), std::string::npos) << reading.text;
      break;
    }
  }
}

struct Order {
  const char* name;
  std::vector<Step> steps;
};
void PrintTo(const Order& o, std::ostream* os) { *os << o.name; }

class PdfReadersInOrder : public ::testing::TestWithParam<Order> {};

TEST_P(PdfReadersInOrder, EveryReadSucceeds) {
  const Documents docs;
  for (Step step : GetParam().steps) run(docs, step);
}

using enum Step;
INSTANTIATE_TEST_SUITE_P(
    Orders, PdfReadersInOrder,
    ::testing::Values(Order{"ScanThroughTheEngineThenRecognitionThenText", {EngineReadsScan, Recognition, EngineReadsText}},
                      Order{"RecognitionFirst", {Recognition, EngineReadsText, Recognition, EngineReadsText}},
                      Order{"TextFirst", {EngineReadsText, Recognition, EngineReadsText, EngineReadsScan}}),
    [](const ::testing::TestParamInfo<Order>& info) { return std::string(info.param.name); });

TEST(PdfReadersTogether, TextIsReadWhileScansAreRecognised) {
  const Documents docs;
  std::atomic<int> recognising{2};
  std::vector<std::thread> threads;
  for (int i = 0; i < 2; ++i)
    threads.emplace_back([&] {
      for (int round = 0; round < 2; ++round) run(docs, Recognition);
      --recognising;
    });
  for (int i = 0; i < 2; ++i)
    threads.emplace_back([&] {
      // Every opening and closing of a recognised document falls inside
      // this loop.
      do run(docs, EngineReadsText);
      while (recognising > 0);
    });
  for (std::thread& t : threads) t.join();
}

}  // namespace
}  // namespace pellorin::ocr
