// SourceDocument: a document handed to the pipeline (name, sniffed kind,
// path, bytes or decoded text), and sniffDocumentKind(), which tells the
// kind from the content and, failing that, from the file name.
//
// Immutable value; the bytes are implicitly shared (copy-on-write), so a
// copy handed to a worker thread costs nothing and shares nothing mutable.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <optional>

namespace pellorin {

// `csv` covers comma- and tab-separated files, `xlsx` both workbook formats.
enum class SourceDocumentKind { text, pdf, docx, html, epub, csv, xlsx, image, unknown };

// The value name ("pdf"); toString() gives "SourceDocumentKind.pdf".
[[nodiscard]] QString name(SourceDocumentKind kind);
[[nodiscard]] QString toString(SourceDocumentKind kind);

struct SourceDocument {
  QString name;  // display file name (base name)
  SourceDocumentKind kind = SourceDocumentKind::unknown;
  std::optional<QString> path;
  std::optional<QByteArray> bytes;
  std::optional<QString> text;
  // For a combined batch text: the merged files' names, in order.
  std::optional<QStringList> documentNames;

  // A copy with the text replaced.
  [[nodiscard]] SourceDocument copyWith(const QString& newText) const {
    SourceDocument d = *this;
    d.text = newText;
    return d;
  }

  bool operator==(const SourceDocument&) const = default;

  // Names only what is present, never the content:
  // "SourceDocument(name=a.pdf, kind=SourceDocumentKind.pdf, hasPath=true, ...)"
  [[nodiscard]] QString toString() const;
};

// An absent byte array or name list hashes like an empty one.
[[nodiscard]] std::size_t qHash(const SourceDocument& d, std::size_t seed = 0) noexcept;

// Content first (magic numbers), then the file name's extension, then a
// UTF-8 test of the first 1,024 bytes. `bytes` may be absent.
[[nodiscard]] SourceDocumentKind sniffDocumentKind(const std::optional<QByteArray>& bytes, const QString& fileName);

}  // namespace pellorin
