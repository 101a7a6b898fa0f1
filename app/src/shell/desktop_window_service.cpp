#include "shell/desktop_window_service.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QTimer>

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

}  // namespace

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

void configure(QMainWindow& window, const PreferencesService* preferences) {
  const QSize size = readSavedSize(preferences).value_or(kDefaultSize);
  window.setMinimumSize(kMinimumSize);
  window.setMaximumSize(kMaximumSize);
  window.resize(size);
  const QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
  if (screen != nullptr) {
    QRect frame(QPoint(0, 0), size);
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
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

void configure(QMainWindow& window) { configure(window, registeredPreferences()); }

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
