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

namespace pellorin {

class DocumentText {
 public:
  DocumentText() = default;
  DocumentText(QString text) : text_(std::move(text)), size_(text_.size()) {}  // NOLINT: implicit by design

  // `utf8` from byte `from` on must be valid UTF-8 (as a strict decoder
  // judges it): the bytes are shared, not copied. Counts the text's UTF-16
  // length once, here, so call it off the GUI thread for a long text.
  [[nodiscard]] static DocumentText fromValidUtf8(QByteArray utf8, qsizetype from = 0);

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
  [[nodiscard]] QByteArrayView utf8() const { return QByteArrayView(utf8_).sliced(from_); }

  // By content, whatever each side is held as.
  friend bool operator==(const DocumentText& a, const DocumentText& b);

 private:
  QString text_;
  QByteArray utf8_;
  qsizetype from_ = 0;
  qsizetype size_ = 0;
};

}  // namespace pellorin
