#include "shared/models/source_document_content.h"

#include "shared/models/byte_signature.h"
#include "shared/models/text_encoding.h"

#include <QStringDecoder>

#include <algorithm>
#include <initializer_list>

namespace pellorin {
namespace {

// Enough of a text to judge it, small enough to judge at once.
constexpr qsizetype kTextSample = 64 * 1024;
// Readers accept up to this much junk before a PDF's header.
constexpr qsizetype kPdfHeaderWindow = 1024;


bool isZip(const QByteArray& b) { return startsWithSignature(b, {0x50, 0x4B, 0x03, 0x04}); }
bool isCompoundFile(const QByteArray& b) { return startsWithSignature(b, {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1}); }
qsizetype pdfHeaderAt(const QByteArray& b) { return b.first(std::min(b.size(), kPdfHeaderWindow)).indexOf("%PDF-"); }

QString extensionOf(const QString& fileName) {
  const QString lower = fileName.toLower();
  const qsizetype dot = lower.lastIndexOf(u'.');
  if (dot < 0 || dot == lower.size() - 1) return {};
  return lower.mid(dot + 1);
}

// What a binary extension promises and how to tell the content has it.
struct BinaryClaim {
  const char* extension;
  const char* label;  // as the reason names it
  bool (*has)(const QByteArray&);
};

const BinaryClaim kBinaryClaims[] = {
    {"pdf", "a PDF document", [](const QByteArray& b) { return pdfHeaderAt(b) >= 0; }},
    {"docx", "a DOCX document (a ZIP package)", isZip},
    {"xlsx", "an XLSX workbook (a ZIP package)", isZip},
    {"epub", "an EPUB book (a ZIP package)", isZip},
    {"xls", "an Excel 97-2003 workbook", isCompoundFile},
    {"png", "a PNG image", [](const QByteArray& b) { return startsWithSignature(b, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}); }},
    {"jpg", "a JPEG image", [](const QByteArray& b) { return startsWithSignature(b, {0xFF, 0xD8, 0xFF}); }},
    {"jpeg", "a JPEG image", [](const QByteArray& b) { return startsWithSignature(b, {0xFF, 0xD8, 0xFF}); }},
    {"webp", "a WebP image",
     [](const QByteArray& b) { return b.size() >= 12 && b.startsWith("RIFF") && b.mid(8, 4) == "WEBP"; }},
    {"tif", "a TIFF image",
     [](const QByteArray& b) { return startsWithSignature(b, {'I', 'I', 0x2A, 0x00}) || startsWithSignature(b, {'M', 'M', 0x00, 0x2A}); }},
    {"tiff", "a TIFF image",
     [](const QByteArray& b) { return startsWithSignature(b, {'I', 'I', 0x2A, 0x00}) || startsWithSignature(b, {'M', 'M', 0x00, 0x2A}); }},
};

// Kinds a content signature settles, whatever the name says.
bool settledByContent(SourceDocumentKind kind) {
  switch (kind) {
    case SourceDocumentKind::pdf:
    case SourceDocumentKind::docx:
    case SourceDocumentKind::xlsx:
    case SourceDocumentKind::epub:
    case SourceDocumentKind::image:
    case SourceDocumentKind::html:
      return true;
    default:
      return false;
  }
}

// Characters no text file holds in number: C0 controls other than the
// usual white space and ESC (logs and terminal captures keep colour codes),
// and, in text read as Windows-1252, the C1 range its unassigned bytes map to.
qsizetype suspiciousCharacters(const QString& text, bool countC1) {
  qsizetype suspicious = 0;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    const bool control = u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r' && u != u'\f' && u != u'\v' && u != 0x1B;
    if (u == 0xFFFD || control || (countC1 && u >= 0x80 && u < 0xA0)) ++suspicious;
  }
  return suspicious;
}

