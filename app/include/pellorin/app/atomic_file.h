// writeFileAtomically: the one way Pellorin writes a file the user keeps
// (saved results, audit reports, shared files, the crash log). The file is
// either the new content, whole, or what it was before; never empty, never
// cut short.
//
// Usage (any thread):
//   if (auto error = writeFileAtomically(path, bytes)) show(*error);
//
// The data goes to a temporary file beside the target, unbuffered, and the
// temporary replaces the target only when every byte reached it. QSaveFile
// alone is not enough on Qt 6.4: data still in its write buffer when the
// disk fills up fails in flush() inside commit(), and commit() then renames
// the short (often empty) temporary over the old file and reports success.
//
// Errors: the answer is the text to show, "Could not save <file name>:
// <reason>." (reason as the system gives it, e.g. "No space left on
// device"); none on success. Thread safety: reentrant; two writers of the
// same path at once leave one of the two contents whole.
#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <optional>

namespace pellorin {

// `permissions`, when given, are set on the new file before it replaces the
// old one, so the content is never readable with looser ones.
[[nodiscard]] std::optional<QString> writeFileAtomically(
    const QString& path, const QByteArray& bytes,
    std::optional<QFileDevice::Permissions> permissions = std::nullopt);

// "Could not save <base name of path>: <reason>." with the reason's own
// final full stop not doubled.
[[nodiscard]] QString saveFailureText(const QString& path, const QString& reason);

}  // namespace pellorin
