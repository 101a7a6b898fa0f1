#include "core/screens/inspector/preview_excerpt.h"

#include <algorithm>

#include "core/screens/inspector/token_metrics.h"

namespace pellorin {

PreviewExcerpt previewExcerpt(const QString& text, PreviewSyntax syntax, qsizetype from, qsizetype length,
                              qsizetype limit, qsizetype runLimit) {
  if (limit <= 0) limit = syntax == PreviewSyntax::markdown ? kMarkdownPreviewLimit : kPreviewLimit;
  from = std::clamp<qsizetype>(from, 0, text.size());
  const qsizetype available = text.size() - from;
  const qsizetype total = length < 0 ? available : std::min(length, available);
  qsizetype kept = std::min(total, limit);
  if (kept < total) {
    // End at a line end when there is one in the last quarter, so the
    // excerpt does not stop in the middle of a line; never between the
    // two halves of a surrogate pair.
    const QStringView head(text.constData() + from, kept);
    const qsizetype lineEnd = head.lastIndexOf(QLatin1Char('\n'));
    if (lineEnd >= kept - kept / 4) {
      kept = lineEnd + 1;
    } else if (kept > 0 && head.at(kept - 1).isHighSurrogate()) {
      --kept;
    }
  }

  const QStringView source(text.constData() + from, kept);
  const QLatin1StringView breakText = syntax == PreviewSyntax::markdown ? QLatin1StringView("\n\n")
                                                                        : QLatin1StringView("\n");
  PreviewExcerpt out;
  out.kept = kept;
  out.total = total;
  out.shown.reserve(kept + kept / std::max<qsizetype>(runLimit, 1) * 2 + 2);
  qsizetype run = 0;      // characters since the last paragraph break
  qsizetype lineRun = 0;  // characters since the last line end
  for (qsizetype i = 0; i < source.size(); ++i) {
    const QChar c = source.at(i);
    if (c == QLatin1Char('\n')) {
      // A blank line ends a Markdown paragraph; in plain text every line
      // end does. A long paragraph of short lines gets a blank line here.
      if (syntax == PreviewSyntax::plain || lineRun == 0) {
        run = 0;
      } else if (run >= runLimit) {
        out.shown.append(QLatin1Char('\n'));
        run = 0;
      }
      out.shown.append(c);
      lineRun = 0;
      continue;
    }
    if (lineRun >= runLimit && !c.isLowSurrogate()) {
      out.shown.append(breakText);
      run = lineRun = 0;
    }
    out.shown.append(c);
    ++run;
    ++lineRun;
  }
  // Nothing was cut or broken: share the source instead of a second copy.
  if (from == 0 && kept == text.size() && out.shown.size() == kept) out.shown = text;
  return out;
}

PreviewExcerpt previewExcerpt(const DocumentText& text, PreviewSyntax syntax) {
  if (!text.isUtf8()) return previewExcerpt(text.toString(), syntax);
  // One character more than the limit, so the excerpt knows the text goes
  // on and cuts it as it would cut the whole.
  const qsizetype limit = syntax == PreviewSyntax::markdown ? kMarkdownPreviewLimit : kPreviewLimit;
  PreviewExcerpt out = previewExcerpt(text.head(limit + 1), syntax);
  out.total = text.size();
  return out;
}

QString previewTruncationNote(const PreviewExcerpt& excerpt) {
  if (!excerpt.truncated()) return {};
  return QStringLiteral("Showing the first %1 of %2 characters; Copy and Save use the whole text.")
      .arg(formatTokenCount(excerpt.kept), formatTokenCount(excerpt.total));
}

}  // namespace pellorin
