/*
 * Checks a Navigator that shows pages in a QStackedWidget, starting from a home widget at path
 * "/". Routes pair a path with a factory that builds the page from the ProviderScope.
 */
#include "kit/navigator.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/providers/provider_scope.h"
#include "core/services/crash_log_service.h"
#include "core/services/crash_zone.h"

namespace pellorin {
namespace {

TEST(Navigator, PushesNamedRoutesAndPopsBackToHome) {
  // Declared first so it is destroyed last, after the stack.
  ProviderScope scope;
  QStackedWidget stack;
  auto* home = new QLabel(QStringLiteral("home"));
  QList<UIRoute> routes{
      {QStringLiteral("/settings"), [](ProviderScope&) -> QWidget* { return new QLabel(QStringLiteral("s")); }},
      {QStringLiteral("/broken"), [](ProviderScope&) -> QWidget* { throw std::logic_error("no screen"); }},
  };
  auto* nav = new Navigator(&stack, home, routes, scope);
  // Navigator::of finds the navigator from one of its pages.
  EXPECT_EQ(Navigator::of(home), nav);
  EXPECT_EQ(nav->currentPath(), "/");
  EXPECT_TRUE(nav->pushNamed(QStringLiteral("/settings")));
  EXPECT_EQ(nav->currentPath(), "/settings");
  // An unregistered path is refused with false.
  EXPECT_FALSE(nav->pushNamed(QStringLiteral("/nowhere")));
  EXPECT_TRUE(nav->pop());
  EXPECT_EQ(nav->currentPage(), home);
  // Home is the bottom of the stack, so popping there returns false.
  EXPECT_FALSE(nav->pop());
}

}  // namespace
}  // namespace pellorin