// Why the sample is no text, or nothing. Text is UTF-8, UTF-16 (with a
// byte-order mark, or without one when its zero bytes say so), or a legacy
// 8-bit encoding (text_encoding.h), which intake turns into UTF-8.
std::optional<QString> notText(const QByteArray& bytes) {
  const std::optional<TextEncoding> unmarked = hasUtf16ByteOrderMark(bytes) ? std::nullopt : utf16WithoutMark(bytes);
  if (hasUtf16ByteOrderMark(bytes) || unmarked) {
    const bool little = unmarked ? *unmarked == TextEncoding::utf16le : bytes.startsWith("\xFF\xFE");
    const QByteArray sample = bytes.first(std::min(bytes.size(), kTextSample) & ~qsizetype{1});
    QStringDecoder decoder(little ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
    const QString text = decoder(unmarked ? sample : sample.sliced(2));
    if (bytes.size() % 2 != 0 || decoder.hasError() || text.contains(QChar(0)))
      return QStringLiteral("the content is not text: it starts like UTF-16 text but does not decode as such.");
    // Zero bytes in the right places alone do not make a text: an array of
    // small numbers has them too, and decodes to control characters.
    if (unmarked && suspiciousCharacters(text, false) * 10 > text.size())
      return QStringLiteral("the content is not text: it holds binary data.");
    return std::nullopt;
  }
  QByteArray sample = bytes.first(std::min(bytes.size(), kTextSample));
  if (sample.contains('\0')) return QStringLiteral("the content is not text: it holds binary data.");
  // A character cut at the sample's end is no fault of the file.
  if (bytes.size() > sample.size()) {
    for (qsizetype back = 1; back <= 3 && back <= sample.size(); ++back) {
      const auto c = static_cast<unsigned char>(sample[sample.size() - back]);
      if ((c & 0xC0) == 0x80) continue;
      const int len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
      if (len > back) sample.truncate(sample.size() - back);
      break;
    }
  }
  if (const std::optional<QByteArray> legacy = textAsUtf8(sample)) {
    // Western legacy text is mostly ASCII with a letter of its own here and
    // there. Bytes that are mostly outside UTF-8 are something else: noise,
    // or an encoding (Cyrillic, Greek) that Windows-1252 would only garble.
    if (invalidUtf8Bytes(sample) * 5 > sample.size() * 2)
      return QStringLiteral("the content is not text: it is mostly bytes that are not UTF-8 characters.");
    // Legacy text has next to no control characters; bytes that are no
    // text at all decode to many.
    const QString text = QString::fromUtf8(*legacy);
    if (suspiciousCharacters(text, true) * 10 > text.size())
      return QStringLiteral("the content is not text: it holds binary data.");
    return std::nullopt;
  }
  const QString text = QString::fromUtf8(sample);
  if (suspiciousCharacters(text, false) * 5 > text.size() * 2)
    return QStringLiteral("the content is not text: it holds binary data.");
  return std::nullopt;
}

}  // namespace

bool hasUtf16ByteOrderMark(const QByteArray& bytes) {
  return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

std::optional<QByteArray> utf16ToUtf8(const QByteArray& bytes) {
  if (!hasUtf16ByteOrderMark(bytes) || bytes.size() % 2 != 0) return std::nullopt;
  QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                         QStringDecoder::Flag::Stateless);
  const QString text = decoder(QByteArrayView(bytes).sliced(2));
  if (decoder.hasError()) return std::nullopt;
  return text.toUtf8();
}

std::expected<SourceDocumentKind, QString> checkDocumentContent(const QByteArray& bytes, const QString& fileName) {
  const QString extension = extensionOf(fileName);
  const auto claim = std::find_if(std::begin(kBinaryClaims), std::end(kBinaryClaims),
                                  [&](const BinaryClaim& c) { return extension == QLatin1String(c.extension); });
  const bool claimsBinary = claim != std::end(kBinaryClaims);
  if (bytes.isEmpty()) {
    if (claimsBinary) return std::unexpected(QStringLiteral("the file is empty."));
    return sniffDocumentKind(bytes, fileName);
  }
  const SourceDocumentKind byContent = sniffDocumentKind(bytes, QString());
  if (settledByContent(byContent)) return byContent;
  if (claimsBinary) {
    if (claim->has(bytes)) return sniffDocumentKind(bytes, fileName);
    return std::unexpected(QStringLiteral("the name says %1, but the content is not %2.")
                               .arg(extension.toUpper(), QLatin1String(claim->label)));
  }
  if (const auto problem = notText(bytes)) return std::unexpected(*problem);
  // Text under a name of no known kind is text, also when a stray byte in
  // its first kilobyte made the sniffer doubt it.
  const SourceDocumentKind kind = sniffDocumentKind(bytes, fileName);
  return kind == SourceDocumentKind::unknown ? SourceDocumentKind::text : kind;
}

QByteArray bytesForEngine(SourceDocumentKind kind, QByteArray bytes) {
  if (kind == SourceDocumentKind::pdf) {
    const qsizetype header = pdfHeaderAt(bytes);
    if (header > 0) return bytes.sliced(header);
    return bytes;
  }
  if (auto utf8 = textBytesAsUtf8(kind, bytes)) return std::move(*utf8);
  return bytes;
}

std::optional<QByteArray> textBytesAsUtf8(SourceDocumentKind kind, const QByteArray& bytes) {
  switch (kind) {
    case SourceDocumentKind::text:
    case SourceDocumentKind::csv:
    case SourceDocumentKind::unknown:
      return textAsUtf8(bytes);
    case SourceDocumentKind::image:
      return std::nullopt;
    default:
      // An HTML page names its own encoding, which the engine's reader
      // honours: only a byte-order mark is taken off here, as before.
      if (hasUtf16ByteOrderMark(bytes)) return utf16ToUtf8(bytes);
      return std::nullopt;
  }
}

}  // namespace pellorin
