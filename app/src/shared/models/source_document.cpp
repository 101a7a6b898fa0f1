/*
 * Tells a document's kind from its bytes and file name, and gives SourceDocument values their
 * names, diagnostic strings and hashes. sniffDocumentKind tries content signatures first
 * (kindFromContent), then the extension table (kindFromName), and only then a UTF-8 decode of at
 * most the first 1,024 bytes. A ZIP package is told apart by its entry names, which zipEntryNames
 * reads from the central directory with the little-endian reader le. No function keeps state
 * between calls except the extension table, which is built once.
 */
#include "shared/models/source_document.h"

#include "shared/models/byte_signature.h"

#include <QHash>

namespace pellorin {

QString name(SourceDocumentKind kind) {
  switch (kind) {
    case SourceDocumentKind::text: return QStringLiteral("text");
    case SourceDocumentKind::pdf: return QStringLiteral("pdf");
    case SourceDocumentKind::docx: return QStringLiteral("docx");
    case SourceDocumentKind::html: return QStringLiteral("html");
    case SourceDocumentKind::epub: return QStringLiteral("epub");
    case SourceDocumentKind::csv: return QStringLiteral("csv");
    case SourceDocumentKind::xlsx: return QStringLiteral("xlsx");
    case SourceDocumentKind::image: return QStringLiteral("image");
    case SourceDocumentKind::unknown: return QStringLiteral("unknown");
  }
  // Reached only for a value outside the enumerators, such as one made by a cast.
  return QStringLiteral("unknown");
}

QString toString(SourceDocumentKind kind) { return QStringLiteral("SourceDocumentKind.") + name(kind); }

QString SourceDocument::toString() const {
  const auto b = [](bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); };
  return QStringLiteral("SourceDocument(name=%1, kind=%2, hasPath=%3, hasBytes=%4, hasText=%5, isBatch=%6)")
      .arg(name, pellorin::toString(kind), b(path.has_value()), b(bytes.has_value()), b(text.has_value()),
           b(documentNames.has_value()));
}

// The text's presence is hashed beside its value, so an absent text and an empty one hash
// differently, while an absent byte array or name list hashes like an empty one.
std::size_t qHash(const SourceDocument& d, std::size_t seed) noexcept {
  const QByteArray noBytes;
  const QStringList noNames;
  const QStringList& names = d.documentNames ? *d.documentNames : noNames;
  std::size_t h = qHashMulti(seed, d.name, static_cast<int>(d.kind), d.path.value_or(QString()),
                             d.bytes ? *d.bytes : noBytes, d.text.value_or(QString()), d.text.has_value());
  return qHashRange(names.begin(), names.end(), h);
}

