// bin/instant_sanitize_bench: from the hot-key press to the pop-up showing
// the sanitized text of a 2,000-character selection, with the time of each
// step of the flow; the sanitize call alone on the same text is the peer.
// Runs under an X server with a window manager:
//   scripts/x11_session.sh build/release/bin/instant_sanitize_bench [rounds]
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/bridge/ffi_bridge.h"
#include "core/providers/app_providers.h"
#include "core/screens/instant_sanitize/instant_sanitize_arming.h"
#include "core/services/desktop_hotkey_service.h"
#include "desktop/desktop_integration_channel.h"
#include "desktop/x11_window_manager.h"
#include "features/instant_sanitize/instant_sanitize_popup_page.h"
#include "pellorin/app/app_engine.h"
#include "pellorin/app/host_contract.h"
#include "pellorin/app/method_channel_registry.h"
#include "pellorin/app/platform_services.h"
#include "pellorin/app/run_app.h"
#include "platform/qt_clipboard.h"
#include "platform/qt_secondary_windows.h"

#include "desktop/x11_input.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using namespace pellorin;
using namespace pellorin::host;

namespace {

bool spinUntil(const std::function<bool()>& done, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  }
  return true;
}

void spinFor(int ms) { spinUntil([] { return false; }, ms); }

// A 2,000-character business text with personal data in every sentence.
QString selectionText() {
  const QString sentence = QStringLiteral(
      "Please send the signed offer to dana.levi@example.com or call +44 20 7946 0958 before Friday. ");
  QString text;
  while (text.size() < 2000) text += sentence;
  return text.left(2000);
}

InstantSanitizePopupPage* visiblePopup(const QString& original) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible()) continue;
    auto* page = w->findChild<InstantSanitizePopupPage*>();
    if (page != nullptr && page->payload() && page->payload()->original == original) return page;
  }
  return nullptr;
}

struct Stats {
  std::vector<double> v;
  void add(double x) { v.push_back(x); }
  [[nodiscard]] double median() const {
    auto s = v;
    std::sort(s.begin(), s.end());
    return s.empty() ? 0 : s[s.size() / 2];
  }
  [[nodiscard]] double min() const { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
  [[nodiscard]] double max() const { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }
};

void row(const char* name, const Stats& s) {
  std::printf("%-36s %8.1f %8.1f %8.1f\n", name, s.median(), s.min(), s.max());
}

}  // namespace

