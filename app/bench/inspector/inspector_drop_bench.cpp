// From a file dropped on the inspector screen to the result painted, with
// the real engine, and the longest stall of the GUI thread meanwhile.
//
// Usage: inspector_drop_bench DOCUMENT... [--runs N]
// (documents from make_bench_documents.py; QT_QPA_PLATFORM=offscreen or xcb)
//
// The stall is the longest gap between two ticks of a 1 ms timer on the GUI
// thread: while the event loop is free the timer fires every millisecond,
// so any longer gap is time the GUI thread spent busy.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/providers/provider_scope.h"
#include "core/screens/inspector/inspector_notifier.h"
#include "core/screens/inspector/inspector_providers.h"
#include "features/inspector/inspector_screen.h"
#include "shell/default_inspector_host.h"
#include "features/inspector/success_body.h"

namespace {

using namespace pellorin;

// Notes the first paint of the result view (or of anything in it) once
// armed; the view is hidden until a run has succeeded.
class PaintWatch final : public QObject {
 public:
  bool armed = false;
  qint64 paintedAt = -1;
  const QElapsedTimer* clock = nullptr;
  QWidget* view = nullptr;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (armed && paintedAt < 0 && e->type() == QEvent::Paint && o->isWidgetType()) {
      auto* w = static_cast<QWidget*>(o);
      if (w == view || view->isAncestorOf(w)) paintedAt = clock->nsecsElapsed();
    }
    return false;
  }
};

struct Run {
  double toPaintMs;
  double stallMs;
};

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QStringList files;
  int runs = 5;
  const QStringList args = app.arguments().mid(1);
  for (int i = 0; i < args.size(); ++i) {
    if (args[i] == QStringLiteral("--runs") && i + 1 < args.size()) {
      runs = args[++i].toInt();
    } else {
      files << args[i];
    }
  }
  ProviderScope scope;
  if (scope.read(documentSanitizerProvider).sanitizer->isStub()) {
    std::fprintf(stderr, "engine library not found\n");
    return 1;
  }
  InspectorScreen screen(scope, std::make_shared<DefaultInspectorHost>(scope.read(inspectorProvider)));
  screen.resize(1280, 840);
  screen.show();
  InspectorNotifier& inspector = screen.notifier();

  QElapsedTimer clock;
  clock.start();
  PaintWatch watch;
  watch.clock = &clock;
  app.installEventFilter(&watch);
  qint64 lastTick = 0, longestGap = 0;
  QTimer ticker;
  ticker.setTimerType(Qt::PreciseTimer);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    longestGap = std::max(longestGap, now - lastTick);
    lastTick = now;
  });
  ticker.start(1);

  std::printf("%-24s %10s %12s %12s %12s\n", "document", "bytes", "paint med", "paint max", "stall max");
  for (const QString& file : files) {
    std::vector<double> paint, stall;
    for (int r = 0; r < runs + 1; ++r) {  // the first run warms the engine's caches
      inspector.reset();
      for (int i = 0; i < 20; ++i) app.processEvents(QEventLoop::AllEvents, 5);
      watch.view = screen.successBody();
      watch.armed = true;
      watch.paintedAt = -1;
      lastTick = clock.nsecsElapsed();
      longestGap = 0;
      const qint64 start = clock.nsecsElapsed();
      screen.onFilesDropped({file});
      while (!inspector.value().isError() && watch.paintedAt < 0) {
        app.processEvents(QEventLoop::WaitForMoreEvents, 5);
        if (clock.nsecsElapsed() - start > 60'000'000'000LL) {
          std::fprintf(stderr, "%s: no result painted within a minute\n", qPrintable(file));
          return 1;
        }
      }
      watch.armed = false;
      if (inspector.value().isError()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(file), qPrintable(inspector.value().failure().message));
        return 1;
      }
      if (r == 0) continue;
      paint.push_back((watch.paintedAt - start) / 1e6);
      stall.push_back(longestGap / 1e6);
    }
    std::printf("%-24s %10lld %10.1fms %10.1fms %10.1fms\n", qPrintable(QFileInfo(file).fileName()),
                static_cast<long long>(QFileInfo(file).size()), median(paint),
                *std::max_element(paint.begin(), paint.end()), *std::max_element(stall.begin(), stall.end()));
    std::fflush(stdout);
  }
  return 0;
}
