// DocumentText: a document's text, held once: as UTF-16 (QString), or as
// the valid UTF-8 it was read in, from a given byte on (a byte-order mark
// before it is not part of the text).
//
// A long text file is read as UTF-8 and the engine takes UTF-8: keeping
// the file's own bytes as the source text spares a UTF-16 copy twice its
// size. What needs UTF-16 decodes it: the preview panes only the start
// they draw (head()), Copy the whole text when asked (toString()).
//
// Usage:
//   DocumentText t = DocumentText::fromValidUtf8(fileBytes, 3);  // after a BOM
//   pane->show(t.head(64 * 1024), t.size());
//   clipboard->copy(t.toString());
//
// Immutable value; copies share the text (implicitly shared Qt containers)
// and may cross threads.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace pellorin {

class DocumentText {
 public:
  DocumentText() = default;
  DocumentText(QString text) : text_(std::move(text)), size_(text_.size()) {}  // NOLINT: implicit by design

  // `utf8` from byte `from` on must be valid UTF-8 (as a strict decoder
  // judges it): the bytes are shared, not copied. Counts the text's UTF-16
  // length once, here, so call it off the GUI thread for a long text.
  [[nodiscard]] static DocumentText fromValidUtf8(QByteArray utf8, qsizetype from = 0);
  // Copies `utf8` when it is valid UTF-8 (strictly judged); none otherwise.
  [[nodiscard]] static std::optional<DocumentText> fromUtf8(QByteArrayView utf8);

  [[nodiscard]] bool isEmpty() const { return size_ == 0; }
  // The length in UTF-16 units, as QString::size() would give it.
  [[nodiscard]] qsizetype size() const { return size_; }
  [[nodiscard]] bool isUtf8() const { return !utf8_.isNull(); }

  // The whole text; a UTF-16 text is shared, a UTF-8 one decoded each call.
  [[nodiscard]] QString toString() const;
  // At least the first `count` UTF-16 units (all when the text is
  // shorter), never ending inside a character; a UTF-8 text decodes only
  // the bytes that takes.
  [[nodiscard]] QString head(qsizetype count) const;
  // The UTF-8 bytes of a UTF-8 text, without copying; empty for UTF-16.
  [[nodiscard]] QByteArrayView utf8() const { return QByteArrayView(utf8_).sliced(from_, end_ - from_); }
  // The whole text as UTF-8: a UTF-8 text's own bytes (shared when they
  // are all of them), a UTF-16 text encoded.
  [[nodiscard]] QByteArray toUtf8() const;
  // The part of a UTF-8 text in bytes [from, from + length) of utf8(),
  // sharing its bytes; both ends must fall between characters. A UTF-16
  // text gives its part in UTF-16 units [from, from + length).
  [[nodiscard]] DocumentText part(qsizetype from, qsizetype length) const;

  // By content, whatever each side is held as.
  friend bool operator==(const DocumentText& a, const DocumentText& b);

 private:
  QString text_;
  QByteArray utf8_;
  qsizetype from_ = 0;
  qsizetype end_ = 0;  // byte after the last of a UTF-8 text
  qsizetype size_ = 0;
};

}  // namespace pellorin