int main(int argc, char** argv) {
  pellorin::Application app(argc, argv);
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  if (QGuiApplication::platformName() != QLatin1String("xcb")) {
    std::fprintf(stderr, "instant_sanitize_bench: needs an X server (scripts/x11_session.sh)\n");
    return 2;
  }
  auto& services = PlatformServices::instance();
  services.registerClipboard(std::make_shared<QtClipboard>());
  services.registerSecondaryWindows(std::make_shared<QtSecondaryWindows>());
  services.registerWindowManager(std::make_shared<X11WindowManager>());

  auto registry = std::make_shared<MethodChannelRegistry>();
  AppEngine engine{QStringList{}};
  ProviderScope& scope = engine.scope();
  DesktopIntegrationChannel::attach(*registry, {});
  engine.attachChannel(QString::fromLatin1(desktop_channel::kName), registry);
  armInstantSanitize(scope);
  DesktopHotkeyService& service = scope.read(desktopHotkeyProvider);
  if (!spinUntil([&] { return service.isRegistered(); }, 5000)) {
    std::fprintf(stderr, "instant_sanitize_bench: hot key not registered\n");
    return 1;
  }

  const QString text = selectionText();
  QTemporaryDir dir;
  QProcess helper;
  helper.start(QStringLiteral(PELLORIN_HELPER_WINDOW), {text, dir.filePath(QStringLiteral("out.txt"))});
  auto input = X11Input::open();
  if (!helper.waitForStarted(5000) || !spinUntil([&] {
        return input->windowClass(input->activeWindow()).contains(QStringLiteral("pellorin-test-helper"));
      }, 10000)) {
    std::fprintf(stderr, "instant_sanitize_bench: helper window not active\n");
    return 1;
  }
  const Window helperWindow = input->activeWindow();
  spinFor(300);

  DisplayPtr keyboard(XOpenDisplay(nullptr));
  const auto key = [&](KeySym sym, bool down) {
    XTestFakeKeyEvent(keyboard.get(), XKeysymToKeycode(keyboard.get(), sym), down ? True : False, CurrentTime);
    XFlush(keyboard.get());
  };

  int lastOutcome = -1;
  int flows = 0;
  QObject::connect(&service, &DesktopHotkeyService::flowFinished,
                   [&](InstantSanitizeOutcome o) {
                     lastOutcome = static_cast<int>(o);
                     ++flows;
                   });
  Stats total, captured, copied, polled, sanitized, presented, shown, sanitizeAlone;
  const SanitizeConfig config = scope.read(effectiveSanitizeConfigProvider).value();
  for (int i = 0; i < rounds; ++i) {
    // The helper in front with its text selected, the clipboard holding
    // something else.
    input->activate(helperWindow);
    spinUntil([&] { return input->activeWindow() == helperWindow; }, 2000);
    services.clipboard()->setText(QStringLiteral("previous clipboard %1").arg(i));
    spinFor(150);

    QElapsedTimer clock;
    clock.start();
    key(XK_Control_L, true);
    key(XK_Shift_L, true);
    key(XK_s, true);
    key(XK_s, false);
    key(XK_Shift_L, false);
    key(XK_Control_L, false);
    InstantSanitizePopupPage* page = nullptr;
    if (!spinUntil([&] { return (page = visiblePopup(text)) != nullptr; }, 10000)) {
      std::fprintf(stderr, "round %d: no pop-up (%d flows, last outcome %d, running %d, active window %s)\n", i + 1, flows, lastOutcome, int(service.isRunning()),
                   qPrintable(input->windowClass(input->activeWindow())));
      services.reset();
      return 1;
    }
    const double end = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    spinUntil([&] { return !service.isRunning(); }, 2000);
    const InstantSanitizeTimings& t = service.lastTimings();
    total.add(end);
    captured.add(static_cast<double>(t.captured));
    copied.add(static_cast<double>(t.copied - t.captured));
    polled.add(static_cast<double>(t.polled - t.copied));
    sanitized.add(static_cast<double>(t.sanitized - t.polled));
    presented.add(static_cast<double>(t.presented - t.sanitized));
    shown.add(end - static_cast<double>(t.presented));
    page->findChild<QWidget*>(QStringLiteral("closeButton"))->setFocus();
    QMetaObject::invokeMethod(page->findChild<QWidget*>(QStringLiteral("closeButton")), "click");
    spinFor(200);

    QElapsedTimer peer;
    peer.start();
    auto f = FfiBridge::sanitizeOnWorker(text, config);
    spinUntil([&] { return f.isFinished(); }, 10000);
    sanitizeAlone.add(static_cast<double>(peer.nsecsElapsed()) / 1e6);
  }

  double load[3] = {};
  if (QFile f(QStringLiteral("/proc/loadavg")); f.open(QIODevice::ReadOnly)) {
    std::sscanf(f.readAll().constData(), "%lf %lf %lf", &load[0], &load[1], &load[2]);
  }
  std::printf("instant sanitize, %d rounds, selection of %lld characters, engine %s, load %.2f %.2f %.2f, %d cores\n",
              rounds, static_cast<long long>(text.size()), FfiBridge::create().isStub() ? "in-app fallback" : "native",
              load[0], load[1], load[2], QThread::idealThreadCount());
  std::printf("%-36s %8s %8s %8s\n", "step (ms)", "median", "min", "max");
  std::printf("%-36s %8.1f   (creates the pop-up window and its engine)\n", "first press -> pop-up", total.v.front());
  if (total.v.size() > 1) total.v.erase(total.v.begin());
  row("later presses -> pop-up showing it", total);
  row("  press -> capture remembered", captured);
  row("  copy chord (waits for key release)", copied);
  row("  clipboard polling (35 ms rounds)", polled);
  row("  sanitize on a worker", sanitized);
  row("  hand to the pop-up window", presented);
  row("  pop-up shown (window events)", shown);
  row("peer: the sanitize call alone", sanitizeAlone);
  std::printf("target: press -> pop-up under 250 ms: %s\n", total.median() < 250 ? "met" : "NOT met");
  helper.kill();
  helper.waitForFinished(2000);
  // The windows go before the application object.
  services.reset();
  return 0;
}
