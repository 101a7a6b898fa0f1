#include "kit/button_enter_key.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPointer>
#include <QRadioButton>

namespace pellorin {
namespace {

bool isEnter(const QKeyEvent& key) {
  return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
         (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// The button Enter presses when `watched` receives it: the focused,
// enabled button itself.
QAbstractButton* pressable(QObject* watched) {
  auto* button = qobject_cast<QAbstractButton*>(watched);
  if (button == nullptr || !button->isEnabled() || !button->hasFocus()) return nullptr;
  if (qobject_cast<QCheckBox*>(button) != nullptr || qobject_cast<QRadioButton*>(button) != nullptr) return nullptr;
  return button;
}

class ButtonEnterKey final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!isEnter(*key)) return false;
    QAbstractButton* button = pressable(watched);
    if (button == nullptr) return false;
    if (type == QEvent::ShortcutOverride) {
      // Accepted, the key comes to the button as a key press instead of
      // triggering a shortcut bound to Enter.
      event->accept();
      return true;
    }
    if (!key->isAutoRepeat()) button->click();
    return true;
  }
};

}  // namespace

void installButtonEnterKey() {
  static QPointer<ButtonEnterKey> installed;
  if (installed != nullptr || qApp == nullptr) return;
  installed = new ButtonEnterKey(qApp);
  qApp->installEventFilter(installed);
}

}  // namespace pellorin