namespace {


// Unsigned little-endian value of `bytes` (1 to 4) bytes at `at`; for example, bytes 0x34 0x12
// with bytes = 2 give 0x1234. The caller keeps at + bytes within the array.
quint32 le(const QByteArray& b, qsizetype at, int bytes) {
  quint32 v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

// The entry names of a ZIP archive's central directory; empty when it
// cannot be found or is cut short.
QList<QByteArray> zipEntryNames(const QByteArray& b) {
  constexpr qsizetype kEndRecord = 22;
  // The end record sits in the last 22 bytes plus a comment of up to 0xFFFF bytes, so the backward
  // search stops there, or at 0 for short input. With fewer than 22 bytes the loop does not run
  // and the result is empty.
  const qsizetype lowest = std::max<qsizetype>(0, b.size() - kEndRecord - 0xFFFF);
  qsizetype end = -1;
  for (qsizetype at = b.size() - kEndRecord; at >= lowest; --at) {
    if (le(b, at, 4) == 0x06054b50) {
      end = at;
      break;
    }
  }
  if (end < 0) return {};
  const quint32 count = le(b, end + 10, 2);
  // The start offset comes from the file and is checked against the size before each read below.
  qsizetype at = le(b, end + 16, 4);
  QList<QByteArray> names;
  for (quint32 i = 0; i < count; ++i) {
    // Stops at the first record that is out of bounds or lacks the signature, keeping the names
    // read so far.
    if (at < 0 || at + 46 > b.size() || le(b, at, 4) != 0x02014b50) break;
    const qsizetype nameLength = le(b, at + 28, 2);
    const qsizetype skip = nameLength + le(b, at + 30, 2) + le(b, at + 32, 2);
    if (at + 46 + nameLength > b.size()) break;
    names.append(b.mid(at + 46, nameLength));
    // Each record is 46 fixed bytes followed by its name, extra field and comment.
    at += 46 + skip;
  }
  return names;
}

std::optional<SourceDocumentKind> kindFromContent(const QByteArray& b) {
  // Shorter content has no signature to match, so the name decides.
  if (b.size() < 4) return std::nullopt;
  if (startsWithSignature(b, {0x89, 0x50, 0x4E, 0x47}) || startsWithSignature(b, {0xFF, 0xD8, 0xFF})) return SourceDocumentKind::image;
  if (b.startsWith("%PDF-")) return SourceDocumentKind::pdf;
  if (startsWithSignature(b, {0x50, 0x4B, 0x03, 0x04})) {
    // An EPUB's first entry is its stored "mimetype" file.
    if (b.first(std::min<qsizetype>(b.size(), 128)).contains("mimetypeapplication/epub+zip")) {
      return SourceDocumentKind::epub;
    }
    // Office packages by the part they hold, wherever the writer put it.
    const QList<QByteArray> names = zipEntryNames(b);
    if (names.contains("xl/workbook.xml")) return SourceDocumentKind::xlsx;
    if (names.contains("word/document.xml")) return SourceDocumentKind::docx;
    // A ZIP holding neither part returns nothing, so the file name decides; sniffDocumentKind
    // still refuses to call such an archive text.
    return std::nullopt;
  }
  if (startsWithSignature(b, {0xD0, 0xCF, 0x11, 0xE0})) return SourceDocumentKind::xlsx;
  // These prefixes are case-sensitive, so "<!doctype" or "<HTML" falls through to the name or the
  // text test.
  if (b.startsWith("<!DO") || b.startsWith("<htm")) return SourceDocumentKind::html;
  return std::nullopt;
}

std::optional<SourceDocumentKind> kindFromName(const QString& fileName) {
  const QString lower = fileName.toLower();
  const qsizetype dot = lower.lastIndexOf(u'.');
  // "README" and "notes." have no extension. For "a.tar.gz" only "gz" is looked up, and it is not
  // in the table.
  if (dot < 0 || dot == lower.size() - 1) return std::nullopt;
  const QString ext = lower.mid(dot + 1);
  static const QHash<QString, SourceDocumentKind> kExtensions = {
      {QStringLiteral("txt"), SourceDocumentKind::text},   {QStringLiteral("md"), SourceDocumentKind::text},
      {QStringLiteral("markdown"), SourceDocumentKind::text}, {QStringLiteral("pdf"), SourceDocumentKind::pdf},
      {QStringLiteral("docx"), SourceDocumentKind::docx},  {QStringLiteral("htm"), SourceDocumentKind::html},
      {QStringLiteral("html"), SourceDocumentKind::html},  {QStringLiteral("epub"), SourceDocumentKind::epub},
      {QStringLiteral("csv"), SourceDocumentKind::csv},    {QStringLiteral("tsv"), SourceDocumentKind::csv},
      {QStringLiteral("xlsx"), SourceDocumentKind::xlsx},  {QStringLiteral("xls"), SourceDocumentKind::xlsx},
      {QStringLiteral("png"), SourceDocumentKind::image},  {QStringLiteral("jpg"), SourceDocumentKind::image},
      {QStringLiteral("jpeg"), SourceDocumentKind::image}, {QStringLiteral("webp"), SourceDocumentKind::image},
      {QStringLiteral("tiff"), SourceDocumentKind::image}, {QStringLiteral("tif"), SourceDocumentKind::image},
  };
  const auto it = kExtensions.constFind(ext);
  if (it == kExtensions.cend()) return std::nullopt;
  return *it;
}

// Bytes of a UTF-8 sequence that starts with `lead`, or 0 for a byte that
// cannot start one.
int sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Drops a sequence that the prefix cut cut short, so a valid text whose
// 1,024th byte falls inside a character is not mistaken for a binary file.
qsizetype withoutCutSequence(const QByteArray& prefix) {
  // Example: a prefix ending E2 82 finds the lead E2 two bytes back, which needs 3 bytes, so n − 2
  // is kept. A prefix ending E2 82 AC is whole and keeps n, as does an ASCII or invalid last byte.
  const qsizetype n = prefix.size();
  for (qsizetype back = 1; back <= 3 && back <= n; ++back) {
    const auto c = static_cast<unsigned char>(prefix[n - back]);
    if ((c & 0xC0) == 0x80) continue;  // continuation byte: keep looking for the lead
    const int len = sequenceLength(c);
    return len > back ? n - back : n;
  }
  return n;
}

}  // namespace

SourceDocumentKind sniffDocumentKind(const std::optional<QByteArray>& bytes, const QString& fileName) {
  if (bytes) {
    // Content outranks the name, so a PDF named "notes.txt" is a PDF.
    if (const auto k = kindFromContent(*bytes)) return *k;
  }
  if (const auto k = kindFromName(fileName)) return *k;
  if (!bytes || bytes->isEmpty()) return SourceDocumentKind::unknown;
  // An archive of no known kind is no text, whatever its bytes decode to.
  if (startsWithSignature(*bytes, {0x50, 0x4B, 0x03, 0x04})) return SourceDocumentKind::unknown;

  constexpr qsizetype kPrefix = 1024;
  QByteArray prefix = bytes->first(std::min(bytes->size(), kPrefix));
  // Only when the file goes on past the prefix; a file that truly ends inside a character stays
  // unknown.
  if (bytes->size() > kPrefix) prefix.truncate(withoutCutSequence(prefix));
  if (prefix.startsWith("\xEF\xBB\xBF")) prefix.remove(0, 3);
  const QString decoded = QString::fromUtf8(prefix);
  // QString::fromUtf8 turns every invalid byte into U+FFFD, so one stray byte in the prefix makes
  // the kind unknown.
  return decoded.contains(QChar(0xFFFD)) ? SourceDocumentKind::unknown : SourceDocumentKind::text;
}

}  // namespace pellorin
