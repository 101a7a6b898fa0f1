// onFirstPaint: calls `then` once, on the next turn of the event loop after
// the first paint of `widget` or of one of its children (those it has at the
// time of the call), that is once that frame has been drawn and flushed.
// The watcher is a child of `widget`: it goes with it, and `then` is never
// called for a widget that is gone.
//
// For the start-up and large-document benchmarks, which time a frame the
// user sees.
#pragma once

#include <functional>

class QWidget;

namespace pellorin {

void onFirstPaint(QWidget* widget, std::function<void()> then);

}  // namespace pellorin
