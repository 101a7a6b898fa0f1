// AdaptiveModal: a modal over the window: a centred dialog card in a wide
// window, a bottom sheet in a narrow one. It is an overlay inside the
// window (a dimmed scrim with the card on it), so it needs no compositor
// and runs no nested event loop; the answer arrives through answered().
//
// Usage:
//   auto* modal = showAdaptiveModal(this, [](AdaptiveModal* m) { return new MySheet(m); });
//   connect(modal, &AdaptiveModal::answered, this, [](const QVariant& v) { ... });
//   ... inside the content: modal->answer(value);   // closes it
//
// Dialog (window at least 720 wide): a card on the surface colour, corner
// radius 28, as large as its content asks (its size hint), at least 440
// wide and at most 680 wide and 0.72 x the window height clamped to
// 320..620, inside 24 of padding at the sides and 32 above and below.
// Sheet: the window's width, anchored at the bottom, as tall as its
// content up to 0.9 x the window, with a drag handle when asked. Content
// taller than that scrolls inside itself.
//
// Keyboard, as in a desktop dialog: Escape or a click on the scrim
// dismisses it; Enter presses the focused push button, else the default
// button (setDefaultButton); Tab cycles inside the card and never reaches
// the page under the scrim. On opening the focus goes to the content's
// focus proxy (the field the user came to type in), else the default
// button, else the first control of the card; on closing it returns to the
// widget that had it before. The modal deletes itself once closed.
#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QSizeF>
#include <QVariant>
#include <QWidget>

#include <functional>

namespace pellorin {

struct AdaptiveModalLayout {
  bool dialog = false;
  QSizeF size;  // the card's size for a dialog; the sheet's for a sheet
};

class AdaptiveModal : public QWidget {
  Q_OBJECT
 public:
  AdaptiveModal(QWidget* window, bool showDragHandle);

  // How a modal shows in a window of this size.
  [[nodiscard]] static AdaptiveModalLayout layoutFor(QSizeF window);
  [[nodiscard]] QWidget* card() const { return card_; }
  [[nodiscard]] QRect cardGeometry() const;
  void setContent(QWidget* content);
  // Content that wants the whole card (false) rather than its own size
  // hint (true, the default).
  void setFitContent(bool fit) { fitContent_ = fit; }
  // The button Enter presses while the focus is not on another push button;
  // it also takes the focus on opening unless the content has a focus proxy.
  void setDefaultButton(QAbstractButton* button);
  [[nodiscard]] QAbstractButton* defaultButton() const { return defaultButton_; }

  // Shows the modal (non-blocking).
  void open();
  // Closes the modal with an answer; the first answer or dismissal wins.
  void answer(const QVariant& value);
  // Closes it without an answer.
  void dismiss();

 Q_SIGNALS:
  // Once, when the modal closes: the answer, or an invalid value when it
  // was dismissed.
  void answered(const QVariant& value);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void relayout();
  void finish(const QVariant& value);
  [[nodiscard]] QList<QWidget*> tabStops() const;
  [[nodiscard]] QAbstractButton* effectiveDefault() const;
  [[nodiscard]] QSize cardSizeWithin(QSize limit) const;

  AdaptiveModalLayout layout_;
  bool showDragHandle_;
  QWidget* card_;
  QPointer<QWidget> content_;
  bool finished_ = false;
  bool fitContent_ = true;
  QPointer<QAbstractButton> defaultButton_;
  QPointer<QWidget> focusBefore_;
};

// Opens a modal over the widget's window; `builder` makes its content.
AdaptiveModal* showAdaptiveModal(QWidget* context, const std::function<QWidget*(AdaptiveModal*)>& builder,
                                 bool showDragHandle = false);

}  // namespace pellorin
