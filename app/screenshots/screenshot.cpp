#include "screenshot.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QMainWindow>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cstdio>

#include "core/theme/theme_mode_controller.h"
#include "pellorin/app/app_engine.h"
#include "kit/navigator.h"
#include "icon_contrast.h"
#include "screenshot_scenes.h"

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
      // An open menu or dialog is a window of its own: take the screen
      // under the main window then, so it shows as the user sees it.
      bool overlay = QApplication::activePopupWidget() != nullptr;
      for (QWidget* w : QApplication::topLevelWidgets())
        overlay = overlay || (w != &window && w->isVisible() && w->isWindow() && qobject_cast<QDialog*>(w) != nullptr);
      QImage shot;
      if (overlay && window.screen() != nullptr) {
        const QRect area = window.geometry();
        shot = window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
      }
      if (shot.isNull()) shot = window.grab().toImage();
      if (!shot.save(out, "PNG")) return QApplication::exit(3);
      // An icon too faint to make out, or a filled button's label, fails
      // the step like a blank picture.
      // The picture is the main window's, so a menu or dialog over it is
      // not checked (its widgets are not the window's).
      const QList<IconContrastProblem> problems = overlay ? QList<IconContrastProblem>() : iconContrastProblems(window, shot);
      for (const IconContrastProblem& p : problems) {
        std::fprintf(stderr, "pellorin: %s is %s on %s, %.2f:1 (needs %.1f:1)\n", qPrintable(p.widget),
                     qPrintable(p.ink.name()), qPrintable(p.ground.name()), p.ratio, p.needed);
      }
      QApplication::exit(problems.isEmpty() ? 0 : 4);
    });
  });
  return true;
}

}  // namespace pellorin
