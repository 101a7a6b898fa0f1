#include "shell/window_title.h"

#include <QWidget>

#include "core/screens/inspector/inspector_notifier.h"
#include "kit/l10n/app_localizations.h"

namespace pellorin {

WindowTitle::WindowTitle(QWidget& window, InspectorNotifier& inspector)
    : QObject(&window), window_(window), inspector_(inspector) {
  connect(&inspector_, &Listenable::changed, this, &WindowTitle::update);
  update();
}

QString WindowTitle::titleFor(const std::optional<QString>& documentName) {
  const QString app = l10n().appTitle();
  if (!documentName || documentName->trimmed().isEmpty()) return app;
  return *documentName + QStringLiteral(" - ") + app;
}

void WindowTitle::update() {
  const auto& document = inspector_.currentDocument();
  window_.setWindowTitle(titleFor(document ? std::optional<QString>(document->name) : std::nullopt));
}

}  // namespace pellorin
