// Overwriting document text with zeros before its memory goes back to the
// allocator, so a later reader of freed heap (a crash dump, another
// allocation) does not find the user's text there.
//
// Only memory this holder alone owns is overwritten: an implicitly shared
// QByteArray or QString still read by another holder is merely released,
// and that holder's last release is the one that wipes (if it wipes).
// The writes cannot be optimised away (explicit_bzero).
//
// Thread-safe for distinct objects.
#pragma once

#include <QByteArray>
#include <QString>

namespace pellorin {

// Zeroes the bytes when no other QByteArray shares them, then empties it.
void wipe(QByteArray& bytes) noexcept;
// Zeroes the UTF-16 units when no other QString shares them, then empties it.
void wipe(QString& text) noexcept;
// Zeroes a NUL-terminated string up to its terminator; null does nothing.
void wipeCString(char* text) noexcept;

}  // namespace pellorin
