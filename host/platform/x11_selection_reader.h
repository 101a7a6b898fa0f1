// Reads the X11 CLIPBOARD selection's text over a connection of its own,
// waiting at most a given time for the owner to answer.
//
// Qt's own clipboard read blocks the GUI thread for up to five seconds when
// the owning application hangs; this reader runs on any thread and gives up
// at its deadline. Large texts sent in increments (INCR) are assembled.
//
// Thread safety: each call opens and closes its own display connection.
#pragma once

#include <QString>

#include <optional>

namespace pellorin::host {

// The selection's text as UTF-8 (or Latin-1 STRING), none when there is no
// owner, it offers no text, or it did not answer by the deadline.
[[nodiscard]] std::optional<QString> readX11ClipboardText(int timeoutMs);

}  // namespace pellorin::host
