/*
 * Implements the small Qt services: the version from the application object, screen geometry,
 * window operations that do nothing for a null window, and a preferences store. The preferences
 * keep a map from key to typed text, guarded by a mutex. value() decodes from that map. setValue()
 * and remove() change the map at once and queue a job on a single-thread pool; the job reopens the
 * settings, applies the change and syncs. Construction and destruction wait for queued jobs, so a
 * new instance loads every earlier write.
 */
#include "platform/simple_services.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QThreadPool>
#include <QWindow>

namespace pellorin::host {

QString QtVersionInfo::version() const { return QCoreApplication::applicationVersion(); }

QRect QtScreen::availableGeometry(const QWindow* window) const {
  // With no window, or a window not on a screen, the primary screen is used; an empty QRect comes
  // back when there is no screen at all.
  const QScreen* screen = window != nullptr && window->screen() != nullptr ? window->screen()
                                                                           : QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry() : QRect();
}

void QtWindowManager::setSize(QWindow* window, QSize size) {
  if (window != nullptr) window->resize(size);
}

void QtWindowManager::center(QWindow* window) {
  if (window == nullptr) return;
  const QScreen* screen = window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  // frameGeometry includes the decorations, so the visible window, not only its contents, is
  // centred in the screen's available area.
  QRect frame = window->frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  window->setFramePosition(frame.topLeft());
}

void QtWindowManager::setAlwaysOnTop(QWindow* window, bool onTop) {
  if (window == nullptr) return;
  window->setFlag(Qt::WindowStaysOnTopHint, onTop);
}

void QtWindowManager::show(QWindow* window) {
  if (window == nullptr) return;
  window->show();
  window->raise();
  window->requestActivate();
}

void QtWindowManager::hide(QWindow* window) {
  if (window != nullptr) window->hide();
}

namespace {

// Stored form: "<type>:<text>" so a read gives back the written type.
QString encode(const QVariant& v) {
  switch (v.metaType().id()) {
    case QMetaType::Bool:
      return QStringLiteral("bool:") + (v.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
    case QMetaType::Double:
    case QMetaType::Float:
      // Seventeen significant digits let a double read back as the same value; a Float is widened
      // and reads back as a double.
      return QStringLiteral("double:") + QString::number(v.toDouble(), 'g', 17);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
      // Every integer kind is written through toLongLong and reads back as a qlonglong.
      return QStringLiteral("int:") + QString::number(v.toLongLong());
    case QMetaType::QStringList: {
      QStringList escaped;
      // Backslashes are doubled before newlines become backslash-n, so an item holding a backslash
      // followed by n reads back unchanged and not as a line break; items are then joined with
      // real newlines.
      for (QString s : v.toStringList()) escaped << s.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
      return QStringLiteral("list:") + escaped.join(QLatin1Char('\n'));
    }
    default:
      // Any other type is stored as its toString() text and reads back as a QString.
      return QStringLiteral("string:") + v.toString();
  }
}

QVariant decode(const QString& stored) {
  // Only the first colon splits the marker, so "string:a:b" gives "a:b". Text without a colon, or
  // with an unknown marker, comes back whole as a string.
  const qsizetype colon = stored.indexOf(QLatin1Char(':'));
  if (colon < 0) return stored;
  const QStringView type = QStringView(stored).left(colon);
  const QString text = stored.mid(colon + 1);
  // Any text but "true" reads as false.
  if (type == u"bool") return text == QLatin1String("true");
  if (type == u"double") return text.toDouble();
  if (type == u"int") return text.toLongLong();
  if (type == u"list") {
    // Without this, splitting an empty text would yield one empty item.
    if (text.isEmpty()) return QStringList();
    QStringList out;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
      QString s;
      for (qsizetype i = 0; i < line.size(); ++i) {
        // A backslash at the very end of a line has nothing to escape and is kept as it stands.
        if (line[i] == QLatin1Char('\\') && i + 1 < line.size()) {
          ++i;
          s += line[i] == QLatin1Char('n') ? QLatin1Char('\n') : line[i];
        } else {
          s += line[i];
        }
      }
      out << s;
    }
    return out;
  }
  if (type == u"string") return text;
  return stored;
}

// One thread for every preferences file of the process, so writes land in
// the order they were made. Never destroyed: preferences held by statics wait
// on it while the process ends.
QThreadPool& preferencesWriter() {
  static QThreadPool* const pool = [] {
    auto* p = new QThreadPool;
    p->setMaxThreadCount(1);
    return p;
  }();
  return *pool;
}

}  // namespace

QSettingsPreferences::QSettingsPreferences()
    : QSettingsPreferences(Opener([org = QCoreApplication::organizationName(), app = QCoreApplication::applicationName()] {
        return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, org, app);
      })) {}

QSettingsPreferences::QSettingsPreferences(const QString& iniPath)
    : QSettingsPreferences(Opener([iniPath] { return std::make_unique<QSettings>(iniPath, QSettings::IniFormat); })) {}

QSettingsPreferences::QSettingsPreferences(Opener open) : open_(std::move(open)) {
  // What an earlier instance set must be in the file before it is read.
  preferencesWriter().waitForDone();
  const std::unique_ptr<QSettings> settings = open_();
  // Values are kept in their stored form and decoded on each read.
  for (const QString& key : settings->allKeys()) stored_.insert(key, settings->value(key).toString());
}

QSettingsPreferences::~QSettingsPreferences() { waitForWrites(); }

void QSettingsPreferences::waitForWrites() const { preferencesWriter().waitForDone(); }

QVariant QSettingsPreferences::value(const QString& key) const {
  const std::lock_guard lock(mutex_);
  const auto it = stored_.constFind(key);
  // A key that was never set gives an invalid QVariant.
  return it != stored_.cend() ? decode(*it) : QVariant();
}

void QSettingsPreferences::setValue(const QString& key, const QVariant& value) {
  // The value is encoded outside the lock. The map changes before the write is queued, so a
  // value() call right after returns the new value.
  const QString stored = encode(value);
  {
    const std::lock_guard lock(mutex_);
    stored_.insert(key, stored);
  }
  write([key, stored](QSettings& settings) { settings.setValue(key, stored); });
}

void QSettingsPreferences::remove(const QString& key) {
  {
    const std::lock_guard lock(mutex_);
    stored_.remove(key);
  }
  write([key](QSettings& settings) { settings.remove(key); });
}

void QSettingsPreferences::write(std::function<void(QSettings&)> change) {
  // Each job captures its own copy of the opener and opens its own QSettings, so it does not
  // depend on this instance still existing when it runs.
  preferencesWriter().start([open = open_, change = std::move(change)] {
    const std::unique_ptr<QSettings> settings = open();
    change(*settings);
    settings->sync();
  });
}

}  // namespace pellorin::host
