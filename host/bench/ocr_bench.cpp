// Times the recognition of one generated page scanned at 300 dpi, as the
// program does it (the application's OcrService, the main window's OCR
// channel, the engine module), against the `tesseract` command on the same
// file, alternating runs so that both see the same machine load.
//
//   build/release/bin/ocr_bench [rounds=5] [languages=eng]
//
// A `tesseract` run is stopped after two minutes (shown as "> 120").
//
// Prints the median seconds per page and pages per second of each, the
// load average, and how many of the page's words each one read back.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "pellorin/app/app_engine.h"
#include "core/services/ocr_service.h"
#include "ocr_engine_loader.h"
#include "ocr_channel_handler.h"

using namespace pellorin;

namespace {

constexpr int kPeerTimeoutMs = 120'000;

const QStringList kBody{
    "Pellorin Insurance Services Ltd.                    Claim reference 2024-118-4471",
    "",
    "Dear Ms. Jane Alvarez,",
    "",
    "Thank you for your letter of 14 March concerning the water damage at your",
    "property at 27 Harbour Road. We have reviewed the report submitted by the",
    "assessor and the photographs attached to your claim form. The policy covers",
    "sudden and accidental escape of water from fixed installations, including",
    "the failed joint beneath the kitchen sink described in the report.",
    "",
    "We are therefore pleased to confirm that the claim has been accepted. The",
    "settlement amount of 4,860.00 will be paid to the account ending 0093 within",
    "ten working days. This amount reflects the repair estimate of 5,110.00 less",
    "the policy excess of 250.00 shown on your schedule.",
    "",
    "Should you wish to discuss the settlement, please call our claims team on",
    "020 7946 0321 between nine and five, Monday to Friday, or write to us at the",
    "address above quoting the claim reference. Please keep any receipts for",
    "temporary accommodation, as these may be recoverable under section 4.2.",
    "",
    "Yours sincerely,",
    "",
    "Thomas Whitfield",
    "Senior Claims Handler",
};

// A letter page at 300 dpi: 2550 x 3300 grey pixels, 11 pt text.
QImage scannedPage() {
  QImage page(2550, 3300, QImage::Format_Grayscale8);
  page.fill(Qt::white);
  page.setDotsPerMeterX(11811);  // 300 dpi
  page.setDotsPerMeterY(11811);
  QPainter p(&page);
  QFont font(QStringLiteral("DejaVu Serif"));
  font.setPixelSize(46);  // 11 pt at 300 dpi
  p.setFont(font);
  p.setPen(Qt::black);
  int y = 360;
  for (const QString& line : kBody) {
    if (!line.isEmpty()) p.drawText(300, y, line);
    y += 72;
  }
  return page;
}

// The same scan as an image-only PDF (what a scanner writes).
bool writeScannedPdf(const QImage& page, const QString& path) {
  QPdfWriter pdf(path);
  pdf.setResolution(300);
  pdf.setPageSize(QPageSize(QPageSize::Letter));
  pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter p(&pdf);
  p.drawImage(QRect(0, 0, 2550, 3300), page);
  return p.end();
}

int wordsFound(const QString& text) {
  QStringList expected;
  for (const QString& line : kBody) expected += line.split(u' ', Qt::SkipEmptyParts);
  const QStringList got = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  int found = 0;
  for (const QString& w : expected) found += got.contains(w) ? 1 : 0;
  return found;
}

int totalWords() {
  int n = 0;
  for (const QString& line : kBody) n += int(line.split(u' ', Qt::SkipEmptyParts).size());
  return n;
}

QString awaitText(QFuture<QString> f) {
  while (!f.isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return f.result();
}

struct Peer {
  QString name;
  std::function<QString()> run;
  QList<double> seconds;
  QString lastText;
};

QString loadAverage() {
  QFile f(QStringLiteral("/proc/loadavg"));
  return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(u' ', 0, 2) : QStringLiteral("?");
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
  const QStringList languages = (argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("eng")).split(u'+');

  QTemporaryDir dir;
  const QString png = dir.filePath(QStringLiteral("scan.png"));
  const QString pdf = dir.filePath(QStringLiteral("scan.pdf"));
  const QImage page = scannedPage();
  if (!page.save(png) || !writeScannedPdf(page, pdf)) {
    std::fprintf(stderr, "ocr_bench: could not write the scan\n");
    return 1;
  }

  auto channels = std::make_shared<MethodChannelRegistry>();
  host::OcrChannelHandler::attach(*channels, host::moduleOcrEngine());
  AppEngine mainWindow({});
  mainWindow.attachChannel(QStringLiteral("com.pellorin/ocr"), channels);
  const OcrService& ocr = mainWindow.scope().read(ocrServiceProvider);

  auto tesseract = [&](bool oneThread) {
    return [&, oneThread] {
      QProcess proc;
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      if (oneThread) env.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));
      proc.setProcessEnvironment(env);
      proc.start(QStringLiteral("tesseract"), {png, QStringLiteral("stdout"), QStringLiteral("-l"), languages.join(u'+')});
      // With its default OpenMP threads on a busy machine the command can
      // spin for many minutes on one page; such a run counts as the limit.
      if (!proc.waitForFinished(kPeerTimeoutMs)) {
        proc.kill();
        proc.waitForFinished(-1);
        return QString();
      }
      return QString::fromUtf8(proc.readAllStandardOutput()).trimmed();
    };
  };
  std::vector<Peer> peers{
      {QStringLiteral("pellorin, PNG scan"), [&] { return awaitText(ocr.recognizeTextFromPath(png, languages)); }, {}, {}},
      {QStringLiteral("pellorin, PDF scan"), [&] { return awaitText(ocr.recognizeTextFromPath(pdf, languages)); }, {}, {}},
      {QStringLiteral("tesseract command (its default threads)"), tesseract(false), {}, {}},
      {QStringLiteral("tesseract command, OMP_THREAD_LIMIT=1"), tesseract(true), {}, {}},
  };

  for (Peer& peer : peers) peer.lastText = peer.run();  // warm-up: page cache, module loading
  for (int round = 0; round < rounds; ++round) {
    for (Peer& peer : peers) {
      QElapsedTimer t;
      t.start();
      peer.lastText = peer.run();
      peer.seconds.append(double(t.nsecsElapsed()) / 1e9);
    }
  }

  std::printf("OCR of one 2550 x 3300 page scanned at 300 dpi, languages %s, %d rounds, load average %s (%d CPUs)\n",
              qPrintable(languages.join(u'+')), rounds, qPrintable(loadAverage()), QThread::idealThreadCount());
  std::printf("%-42s %12s %12s %12s\n", "", "s/page", "pages/s", "words read");
  for (Peer& peer : peers) {
    std::sort(peer.seconds.begin(), peer.seconds.end());
    const double median = peer.seconds[peer.seconds.size() / 2];
    const bool timedOut = median * 1000 >= kPeerTimeoutMs;
    std::printf("%-42s %11s%.3f %12.2f %8d/%d\n", qPrintable(peer.name), timedOut ? ">" : " ", median, 1.0 / median,
                wordsFound(peer.lastText), totalWords());
  }
  return 0;
}
