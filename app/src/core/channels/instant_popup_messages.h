// The messages between the main window's engine and the instant-sanitize
// pop-up's engine. Both engines live in this process and on its GUI
// thread, so a message is a plain C++ value handed over as it is: nothing
// is encoded, nothing is parsed, and a message the other side would not
// understand cannot be written.
//
// Towards the pop-up window (its own channel, addressed by window id):
//   ShowPayload  the result of a press to show; clears the paste notice.
//   HideSelf     hide the window.
// Towards the main window: PopupAction, what the user did with a result.
#pragma once

#include <variant>

#include "shared/models/instant_sanitize_payload.h"

namespace pellorin {

// The launch argument the main window gives the pop-up's window (after
// "multi_window"); a secondary window started with anything else is not
// the pop-up and keeps the defaults of a plain window.
inline constexpr char kInstantPopupArgument[] = "instant_sanitize";

struct ShowPayload {
  InstantSanitizePayload payload;
};

struct HideSelf {};

using PopupWindowMessage = std::variant<ShowPayload, HideSelf>;

enum class PopupAction {
  replace,  // paste the sanitized text (already on the clipboard) into the captured application
  copied,   // the sanitized text is on the clipboard; forget the captured application
  closed,   // closed without a choice; forget the captured application
};

}  // namespace pellorin
