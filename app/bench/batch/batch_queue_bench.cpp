// A batch of documents through the batch queue (staging, one document at a
// time, the engine's bytes call on a worker, state updates on the GUI
// thread) against the engine's own time for the same files called back to
// back, and the longest stall of the GUI thread during the batch.
//
// Usage: batch_queue_bench FILE... [--runs N]   (QT_QPA_PLATFORM=offscreen)
// Target: the queue within 1.2x of the engine's time; no stall over 50 ms.
//
// The stall is the longest gap between two ticks of a 1 ms timer on the GUI
// thread.
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/bridge/ffi_bridge.h"
#include "core/providers/provider_scope.h"
#include "core/screens/batch/batch_notifier.h"
#include "core/services/document_intake_service.h"

namespace {

using namespace pellorin;

template <typename T>
T wait(QFuture<T> f) {
  while (!f.isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return f.result();
}
void waitVoid(QFuture<void> f) {
  while (!f.isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The engine alone: read each file and extract it, one after another.
double engineSeconds(const QStringList& files) {
  const SanitizeConfig config = BatchNotifier::extractionConfig(SanitizeConfig{});
  QElapsedTimer t;
  t.start();
  for (const QString& f : files) {
    const QByteArray bytes = DocumentIntakeService::readFile(f).value_or(QByteArray());
    const SanitizeResult r = wait(FfiBridge::sanitizeBytesOnWorker(bytes, config));
    if (r.isFailure()) std::fprintf(stderr, "engine: %s: %s\n", qPrintable(f), qPrintable(r.failure().message));
  }
  return t.nsecsElapsed() / 1e9;
}

struct QueueRun {
  double seconds = 0;
  double stallMs = 0;
  int ready = 0;
};

QueueRun queueSeconds(const QStringList& files) {
  ProviderScope scope;
  BatchNotifier& batch = scope.read(batchProvider);
  QList<SourceDocument> docs;
  for (const QString& f : files) {
    const ServiceResult<SourceDocument> read = DocumentIntakeService::readDocument(f);
    docs.append(read.isDone() ? read.value() : SourceDocument{});
  }

  QElapsedTimer clock;
  qint64 last = 0;
  qint64 worst = 0;
  QTimer tick;
  tick.setInterval(1);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    worst = std::max(worst, now - last);
    last = now;
  });
  clock.start();
  // PELLORIN_BENCH_NO_TICK=1 times the queue without the stall probe.
  if (qEnvironmentVariableIsEmpty("PELLORIN_BENCH_NO_TICK")) tick.start();
  QElapsedTimer t;
  t.start();
  waitVoid(batch.addFiles(docs));
  std::optional<SourceDocument> combined = wait(batch.extractAndCombine());
  QueueRun run;
  run.seconds = t.nsecsElapsed() / 1e9;
  tick.stop();
  run.stallMs = worst / 1e6;
  run.ready = batch.value().readyCount();
  (void)combined;
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QStringList files;
  int runs = 3;
  for (int i = 1; i < argc; ++i) {
    const QString a = QString::fromLocal8Bit(argv[i]);
    if (a == QLatin1String("--runs") && i + 1 < argc) runs = std::atoi(argv[++i]);
    else files << QFileInfo(a).absoluteFilePath();
  }
  if (files.isEmpty()) {
    std::fprintf(stderr, "usage: batch_queue_bench FILE... [--runs N]\n");
    return 2;
  }
  if (FfiBridge::create().isStub()) {
    std::fprintf(stderr, "batch_queue_bench: the engine library was not found\n");
    return 1;
  }
  engineSeconds(files);  // warm the page cache and the engine's one-time set-up
  double engineBest = 1e9, queueBest = 1e9, stallWorst = 0;
  int ready = 0;
  std::vector<double> ratios;
  for (int r = 0; r < runs; ++r) {
    // Alternate the order, so drift in the machine's load favours neither.
    double e = 0;
    QueueRun q;
    if (r % 2 == 0) {
      e = engineSeconds(files);
      q = queueSeconds(files);
    } else {
      q = queueSeconds(files);
      e = engineSeconds(files);
    }
    engineBest = std::min(engineBest, e);
    queueBest = std::min(queueBest, q.seconds);
    stallWorst = std::max(stallWorst, q.stallMs);
    ready = q.ready;
    ratios.push_back(q.seconds / e);
  }
  std::sort(ratios.begin(), ratios.end());
  std::printf("files %lld, ready %d\n", static_cast<long long>(files.size()), ready);
  std::printf("engine back to back  %8.3f s (best of %d)\n", engineBest, runs);
  std::printf("batch queue          %8.3f s (best of %d)  ratio %.3f (target <= 1.2)\n", queueBest, runs,
              queueBest / engineBest);
  std::printf("median of paired ratios %.3f over %d runs\n", ratios[ratios.size() / 2], runs);
  std::printf("longest GUI stall    %8.1f ms (target <= 50)\n", stallWorst);
  return 0;
}
