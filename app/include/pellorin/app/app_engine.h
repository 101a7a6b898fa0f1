// AppEngine: one running instance of the application code, bound to one
// window (the main window, or a secondary window such as the pop-up).
//
// Usage (host):
//   pellorin::AppEngine engine(arguments);          // before any window code
//   engine.attachChannel(QStringLiteral("com.pellorin/ocr"), ocrChannel);  // main window only
//   pellorin::runApp(engine, window);               // run_app.h
//
// The engine owns its window's provider scope (each window has its own
// instances of every provider) and the host channels attached to it. A
// channel name that was never attached is "not implemented" for this
// engine's code, which is how the pop-up sees the host's main-window
// channels.
//
// Thread safety: none; make and use an engine on the GUI thread. It must
// outlive every widget that the application built in its window.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

namespace pellorin {

class ProviderScope;

class AppEngine : public QObject {
  Q_OBJECT
 public:
  // The launch argument that makes an engine the instant-sanitize pop-up.
  static constexpr const char* kPopupArgument = "multi_window";

  explicit AppEngine(QStringList arguments, QObject* parent = nullptr);
  ~AppEngine() override;
  AppEngine(const AppEngine&) = delete;  // the scope and the channels are this window's alone
  AppEngine& operator=(const AppEngine&) = delete;

  [[nodiscard]] const QStringList& arguments() const { return arguments_; }
  // True when the arguments are not empty and the first is "multi_window".
  // Fixed for the engine's life.
  [[nodiscard]] bool isPopup() const { return popup_; }
  [[nodiscard]] static bool isPopupArguments(const QStringList& arguments);

  // The id the secondary-window service gave this engine's window (its
  // window channel's address); 0 for the main window. Set before runApp.
  [[nodiscard]] int windowId() const { return windowId_; }
  void setWindowId(int id) { windowId_ = id; }

  // This window's provider scope (private to the application libraries).
  [[nodiscard]] ProviderScope& scope() { return *scope_; }
  // The engine a scope belongs to; none for a scope made on its own (tests).
  [[nodiscard]] static AppEngine* of(const ProviderScope& scope);

  // Attaches a host channel under its name; the engine keeps it alive.
  void attachChannel(const QString& name, std::shared_ptr<QObject> channel);
  // The channel attached under the name, or none ("not implemented").
  [[nodiscard]] QObject* channel(const QString& name) const;

 private:
  QStringList arguments_;
  bool popup_ = false;
  int windowId_ = 0;
  ProviderScope* scope_ = nullptr;  // child of this object
  QHash<QString, std::shared_ptr<QObject>> channels_;
};

}  // namespace pellorin
