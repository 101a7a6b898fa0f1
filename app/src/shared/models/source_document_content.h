// checkDocumentContent(): whether a file's content is what its name says,
// before anything is read from it as a document.
//
// A name is only a claim. Random bytes called "broken.pdf" or a text file
// called "fake.docx" would otherwise reach the engine, which reads whatever
// it does not recognise as text and returns panes of replacement
// characters as if they were a document. So:
//
//   content recognised (PDF, ZIP package, compound file, PNG, JPEG, HTML)
//       -> that kind, whatever the name says (a PDF named .docx is a PDF)
//   name claims a binary kind the content does not have
//       -> "the name says PDF, but the content is not a PDF document."
//   anything else must be text: UTF-8, UTF-16 (with a byte-order mark, or
//   without one when its zero bytes say so) or a legacy 8-bit encoding
//   (text_encoding.h); NUL bytes elsewhere, or many control characters,
//   are refused as binary data.
//
// The kind returned for accepted content is sniffDocumentKind()'s, so the
// label follows the content. Callers say "Could not read <name>: <reason>".
//
// Pure functions of their arguments; any thread.
#pragma once

#include <QByteArray>
#include <QString>

#include <expected>
#include <optional>

#include "shared/models/source_document.h"

namespace pellorin {

// The kind to read `bytes` as, or why they cannot be a document of the
// kind `fileName` claims ("the file is empty.", "the content is not text.").
[[nodiscard]] std::expected<SourceDocumentKind, QString> checkDocumentContent(const QByteArray& bytes,
                                                                             const QString& fileName);

// Text with a UTF-16 byte-order mark (FF FE or FE FF).
[[nodiscard]] bool hasUtf16ByteOrderMark(const QByteArray& bytes);

// UTF-16 text with a byte-order mark as UTF-8 without one; none when the
// bytes are not UTF-16 with a mark or do not decode.
[[nodiscard]] std::optional<QByteArray> utf16ToUtf8(const QByteArray& bytes);

// The bytes as the engine is to be given them: text in another encoding as
// UTF-8 (textBytesAsUtf8: the engine reads text as UTF-8 only, and tells
// delimited data from prose only in UTF-8), a PDF from its "%PDF-" header on
// (the engine recognises a PDF only by a header at the very start, while
// readers accept a little junk before it). Anything else as it is.
[[nodiscard]] QByteArray bytesForEngine(SourceDocumentKind kind, QByteArray bytes);

// For a text or delimited-data file (kind text, csv or unknown) in UTF-16
// or a legacy 8-bit encoding: its UTF-8 (text_encoding.h). For an HTML
// page, which declares its own encoding to the engine's reader, and other
// documents: the UTF-8 of UTF-16 with a byte-order mark only. None when
// the bytes are to be used as they are.
[[nodiscard]] std::optional<QByteArray> textBytesAsUtf8(SourceDocumentKind kind, const QByteArray& bytes);

}  // namespace pellorin
