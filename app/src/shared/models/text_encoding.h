// Text encodings of the files people still have: everything after intake
// reads text as UTF-8, so a text file in another encoding is turned into
// the UTF-8 it stands for once, here, before anything reads it.
//
//   UTF-8 (with or without its byte-order mark)  kept as it is
//   UTF-16 with a byte-order mark                 decoded
//   UTF-16 without one, when its zero bytes say   decoded
//     so (most characters of a Latin-script
//     text have a zero high byte)
//   anything else that is not valid UTF-8         Windows-1252, byte by byte
//
// Windows-1252 is what Windows editors and spreadsheet programs write for
// Western European text, and it is a superset of the printable part of
// Latin-1, so a Latin-1 file reads right too. Its five unassigned bytes
// become the C1 control characters of the same value, so no byte is lost.
// A file that is UTF-8 but for a few legacy bytes (text pasted together
// from two sources) keeps its UTF-8 sequences and reads only the stray
// bytes as Windows-1252.
//
// Pure functions of their arguments; any thread.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace pellorin {

enum class TextEncoding { utf8, utf16le, utf16be, windows1252 };

// The encoding `bytes` are in, judged by a byte-order mark, then by the zero
// bytes of the first 64 KiB, then by UTF-8 validity of the whole. UTF-16 is
// said only for an even number of bytes.
[[nodiscard]] TextEncoding detectTextEncoding(QByteArrayView bytes);

// UTF-16 without a byte-order mark, as its zero bytes show: little- or
// big-endian, or none. Reads at most the first 64 KiB.
[[nodiscard]] std::optional<TextEncoding> utf16WithoutMark(QByteArrayView bytes);

// `bytes` as UTF-8 when they are in another encoding (no byte-order mark
// in the result); none when they are UTF-8 already (use them as they are)
// or are UTF-16 that does not decode.
[[nodiscard]] std::optional<QByteArray> textAsUtf8(QByteArrayView bytes);

// How many bytes of `bytes` belong to no well-formed UTF-8 sequence.
[[nodiscard]] qsizetype invalidUtf8Bytes(QByteArrayView bytes);

}  // namespace pellorin
