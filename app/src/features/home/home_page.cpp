/*
 * Builds the home page and the onboarding placeholder from one centred column: the app icon, a
 * centred title and a wrapped, muted subtitle. Neither screen holds state; each only sets its
 * object name and builds the column.
 */
#include "features/home/home_page.h"

#include <QLabel>
#include <QVBoxLayout>

#include "shell/l10n/app_localizations.h"
#include "shell/views/app_icon_view.h"

namespace pellorin {
namespace {

QWidget* centredColumn(QWidget* page, const QString& title, const QString& subtitle) {
  auto* layout = new QVBoxLayout(page);
  // Stretch 1 above and 2 below puts a third of the free height over the content and two thirds
  // under it, so the column sits above the centre.
  layout->addStretch(1);
  auto* icon = new AppIconView(96, 64, page);
  layout->addWidget(icon, 0, Qt::AlignHCenter);
  layout->addSpacing(16);
  auto* heading = new QLabel(title, page);
  heading->setObjectName(QStringLiteral("homeTitle"));
  heading->setProperty("textStyle", QStringLiteral("headlineSmall"));
  heading->setAlignment(Qt::AlignCenter);
  layout->addWidget(heading);
  auto* sub = new QLabel(subtitle, page);
  sub->setObjectName(QStringLiteral("homeSubtitle"));
  sub->setProperty("textStyle", QStringLiteral("muted"));
  sub->setAlignment(Qt::AlignCenter);
  sub->setWordWrap(true);
  layout->addWidget(sub);
  layout->addStretch(2);
  return page;
}

}  // namespace

HomePage::HomePage(ProviderScope&, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("homePage"));
  centredColumn(this, l10n().appTitle(), QStringLiteral("Private document sanitizer. Runs entirely on this device."));
}

OnboardingPlaceholder::OnboardingPlaceholder(ProviderScope&, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("onboardingPlaceholder"));
  // An empty subtitle still adds a label, so both screens keep the same layout.
  centredColumn(this, QStringLiteral("Welcome to Pellorin"), QString());
}

}  // namespace pellorin
