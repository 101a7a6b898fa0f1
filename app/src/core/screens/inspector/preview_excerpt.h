// What a preview pane shows of a text that may be very long.
//
// A text pane lays out each paragraph as one piece on the GUI thread, and
// the whole document as it fills, so a result of many megabytes (or one
// line of a few hundred thousand characters) would freeze the window. The
// panes therefore show an excerpt: at most `limit` characters from the
// start, cut at a line end when one is near, and with no paragraph longer
// than `runLimit` characters (a longer one is broken where it reaches the
// limit; in Markdown with a blank line, since a single line break would
// keep it one paragraph). Copy, Save and the parts always use the whole
// text; only what is drawn is cut.
//
// Pure functions; safe on any thread.
#pragma once

#include <QString>

#include "shared/models/document_text.h"

namespace pellorin {

// Plain text is laid out a paragraph at a time as it scrolls into view;
// rendered Markdown is laid out in steps that soon take the whole document,
// so its excerpt is smaller.
inline constexpr qsizetype kPreviewLimit = 64 * 1024;
inline constexpr qsizetype kMarkdownPreviewLimit = 16 * 1024;
inline constexpr qsizetype kPreviewRunLimit = 2000;

enum class PreviewSyntax { plain, markdown };

struct PreviewExcerpt {
  QString shown;
  qsizetype kept = 0;   // characters of the source that `shown` holds
  qsizetype total = 0;  // characters of the source
  [[nodiscard]] bool truncated() const { return kept < total; }
};

// The excerpt of text.mid(from, length) (all of it from `from` when
// `length` is negative). `limit` 0 is the syntax's own limit.
[[nodiscard]] PreviewExcerpt previewExcerpt(const QString& text, PreviewSyntax syntax, qsizetype from = 0,
                                            qsizetype length = -1, qsizetype limit = 0,
                                            qsizetype runLimit = kPreviewRunLimit);

// The excerpt of a whole DocumentText; a UTF-8 one decodes only the start
// that the excerpt can hold.
[[nodiscard]] PreviewExcerpt previewExcerpt(const DocumentText& text, PreviewSyntax syntax);

// "Showing the first 65,536 of 20,971,520 characters; Copy and Save use the
// whole text." Empty when nothing was cut.
[[nodiscard]] QString previewTruncationNote(const PreviewExcerpt& excerpt);

}  // namespace pellorin
