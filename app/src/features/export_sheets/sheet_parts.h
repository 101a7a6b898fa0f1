// Pieces the export sheets share: a single-choice segmented control, a
// coloured message bar, the overwrite question and the busy guard that
// every sheet action runs under.
//
// GUI thread only.
#pragma once

#include <QFrame>
#include <QPointer>
#include <QString>

#include <functional>

#include "kit/views/app_icons.h"

class QButtonGroup;

namespace pellorin {

// A row of exclusive, checkable buttons in a rounded frame; the group's ids
// are the option indexes. `objectNames` names the buttons for tests.
struct SegmentedChoice {
  QFrame* frame = nullptr;
  QButtonGroup* group = nullptr;
};
[[nodiscard]] SegmentedChoice segmentedChoice(const QStringList& labels, const QStringList& objectNames, int checked,
                                              QWidget* parent);

// A bar with an icon and a wrapped text on a tinted background.
[[nodiscard]] QFrame* messageBar(IconKind glyph, const QString& text, const QColor& tint, const QString& objectName,
                                 QWidget* parent);

// Asks "Overwrite <name>?" in a modal over `context`'s window, naming the
// file and its folder; `answer` gets true only for "Overwrite" (false for
// "Cancel" or a dismissal). "Overwrite" is the default button (Enter) and
// has the focus. Non-blocking.
void askOverwrite(QWidget* context, const QString& path, std::function<void(bool overwrite)> answer);
// The same question for files written together into `folder`: it names
// those of `names` that exist there (all of them when none does).
void askOverwriteIn(QWidget* context, const QString& folder, const QStringList& names,
                    std::function<void(bool overwrite)> answer);

// The application's version from the platform, "" when it cannot be read.
[[nodiscard]] QString applicationVersion();

// Records an exception out of a sheet action with the application's error
// handler (the crash log); the sheet stays open.
void reportSheetError(const QString& context);

}  // namespace pellorin
