/*
 * Decides, before Qt starts, whether an X11 window can be opened, and gives a printable message
 * instead of letting Qt abort.
 */
#include "platform/display_check.h"

#include <cstdlib>
#include <cstring>

#include "platform/x11_handles.h"

namespace pellorin::host {

QString chosenPlatform(int argc, char** argv) {
  // Stops one short of the end because the name is the next argument; only the separate form
  // counts, and the first occurrence wins.
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
      return QString::fromLocal8Bit(argv[i + 1]);
    }
  }
  const char* env = std::getenv("QT_QPA_PLATFORM");
  // An empty QT_QPA_PLATFORM counts as unset.
  return env != nullptr && *env != '\0' ? QString::fromLocal8Bit(env) : QStringLiteral("xcb");
}

std::optional<QString> displayProblem(int argc, char** argv) {
  const QString platform = chosenPlatform(argc, argv);
  // A platform whose name does not start with "xcb", such as wayland or offscreen, is not checked.
  if (!platform.startsWith(QLatin1String("xcb"))) return std::nullopt;
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == '\0') {
    // The program is seldom on PATH (a build tree, an install under a
    // prefix), so the hint names it the way it was started.
    const QString program = argc > 0 && argv[0] != nullptr && *argv[0] != '\0' ? QString::fromLocal8Bit(argv[0])
                                                                              : QStringLiteral("pellorin");
    return QStringLiteral(
               "Pellorin needs a graphical desktop: no X11 display is set (DISPLAY is empty).\n"
               "Start it from a desktop session, or run it under Xvfb (xvfb-run %1).")
        .arg(program);
  }
  // A null name makes Xlib use DISPLAY, the value checked above; opening the connection only
  // proves that the server accepts one.
  DisplayPtr connection(XOpenDisplay(nullptr));
  if (!connection) {
    return QStringLiteral("Pellorin could not open the X11 display \"%1\". Is the X server running, and may this "
                          "user connect to it?")
        .arg(QString::fromLocal8Bit(display));
  }
  return std::nullopt;
}

}  // namespace pellorin::host
