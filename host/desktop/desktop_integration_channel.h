// DesktopIntegrationChannel (host): answers the application's calls on the
// main window's channel desktop_channel::kName and calls it
// back with "onHotkeyPressed" when the global hot key fires.
//
// Usage (host start-up, main window only):
//   DesktopIntegrationChannel::attach(mainWindowChannels, [&] { focus(window); });
//
// Methods (exact names; anything else answers "not implemented"):
//   "caps"                 {"hotkeyAvailable", "injectKeystrokes", "accessibilityGranted", "sessionKind"}
//   "registerHotkey"       {"key": "S", "modifiers": 3} -> bool; not a map: error "args" / "missing args"
//   "unregisterHotkey"     -> null
//   "beginCapture"         remembers the active window -> null
//   "cancelCapture"        forgets it -> null
//   "injectCopySelection"  types the copy chord into the active window -> bool
//   "finishReplace"        re-activates the remembered window and, once it is
//                          active again (80 ms later; a slow window manager gets
//                          up to 400 ms), types the paste chord -> bool; false
//                          when it never became active: nothing is typed then
//   "requestAccessibility" -> bool (X11 needs no permission: whether keystrokes can be typed)
//   "focusMainWindow"      -> null
// Modifier bits: 0 = Shift, 1 = the command key, which is Control here.
//
// On Wayland (or without an X server) the hot key and keystrokes are not
// available: "caps" says so and the calls answer false.
//
// Lifetime: a child of the registry it is attached to. GUI thread only.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

#include "pellorin/app/method_channel_registry.h"

namespace pellorin::host {

class X11Hotkey;
class X11Input;

class DesktopIntegrationChannel : public QObject {
  Q_OBJECT
 public:
  // The pause between activating the captured window and pasting into it.
  static constexpr int kPasteDelayMs = 80;
  // When the window is not active yet after the pause, it is checked again
  // this often, up to the limit (counted from the activation request).
  static constexpr int kActivationRecheckMs = 20;
  static constexpr int kActivationLimitMs = 400;

  // Installs the handler on `registry`. `focusMainWindow` brings the
  // application's main window to the front.
  static DesktopIntegrationChannel* attach(MethodChannelRegistry& registry, std::function<void()> focusMainWindow);

  ~DesktopIntegrationChannel() override;

  // "x11", "wayland", or empty (no desktop session at all).
  [[nodiscard]] static QString sessionKind();

 private:
  DesktopIntegrationChannel(MethodChannelRegistry& registry, std::function<void()> focusMainWindow);
  void handle(const MethodCall& call, const MethodReply& reply);
  [[nodiscard]] QVariantMap caps() const;
  bool registerHotkey(const QString& key, qint64 modifiers);
  bool copySelection();
  void finishReplace(const MethodReply& reply);
  void pasteWhenActive(const MethodReply& reply, unsigned long target, int waitedMs);
  void onPressed();

  QPointer<MethodChannelRegistry> registry_;
  std::function<void()> focusMainWindow_;
  std::unique_ptr<X11Hotkey> hotkey_;
  std::unique_ptr<X11Input> input_;
  bool x11_ = false;
  unsigned long captured_ = 0;  // an X window; 0 = none
};

}  // namespace pellorin::host
