// PellorinApp: the main window's root view: the window theme, the desktop
// menu bar, and the navigator with the home gate at its bottom and the named
// routes of AppRouter. It also sets up the saving of the window's size.
//
// Made by runApp in a main-window engine; it registers its navigator as the
// application's main navigator (appNavigator()). GUI thread only.
#pragma once

#include <QWidget>

namespace pellorin {

class DesktopMenuShell;
class HomeGate;
class InstantSanitizePopupPage;
class Navigator;
class ProviderScope;
class WindowTheme;

class PellorinApp : public QWidget {
  Q_OBJECT
 public:
  // `theme` styles the top-level window this root is put in.
  PellorinApp(ProviderScope& scope, QWidget* window, QWidget* parent = nullptr);

  [[nodiscard]] Navigator* navigator() const { return navigator_; }
  [[nodiscard]] HomeGate* homeGate() const { return gate_; }
  [[nodiscard]] WindowTheme* theme() const { return theme_; }
  [[nodiscard]] DesktopMenuShell* menus() const { return menus_; }

 private:
  WindowTheme* theme_;
  HomeGate* gate_;
  Navigator* navigator_;
  DesktopMenuShell* menus_;
};

// The pop-up window's root: the window theme and the instant-sanitize page.
class InstantSanitizePopupApp : public QWidget {
  Q_OBJECT
 public:
  InstantSanitizePopupApp(ProviderScope& scope, QWidget* window, QWidget* parent = nullptr);
  [[nodiscard]] InstantSanitizePopupPage* page() const { return page_; }

 private:
  InstantSanitizePopupPage* page_;
};

}  // namespace pellorin
