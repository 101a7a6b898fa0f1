// Whether the program can open its window, asked before Qt is started: Qt
// aborts the process (SIGABRT, a core dump) when its X11 platform finds no
// display, which is no way to tell a user there is no desktop.
#pragma once

#include <QString>

#include <optional>

namespace pellorin::host {

// The platform Qt will use: "-platform <name>" from the arguments, else
// QT_QPA_PLATFORM, else "xcb".
[[nodiscard]] QString chosenPlatform(int argc, char** argv);

// None when the window can be opened; otherwise the message to print. Only
// the X11 platform ("xcb") is checked: DISPLAY must be set and the X server
// must accept a connection.
[[nodiscard]] std::optional<QString> displayProblem(int argc, char** argv);

}  // namespace pellorin::host
