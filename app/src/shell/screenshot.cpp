#include "pellorin/app/screenshot.h"

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QPixmap>
#include <QTimer>

#include <cstdio>

#include "core/theme/theme_mode_controller.h"
#include "pellorin/app/app_engine.h"
#include "shell/navigator.h"
#include "shell/screenshot_scenes.h"

namespace pellorin {

bool scheduleScreenshotFromEnvironment(AppEngine& engine, QMainWindow& window) {
  const QString out = qEnvironmentVariable("PELLORIN_SCREENSHOT");
  if (out.isEmpty()) return false;
  const QString scene = qEnvironmentVariable("PELLORIN_SCREENSHOT_SCENE", QStringLiteral("/"));
  const bool dark = qEnvironmentVariable("PELLORIN_SCREENSHOT_THEME") == QLatin1String("dark");
  // After the saved theme has been read (next event-loop turn), so the
  // chosen theme is the last word.
  QTimer::singleShot(100, &window, [&engine, &window, out, scene, dark] {
    engine.scope().read(themeModeProvider).setThemeMode(dark ? ThemeMode::dark : ThemeMode::light);
    if (!showScreenshotScene(engine.scope(), window, scene)) {
      std::fprintf(stderr, "pellorin: unknown screenshot scene %s\n", qPrintable(scene));
      QApplication::exit(3);
      return;
    }
    // Give the scene time to lay out, load and paint.
    QTimer::singleShot(700, &window, [&window, out] {
      const QImage shot = window.grab().toImage();
      QApplication::exit(shot.save(out, "PNG") ? 0 : 3);
    });
  });
  return true;
}

}  // namespace pellorin
