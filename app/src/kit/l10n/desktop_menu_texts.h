// The menu bar's and its dialogs' texts and shortcuts. The shortcuts are
// Ctrl-based on this desktop; their shown form is the platform's own
// (QKeySequence::NativeText: "Ctrl+O").
#pragma once

#include <QKeySequence>
#include <QString>

namespace pellorin::menu_text {

// Menu titles carry their mnemonics ("&File": Alt+F opens the menu).
inline QString fileMenu() { return QStringLiteral("&File"); }
inline QString actionsMenu() { return QStringLiteral("&Actions"); }
inline QString helpMenu() { return QStringLiteral("&Help"); }

// An item's text with the mnemonic before its `letter`-th character, for
// the menus; the plain texts below are shared with dialogs and hints.
inline QString withMnemonic(QString text, qsizetype letter) { return text.insert(letter, QLatin1Char('&')); }

inline QString openFile() { return QStringLiteral("Open File"); }
inline QString settings() { return QStringLiteral("Settings"); }
inline QString saveMarkdown() { return QStringLiteral("Save .md"); }
inline QString share() { return QStringLiteral("Share..."); }
inline QString openChatGpt() { return QStringLiteral("Open in ChatGPT"); }
inline QString openClaude() { return QStringLiteral("Open in Claude"); }
inline QString batchSanitize() { return QStringLiteral("Batch Sanitize"); }
inline QString keyboardShortcuts() { return QStringLiteral("Keyboard Shortcuts"); }
inline QString about() { return QStringLiteral("About Pellorin"); }
inline QString aboutPromise() {
  return QStringLiteral(
      "No network calls. Documents are sanitized in memory. Only text recognition (OCR) writes a private temporary "
      "file, removed right after; Share puts its files in your cache folder.");
}

inline QKeySequence openFileShortcut() { return QKeySequence(Qt::CTRL | Qt::Key_O); }
inline QKeySequence saveShortcut() { return QKeySequence(Qt::CTRL | Qt::Key_S); }
inline QKeySequence batchShortcut() { return QKeySequence(Qt::CTRL | Qt::Key_B); }
inline QKeySequence settingsShortcut() { return QKeySequence(Qt::CTRL | Qt::Key_Comma); }
inline QKeySequence quitShortcut() { return QKeySequence(Qt::CTRL | Qt::Key_Q); }
// The desktop's help key opens what the Help menu offers first.
inline QKeySequence helpShortcut() { return QKeySequence(Qt::Key_F1); }
// Grabbed by the host for the whole desktop, not bound by the window.
inline QString instantSanitize() { return QStringLiteral("Instant Sanitize (in any application)"); }
inline QKeySequence instantSanitizeShortcut() { return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S); }
inline QString quit() { return QStringLiteral("Quit"); }

}  // namespace pellorin::menu_text
