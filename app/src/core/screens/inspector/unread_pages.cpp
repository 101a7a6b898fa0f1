#include "core/screens/inspector/unread_pages.h"

#include <QByteArrayView>

#include <algorithm>

#include "pellorin/app/host_contract.h"

namespace pellorin {
namespace {

bool isPdfWhiteSpace(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

// A name is delimited by white space or one of the PDF delimiters.
bool endsName(char c) {
  return isPdfWhiteSpace(c) || c == '/' || c == '<' || c == '>' || c == '[' || c == ']' || c == '(' || c == ')';
}

// The integer after the key `/Count` inside [from, to), or none.
std::optional<qint64> countIn(QByteArrayView bytes, qsizetype from, qsizetype to) {
  constexpr QByteArrayView kCount("/Count");
  for (qsizetype at = bytes.indexOf(kCount, from); at >= 0 && at < to; at = bytes.indexOf(kCount, at + 1)) {
    qsizetype p = at + kCount.size();
    if (p < bytes.size() && !endsName(bytes[p])) continue;
    while (p < to && isPdfWhiteSpace(bytes[p])) ++p;
    qint64 value = 0;
    qsizetype digits = 0;
    while (p < to && bytes[p] >= '0' && bytes[p] <= '9' && digits < 10) value = value * 10 + (bytes[p++] - '0'), ++digits;
    if (digits > 0) return value;
  }
  return std::nullopt;
}

QString pageRange(qint64 first, qint64 last) {
  return first == last ? QStringLiteral("Page %1").arg(first) : QStringLiteral("Pages %1–%2").arg(first).arg(last);
}

}  // namespace

std::optional<qint64> pdfPageCount(const QByteArray& bytes) {
  // The page tree's nodes are dictionaries of /Type /Pages, each with the
  // /Count of the pages below it; the root's is the largest. An object is
  // read from its "obj" to its "endobj", within a window, so that a
  // damaged file costs no more than one pass.
  constexpr QByteArrayView kType("/Type");
  constexpr QByteArrayView kPages("/Pages");
  constexpr qsizetype kWindow = 1 << 20;
  const QByteArrayView all(bytes);
  if (all.indexOf("%PDF-") < 0) return std::nullopt;
  std::optional<qint64> best;
  for (qsizetype at = all.indexOf(kType); at >= 0; at = all.indexOf(kType, at + kType.size())) {
    qsizetype p = at + kType.size();
    while (p < all.size() && isPdfWhiteSpace(all[p])) ++p;
    if (!all.sliced(p).startsWith(kPages)) continue;
    p += kPages.size();
    if (p < all.size() && !endsName(all[p])) continue;
    const qsizetype windowStart = std::max<qsizetype>(0, at - kWindow);
    const qsizetype begin = all.sliced(windowStart, at - windowStart).lastIndexOf(QByteArrayView("obj"));
    qsizetype end = all.indexOf(QByteArrayView("endobj"), at);
    if (end < 0 || end - at > kWindow) end = std::min(all.size(), at + kWindow);
    const qsizetype from = begin < 0 ? windowStart : windowStart + begin;
    if (const std::optional<qint64> count = countIn(all, from, end)) best = std::max(best.value_or(0), *count);
  }
  if (best && *best > 0) return best;
  return std::nullopt;
}

qint64 pagesWithText(const DocumentText& sourceText) {
  // Held as UTF-8 or as UTF-16: counted where it is, without a copy.
  auto count = [](auto text, auto blankLine) {
    qint64 pages = 0;
    for (qsizetype at = 0; at <= text.size();) {
      qsizetype cut = text.indexOf(blankLine, at);
      if (cut < 0) cut = text.size();
      if (cut > at) ++pages;
      at = cut + 2;
    }
    return pages;
  };
  if (sourceText.isUtf8()) return count(sourceText.utf8(), QByteArrayView("\n\n"));
  const QString text = sourceText.toString();
  return count(QStringView(text), QStringView(u"\n\n"));
}

std::optional<QString> unreadPagesNotice(const SanitizeSuccess& result, const SourceDocument& document,
                                         std::optional<qint64> recognisedPdfPages) {
  if (recognisedPdfPages) {
    const qint64 total = *recognisedPdfPages;
    if (total <= ocr_channel::kMaxPdfPages) return std::nullopt;
    const qint64 first = ocr_channel::kMaxPdfPages + 1;
    return QStringLiteral("%1 of %2 %3 not read: text recognition reads at most the first %4 pages of a "
                          "scanned PDF.")
        .arg(pageRange(first, total))
        .arg(total)
        .arg(first == total ? QStringLiteral("was") : QStringLiteral("were"))
        .arg(ocr_channel::kMaxPdfPages);
  }
  if (document.kind != SourceDocumentKind::pdf) return std::nullopt;
  const qint64 total = result.pageCount;
  const qint64 unread = total - pagesWithText(result.sourceText);
  if (unread <= 0) return std::nullopt;
  if (unread == 1) {
    return QStringLiteral("1 of %1 pages has no text layer (a scanned image or an empty page) and was not read: "
                          "text recognition runs only on a PDF without any text.")
        .arg(total);
  }
  return QStringLiteral("%1 of %2 pages have no text layer (scanned images or empty pages) and were not read: "
                        "text recognition runs only on a PDF without any text.")
      .arg(unread)
      .arg(total);
}

}  // namespace pellorin
