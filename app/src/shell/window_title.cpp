/*
 * Keeps the window title in step with the app. Inspector changes and navigator changes both call
 * update, which names the pushed page when above the home page and the open document when at home.
 */
#include "shell/window_title.h"

#include <QWidget>

#include "core/screens/inspector/inspector_notifier.h"
#include "kit/l10n/app_localizations.h"
#include "kit/navigator.h"
#include "kit/routes.h"

namespace pellorin {

WindowTitle::WindowTitle(QWidget& window, InspectorNotifier& inspector, Navigator* navigator)
    : QObject(&window), window_(window), inspector_(inspector), navigator_(navigator) {
  connect(&inspector_, &Listenable::changed, this, &WindowTitle::update);
  if (navigator != nullptr) connect(navigator, &Navigator::changed, this, &WindowTitle::update);
  update();
}

std::optional<QString> WindowTitle::pageName(const QString& path) {
  const AppLocalizations& t = l10n();
  if (path == routes::kBatch) return t.batchTitle();
  if (path == routes::kSettings) return t.settingsTitle();
  if (path == routes::kPatternLibrary) return t.patternLibraryTitle();
  if (path == routes::kCustomPiiRules) return t.customRulesTitle();
  if (path == routes::kAllowlist) return t.allowlistTitle();
  if (path == routes::kLicenses) return t.settingsLicenses();
  return std::nullopt;
}

QString WindowTitle::titleFor(const std::optional<QString>& documentName) {
  const QString app = l10n().appTitle();
  // A whitespace-only name counts as none. "report.pdf" gives "report.pdf - " followed by the app
  // title.
  if (!documentName || documentName->trimmed().isEmpty()) return app;
  return *documentName + QStringLiteral(" - ") + app;
}

void WindowTitle::update() {
  // Above the home page the document is out of sight: the page is named,
  // or only the product (the introduction replayed).
  if (navigator_ && navigator_->depth() > 0) {
    // A route that pageName does not know yields the bare app title.
    window_.setWindowTitle(titleFor(pageName(navigator_->currentPath())));
    return;
  }
  const auto& document = inspector_.currentDocument();
  window_.setWindowTitle(titleFor(document ? std::optional<QString>(document->name) : std::nullopt));
}

}  // namespace pellorin
