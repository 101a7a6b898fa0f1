// AppEngine: one running instance of the application code, bound to one
// window (the main window, or a secondary window such as the pop-up).
//
// Usage (host):
//   pellorin::AppEngine engine(arguments);          // before any window code
//   OcrVisionChannel::attach(engine.channels(), ...);   // main window only
//   pellorin::runApp(engine, window);               // run_app.h
//
// The engine owns its window's provider scope (each window has its own
// instances of every provider) and its method-channel registry, which the
// scope's channel clients use. A channel the host attached no handler to
// answers "not implemented" to this engine's code, which is how the pop-up
// sees the host's main-window channels.
//
// Thread safety: none; make and use an engine on the GUI thread. It must
// outlive every widget that the application built in its window.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace pellorin {

class MethodChannelRegistry;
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

  // This window's provider scope (private to the application libraries).
  [[nodiscard]] ProviderScope& scope() { return *scope_; }
  // The engine a scope belongs to; none for a scope made on its own (tests).
  [[nodiscard]] static AppEngine* of(const ProviderScope& scope);

  // This window's method channels: the host installs its handlers here
  // (core/channels/method_channel_registry.h) before runApp.
  [[nodiscard]] MethodChannelRegistry& channels() { return *channels_; }

 private:
  QStringList arguments_;
  bool popup_ = false;
  MethodChannelRegistry* channels_ = nullptr;  // child of this object; outlives the scope
  ProviderScope* scope_ = nullptr;             // child of this object
};

}  // namespace pellorin
