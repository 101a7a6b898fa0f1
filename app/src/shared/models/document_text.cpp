#include "shared/models/document_text.h"

#include <QStringDecoder>

#include <algorithm>

namespace pellorin {
namespace {

// UTF-16 units of valid UTF-8: one per lead byte, two for a four-byte
// sequence (a surrogate pair).
qsizetype utf16Length(QByteArrayView utf8) {
  qsizetype units = 0;
  for (const char c : utf8) {
    const auto b = static_cast<unsigned char>(c);
    units += (b & 0xC0) != 0x80;
    units += b >= 0xF0;
  }
  return units;
}

QString decode(QByteArrayView utf8) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  return decoder.decode(utf8);
}

}  // namespace

DocumentText DocumentText::fromValidUtf8(QByteArray utf8, qsizetype from) {
  DocumentText t;
  t.from_ = std::clamp<qsizetype>(from, 0, utf8.size());
  t.utf8_ = utf8.isNull() ? QByteArray("") : std::move(utf8);
  t.end_ = t.utf8_.size();
  t.size_ = utf16Length(t.utf8());
  return t;
}

std::optional<DocumentText> DocumentText::fromUtf8(QByteArrayView utf8) {
  if (!utf8.isValidUtf8()) return std::nullopt;
  return fromValidUtf8(utf8.toByteArray());
}

QByteArray DocumentText::toUtf8() const {
  if (!isUtf8()) return text_.toUtf8();
  if (from_ == 0 && end_ == utf8_.size()) return utf8_;
  return utf8().toByteArray();
}

DocumentText DocumentText::part(qsizetype from, qsizetype length) const {
  if (!isUtf8()) return DocumentText(text_.mid(from, length));
  const qsizetype available = end_ - from_;
  from = std::clamp<qsizetype>(from, 0, available);
  length = std::clamp<qsizetype>(length, 0, available - from);
  DocumentText t;
  t.utf8_ = utf8_;
  t.from_ = from_ + from;
  t.end_ = t.from_ + length;
  t.size_ = utf16Length(t.utf8());
  return t;
}

QString DocumentText::toString() const {
  if (!isUtf8()) return text_;
  return decode(utf8());
}

QString DocumentText::head(qsizetype count) const {
  if (!isUtf8()) return count >= text_.size() ? text_ : text_.first(std::max<qsizetype>(count, 0));
  // A character gives at least one UTF-16 unit for every three of its
  // bytes, so the characters that start in the first 3 x count + 3 bytes
  // hold `count` units: the cut is moved back to the start of the
  // character it falls in, at most three bytes.
  const QByteArrayView all = utf8();
  qsizetype end = std::min(all.size(), std::max<qsizetype>(count, 0) * 3 + 3);
  while (end < all.size() && end > 0 && (static_cast<unsigned char>(all.at(end)) & 0xC0) == 0x80) --end;
  return decode(all.first(end));
}

bool operator==(const DocumentText& a, const DocumentText& b) {
  if (a.size_ != b.size_) return false;
  // Shared bytes are equal without reading a long text through.
  if (a.isUtf8() && b.isUtf8()) return a.utf8().data() == b.utf8().data() || a.utf8() == b.utf8();
  if (!a.isUtf8() && !b.isUtf8()) return a.text_ == b.text_;
  const DocumentText& utf16 = a.isUtf8() ? b : a;
  const DocumentText& utf8 = a.isUtf8() ? a : b;
  return utf16.text_ == utf8.toString();
}

}  // namespace pellorin
