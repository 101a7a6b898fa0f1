// HomeGate: the main window's home page. It follows the onboarding status
// for as long as the application runs: `loading` shows the boot
// placeholder, `needed` the onboarding screen, `completed` the main screen
// (built once, on first need). After its first frame it arms the global hot
// key (a failure leaves the application without it and says nothing) and
// drains files shared into the application (never any on this desktop).
//
// The pages come from builders so tests can count and replace them; the
// defaults are the real screens. GUI thread only.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QStackedLayout;

namespace pellorin {

class ProviderScope;
enum class OnboardingStatus;

class HomeGate : public QWidget {
  Q_OBJECT
 public:
  struct Builders {
    std::function<QWidget*(ProviderScope&, QWidget* parent)> mainScreen;
    std::function<QWidget*(ProviderScope&, QWidget* parent)> onboarding;
    // Installs the desktop channel's handler and starts the hot-key
    // service; may throw.
    std::function<void(ProviderScope&)> armInstantSanitize;
  };
  [[nodiscard]] static Builders defaultBuilders();

  explicit HomeGate(ProviderScope& scope, QWidget* parent = nullptr);
  HomeGate(ProviderScope& scope, Builders builders, QWidget* parent = nullptr);

  // The page shown now.
  [[nodiscard]] QWidget* currentPage() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void follow();
  void afterFirstFrame();
  void drainPending();

  ProviderScope& scope_;
  Builders builders_;
  QStackedLayout* pages_;
  QPointer<QWidget> boot_;
  QPointer<QWidget> onboarding_;
  QPointer<QWidget> main_;
  OnboardingStatus shown_;
  bool firstFrameSeen_ = false;
};

}  // namespace pellorin
