// The wire contract between the pellorin program (host/) and the
// application libraries: the names of the method channels the host answers
// on the main window's registry, their methods, the keys of their argument
// and answer maps and the hot key's modifier bits. Both sides spell them
// from here, so a renamed method cannot leave one side calling a name the
// other no longer answers.
//
// Usage:
//   registry.setMethodCallHandler(QLatin1StringView(ocr_channel::kName), ChannelSide::host, handler);
//   if (call.method == QLatin1StringView(ocr_channel::kRecognizeText)) ...
//
// The values are plain character arrays so that they convert to QString,
// QLatin1StringView and std::string alike; they never change at run time.
#pragma once

namespace pellorin {

// "com.pellorin/desktop_integration": the global hot key, capture of the
// active window and typed keystrokes. The host answers the app's calls; the
// app answers kOnHotkeyPressed.
namespace desktop_channel {
inline constexpr char kName[] = "com.pellorin/desktop_integration";

// Calls the host answers.
inline constexpr char kCaps[] = "caps";                    // -> map of the caps keys below
inline constexpr char kRegisterHotkey[] = "registerHotkey";  // {kKey, kModifiers} -> bool
inline constexpr char kUnregisterHotkey[] = "unregisterHotkey";
inline constexpr char kBeginCapture[] = "beginCapture";
inline constexpr char kCancelCapture[] = "cancelCapture";
inline constexpr char kInjectCopySelection[] = "injectCopySelection";  // -> bool
inline constexpr char kFinishReplace[] = "finishReplace";              // -> bool
inline constexpr char kRequestAccessibility[] = "requestAccessibility";  // -> bool
inline constexpr char kFocusMainWindow[] = "focusMainWindow";

// The call the app answers.
inline constexpr char kOnHotkeyPressed[] = "onHotkeyPressed";

// Arguments of kRegisterHotkey.
inline constexpr char kKey[] = "key";
inline constexpr char kModifiers[] = "modifiers";
// The one key the host grabs.
inline constexpr char kHotkeyKey[] = "S";
// Bits of kModifiers. "Command" is Control on this desktop; the names stay
// those of the modifier's role so other desktops can map it.
inline constexpr int kModifierShift = 1 << 0;
inline constexpr int kModifierCommand = 1 << 1;

// Keys of the kCaps answer.
inline constexpr char kHotkeyAvailable[] = "hotkeyAvailable";
inline constexpr char kInjectKeystrokes[] = "injectKeystrokes";
inline constexpr char kAccessibilityGranted[] = "accessibilityGranted";
inline constexpr char kSessionKind[] = "sessionKind";  // "x11", "wayland" or null
}  // namespace desktop_channel

// "com.pellorin/ocr": text recognition of an image or a scanned PDF.
namespace ocr_channel {
inline constexpr char kName[] = "com.pellorin/ocr";
// {kPath, kIsPdf, kLangs} -> the recognised text (string) or null.
inline constexpr char kRecognizeText[] = "recognizeText";
inline constexpr char kPath[] = "path";    // string, not empty
inline constexpr char kIsPdf[] = "isPdf";  // bool
inline constexpr char kLangs[] = "langs";  // list of language codes
// A PDF's pages after this many are not recognised in one call.
inline constexpr int kMaxPdfPages = 50;
}  // namespace ocr_channel

// Error codes a channel answers with.
namespace channel_error {
inline constexpr char kArgs[] = "args";  // the arguments are missing or of the wrong shape
}  // namespace channel_error

}  // namespace pellorin
