#include "shell/desktop_window_service.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <algorithm>

#include "pellorin/app/platform_services.h"
#include "kit/l10n/app_localizations.h"
#include "kit/views/app_icon_view.h"

namespace pellorin::DesktopWindowService {
namespace {

const QString kWidthKey = QStringLiteral("window_width");
const QString kHeightKey = QStringLiteral("window_height");

bool gPersistenceSet = false;

// A stored number; none for an absent or non-numeric value (a text that
// happens to parse is not what we wrote, so it is not trusted either).
std::optional<double> readDouble(const PreferencesService& preferences, const QString& key) {
  const QVariant v = preferences.value(key);
  if (!v.isValid()) return std::nullopt;
  switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
      return v.toDouble();
    default:
      return std::nullopt;
  }
}

PreferencesService* registeredPreferences() { return PlatformServices::instance().preferences(); }

// The usable area of the screen the window opens on: the platform's answer
// when one is registered, else Qt's own.
QRect availableArea(const QWidget& window) {
  if (ScreenService* screens = PlatformServices::instance().screen()) {
    return screens->availableGeometry(window.windowHandle());
  }
  const QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry() : QRect();
}

// Fits the window again once the window manager has framed it, with the
// frame it really has: the first placement only guessed the title bar, and
// a thicker one would push the bottom of the window off the screen. Acts
// once and then leaves the window to the user.
class FitOnceFramed final : public QObject {
 public:
  FitOnceFramed(QWidget& window, const QRect& area) : QObject(&window), window_(window), area_(area) {
    window.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &window_) return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::Move && type != QEvent::Resize && type != QEvent::Show) return false;
    if (!window_.isVisible()) return false;
    const QRect frame = window_.frameGeometry();
    const QRect client = window_.geometry();
    if (frame == client) return false;  // not framed yet (or never: then the allowance fitted it)
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                           frame.bottom() - client.bottom());
    const QSize fitted = fitToArea(window_.size(), area_, margins);
    window_.removeEventFilter(this);
    deleteLater();
    if (fitted != window_.size()) window_.resize(fitted);
    QRect placed(frame.topLeft(), fitted.grownBy(margins));
    if (!area_.contains(placed)) {
      placed.moveRight(std::min(placed.right(), area_.right()));
      placed.moveBottom(std::min(placed.bottom(), area_.bottom()));
      placed.moveLeft(std::max(placed.left(), area_.left()));
      placed.moveTop(std::max(placed.top(), area_.top()));
      window_.move(placed.topLeft());
    }
    return false;
  }

 private:
  QWidget& window_;
  QRect area_;
};

}  // namespace

QSize fitToArea(QSize wanted, const QRect& area, const QMargins& frame) {
  const QSize room = area.size().shrunkBy(frame).expandedTo(QSize(1, 1));
  return wanted.boundedTo(room).expandedTo(QSize(1, 1));
}

std::optional<QSize> readSavedSize(const PreferencesService* preferences) {
  if (preferences == nullptr) return std::nullopt;
  const std::optional<double> w = readDouble(*preferences, kWidthKey);
  const std::optional<double> h = readDouble(*preferences, kHeightKey);
  if (!w || !h) return std::nullopt;
  // NaN fails every comparison, so it falls out here too.
  if (!(*w >= kMinimumSize.width() && *w <= kMaximumSize.width())) return std::nullopt;
  if (!(*h >= kMinimumSize.height() && *h <= kMaximumSize.height())) return std::nullopt;
  return QSize(qRound(*w), qRound(*h));
}

void configure(QMainWindow& window, const PreferencesService* preferences, const QRect& available) {
  QSize size = readSavedSize(preferences).value_or(kDefaultSize);
  QSize minimum = kMinimumSize;
  if (!available.isEmpty()) {
    // On a screen smaller than the usual minimum the window may shrink to
    // what the screen holds; a title bar out of reach is worse than a
    // cramped layout.
    size = fitToArea(size, available, kFrameAllowance);
    minimum = minimum.boundedTo(fitToArea(kMinimumSize, available, kFrameAllowance));
  }
  window.setMinimumSize(minimum);
  window.setMaximumSize(kMaximumSize);
  window.resize(size);
  if (!available.isEmpty()) {
    // move() places the frame's corner: centre the framed size.
    QRect frame(QPoint(0, 0), size.grownBy(kFrameAllowance));
    frame.moveCenter(available.center());
    frame.moveTopLeft(QPoint(std::max(frame.left(), available.left()), std::max(frame.top(), available.top())));
    window.move(frame.topLeft());
    new FitOnceFramed(window, available);
  }
  window.setWindowTitle(l10n().appTitle());
  // The program's own icon in the title bar and task bar, also for the
  // dialogs the window opens.
  const QIcon icon = AppIconView::windowIcon();
  if (!icon.isNull()) {
    QApplication::setWindowIcon(icon);
    window.setWindowIcon(icon);
  }
}

void configure(QMainWindow& window) { configure(window, registeredPreferences(), availableArea(window)); }

void persistSize(const QWidget& window, PreferencesService* preferences) {
  if (preferences == nullptr) return;
  const QSize size = window.size();
  if (size.width() < kMinimumSize.width() || size.height() < kMinimumSize.height()) return;
  preferences->setValue(kWidthKey, static_cast<double>(size.width()));
  preferences->setValue(kHeightKey, static_cast<double>(size.height()));
}

void ensurePersistence(QWidget& window) {
  if (gPersistenceSet) return;
  gPersistenceSet = true;
  QPointer<QWidget> target(&window);
  auto save = [target] {
    if (target) persistSize(*target, registeredPreferences());
  };
  // Quitting: the window still exists when aboutToQuit is emitted.
  QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &window, save);
  QTimer::singleShot(kFirstSaveDelayMs, &window, save);
}

void resetPersistenceForTesting() { gPersistenceSet = false; }

}  // namespace pellorin::DesktopWindowService
