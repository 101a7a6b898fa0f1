#include "pellorin/app/bench_open.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "core/screens/inspector/inspector_notifier.h"
#include "core/screens/inspector/inspector_providers.h"
#include "core/screens/onboarding/onboarding_status.h"
#include "features/inspector/inspector_screen.h"
#include "features/inspector/success_body.h"
#include "pellorin/app/app_engine.h"
#include "shell/first_paint.h"

namespace pellorin {
namespace {

// One field of /proc/self/status in kB; -1 when it cannot be read.
long statusKb(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  const QByteArray key = QByteArray(field) + ':';
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(key)) return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
  return -1;
}

void say(const char* what, qint64 value) {
  std::printf("bench: %s %lld\n", what, static_cast<long long>(value));
  std::fflush(stdout);
}

struct BenchRun {
  QElapsedTimer clock;
  bool resultSeen = false;
  // The GUI thread's pulse: a timer that fires every few milliseconds
  // while the event loop is free, so the longest gap between two ticks is
  // the longest time the GUI thread was busy (a frozen window).
  QTimer pulse;
  qint64 lastTick = 0;
  qint64 longestGap = 0;
  qint64 gapsOver100 = 0;
};

void finish(QMainWindow& window, InspectorNotifier& inspector, const std::shared_ptr<BenchRun>& run) {
  say("vmhwm-kb", statusKb("VmHWM"));
  // Back to start; what the result held must be given back.
  inspector.reset();
  QTimer::singleShot(1500, &window, [run] {
    say("rss-after-back-kb", statusKb("VmRSS"));
    say("longest-stall-ms", run->longestGap);
    say("stalls-over-100ms", run->gapsOver100);
    QApplication::exit(0);
  });
}

// Calls `then` after the first paint of the shown clean pane that holds
// text (at once on the next paint when it has text already).
void afterTextPainted(QWidget* body, std::function<void()> then) {
  QTextEdit* pane = nullptr;
  for (auto* p : body->findChildren<QTextEdit*>(QStringLiteral("markdownPane")))
    if (p->isVisibleTo(body->window())) pane = p;
  if (!pane || !pane->document()->isEmpty()) return onFirstPaint(body, std::move(then));
  auto* watch = new QObject(pane);
  QObject::connect(pane, &QTextEdit::textChanged, watch, [pane, watch, then = std::move(then)] {
    if (pane->document()->isEmpty()) return;
    onFirstPaint(pane, then);
    watch->deleteLater();
  });
}

}  // namespace

bool scheduleBenchOpenFromEnvironment(AppEngine& engine, QMainWindow& window) {
  const QString path = qEnvironmentVariable("PELLORIN_BENCH_OPEN");
  if (path.isEmpty()) return false;
  const bool review = qEnvironmentVariable("PELLORIN_BENCH_REVIEW") == QLatin1String("1");
  ProviderScope& scope = engine.scope();
  scope.read(onboardingStatusProvider).complete();
  // Once the home page is the inspector and the window has settled.
  QTimer::singleShot(500, &window, [&scope, &window, path, review] {
    auto* screen = window.findChild<InspectorScreen*>();
    if (!screen) {
      std::fprintf(stderr, "pellorin: no inspector screen to open %s in\n", qPrintable(path));
      QApplication::exit(3);
      return;
    }
    InspectorNotifier& inspector = scope.read(inspectorProvider);
    auto run = std::make_shared<BenchRun>();
    run->pulse.setInterval(5);
    run->pulse.setTimerType(Qt::PreciseTimer);
    QObject::connect(&run->pulse, &QTimer::timeout, &window, [run = run.get()] {
      const qint64 now = run->clock.elapsed();
      const qint64 gap = now - run->lastTick;
      run->lastTick = now;
      run->longestGap = std::max(run->longestGap, gap);
      if (gap > 100) ++run->gapsOver100;
    });
    QObject::connect(&inspector, &Listenable::changed, &window, [&window, &inspector, screen, run, review] {
      const InspectorState state = inspector.value();
      if (run->resultSeen || !(state.isSuccess() || state.isError())) return;
      run->resultSeen = true;
      if (state.isError()) {
        std::printf("bench: error %lld %s\n", static_cast<long long>(run->clock.elapsed()),
                    qPrintable(state.failure().message));
        std::fflush(stdout);
        finish(window, inspector, run);
        return;
      }
      // The result counts as painted once the sanitized text is: the page
      // is shown first and its text panes filled after that frame.
      afterTextPainted(screen->successBody(), [&window, &inspector, run, review] {
        say("result-painted", run->clock.elapsed());
        if (!review) return finish(window, inspector, run);
        QPushButton* button = nullptr;
        for (auto* b : window.findChildren<QPushButton*>(QStringLiteral("reviewFindings")))
          if (b->isVisible()) button = b;
        if (!button) return finish(window, inspector, run);
        const qint64 asked = run->clock.elapsed();
        button->click();
        auto* sheet = window.findChild<QWidget*>(QStringLiteral("findingsReviewSheet"));
        if (!sheet) return finish(window, inspector, run);
        onFirstPaint(sheet, [&window, &inspector, run, asked] {
          say("review-painted", run->clock.elapsed() - asked);
          finish(window, inspector, run);
        });
      });
    });
    run->clock.start();
    run->pulse.start();
    say("rss-at-open-kb", statusKb("VmRSS"));
    say("opened", 0);
    screen->onFilesDropped({path});
  });
  return true;
}

}  // namespace pellorin
