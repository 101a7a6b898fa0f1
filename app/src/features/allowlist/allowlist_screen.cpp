#include "features/allowlist/allowlist_screen.h"

#include <QFrame>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/providers/app_providers.h"
#include "core/settings/allowlist_entries.h"
#include "kit/views/settings_page_frame.h"
#include "kit/theme/app_colors.h"
#include "kit/views/adaptive_modal.h"
#include "kit/views/app_icons.h"

namespace pellorin {
namespace {

const QString kHelp = QStringLiteral(
    "Exact values are kept verbatim. An entry starting with @ protects every address on that domain.");

QLabel* iconLabel(QWidget* parent, const QString& glyph, const QColor& color) {
  auto* l = new QLabel(glyph, parent);
  l->setFixedSize(36, 36);
  l->setAlignment(Qt::AlignCenter);
  l->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 18px; font-size: 17px;"
                                  " font-weight: 700; }")
                       .arg(color.name(), AppColors::withOpacity(color, 0.12).name(QColor::HexArgb)));
  return l;
}

// The dialog's content: a field, the help text and the two buttons. The
// field belongs to the content, which the modal deletes when it closes.
QWidget* entryDialog(AdaptiveModal* modal) {
  modal->setFitContent(true);
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("allowlistEntryDialog"));
  auto* column = new QVBoxLayout(content);
  column->setSpacing(14);
  auto* title = new QLabel(QStringLiteral("Add a value that is never redacted"), content);
  title->setProperty("textStyle", QStringLiteral("titleMedium"));
  title->setWordWrap(true);
  column->addWidget(title);
  auto* field = new QLineEdit(content);
  field->setObjectName(QStringLiteral("allowlistEntryField"));
  field->setPlaceholderText(QStringLiteral("jane.doe@example.com or @example.com"));
  column->addWidget(field);
  auto* error = new QLabel(content);
  error->setObjectName(QStringLiteral("allowlistEntryError"));
  error->setTextFormat(Qt::PlainText);
  error->setStyleSheet(QStringLiteral("color: #D93025; font-size: 12px;"));
  error->setWordWrap(true);
  error->hide();
  column->addWidget(error);
  auto* help = new QLabel(kHelp, content);
  help->setProperty("textStyle", QStringLiteral("muted"));
  help->setWordWrap(true);
  column->addWidget(help);
  column->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), content);
  cancel->setObjectName(QStringLiteral("allowlistCancel"));
  cancel->setProperty("variant", QStringLiteral("text"));
  auto* add = new QPushButton(QStringLiteral("Add Entry"), content);
  add->setObjectName(QStringLiteral("allowlistAdd"));
  add->setProperty("variant", QStringLiteral("text"));
  add->setDefault(true);
  buttons->addWidget(cancel);
  buttons->addWidget(add);
  column->addLayout(buttons);
  QObject::connect(cancel, &QPushButton::clicked, modal, &AdaptiveModal::dismiss);
  QObject::connect(add, &QPushButton::clicked, modal, [modal, field, error] {
    const QString entry = field->text().trimmed();
    // Refused here, where the user can still mend it: the engine would
    // never see such an entry.
    if (hasLineBreak(entry)) {
      error->setText(allowlistLineBreakMessage());
      error->show();
      return;
    }
    modal->answer(entry);
  });
  QObject::connect(field, &QLineEdit::textEdited, error, &QWidget::hide);
  QObject::connect(field, &QLineEdit::returnPressed, add, &QPushButton::click);
  content->setFocusProxy(field);
  return content;
}

}  // namespace

AllowlistScreen::AllowlistScreen(ProviderScope& scope, QWidget* parent) : QWidget(parent), scope_(scope) {
  setObjectName(QStringLiteral("allowlistScreen"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  frame_ = new SettingsPageFrame(QStringLiteral("Never Redact"), this);
  layout->addWidget(frame_);

  auto* add = new QPushButton(QStringLiteral("+  Add Entry"), this);
  add->setObjectName(QStringLiteral("addEntryButton"));
  add->setProperty("variant", QStringLiteral("filled"));
  add->setCursor(Qt::PointingHandCursor);
  add->setMinimumWidth(160);
  connect(add, &QPushButton::clicked, this, [this] { addEntry(); });
  addButton_ = add;

  connect(&scope_.read(sanitizeConfigProvider), &Listenable::changed, this, &AllowlistScreen::rebuild);
  rebuild();
}

void AllowlistScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  addButton_->adjustSize();
  addButton_->move(width() - addButton_->width() - 24, height() - addButton_->height() - 24);
  addButton_->raise();
}

void AllowlistScreen::rebuild() {
  const QStringList entries = scope_.read(sanitizeConfigProvider).value().allowlist;
  const AppColors& c = appColors(this);
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(16, 8, 16, 96);
  if (entries.isEmpty()) {
    column->addStretch(1);
    auto* icon = new QLabel(body);
    icon->setPixmap(appIcon(IconKind::shieldCheck, c.muted, 56).pixmap(56, 56));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    auto* title = new QLabel(QStringLiteral("Nothing is allowlisted yet"), body);
    title->setObjectName(QStringLiteral("allowlistEmptyTitle"));
    title->setProperty("textStyle", QStringLiteral("titleMedium"));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* help = new QLabel(kHelp, body);
    help->setProperty("textStyle", QStringLiteral("muted"));
    help->setAlignment(Qt::AlignCenter);
    help->setWordWrap(true);
    column->addWidget(help);
    column->addStretch(2);
  } else {
    column->setSpacing(0);
    for (int i = 0; i < entries.size(); ++i) {
      const QString& entry = entries[i];
      if (i > 0) {
        auto* line = new QFrame(body);
        line->setFixedHeight(1);
        line->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::withOpacity(c.muted, 0.25).name(QColor::HexArgb)));
        column->addWidget(line);
      }
      auto* row = new QWidget(body);
      row->setObjectName(QStringLiteral("allowlistRow"));
      row->setProperty("entry", entry);
      auto* h = new QHBoxLayout(row);
      h->setContentsMargins(8, 10, 0, 10);
      h->setSpacing(14);
      const bool domain = isDomainEntry(entry);
      h->addWidget(iconLabel(row, domain ? QStringLiteral("@") : QStringLiteral("⊘"), domain ? c.accent : c.muted));
      auto* texts = new QVBoxLayout;
      texts->setSpacing(2);
      auto* value = new QLabel(entry, row);
      value->setObjectName(QStringLiteral("allowlistValue"));
      value->setTextFormat(Qt::PlainText);
      value->setTextInteractionFlags(Qt::TextSelectableByMouse);
      texts->addWidget(value);
      auto* kind = new QLabel(domain ? QStringLiteral("Whole domain") : QStringLiteral("Exact value"), row);
      kind->setObjectName(QStringLiteral("allowlistKind"));
      kind->setProperty("textStyle", QStringLiteral("bodySmall"));
      texts->addWidget(kind);
      h->addLayout(texts, 1);
      auto* remove = new QToolButton(row);
      remove->setObjectName(QStringLiteral("allowlistRemove"));
      remove->setToolTip(QStringLiteral("Remove"));
      remove->setIcon(appIcon(IconKind::close, c.muted, 20));
      remove->setIconSize(QSize(20, 20));
      connect(remove, &QToolButton::clicked, this, [this, entry] { deleteEntry(entry); });
      h->addWidget(remove);
      column->addWidget(row);
    }
    column->addStretch(1);
  }
  frame_->setBody(body);
}

AdaptiveModal* AllowlistScreen::addEntry() {
  AdaptiveModal* modal = showAdaptiveModal(this, [](AdaptiveModal* m) { return entryDialog(m); });
  connect(modal, &AdaptiveModal::answered, this, [this](const QVariant& answer) {
    if (!answer.isValid()) return;
    auto& config = scope_.read(sanitizeConfigProvider);
    const QStringList current = config.value().allowlist;
    const QStringList next = allowlistWithEntry(current, answer.toString());
    if (next == current) return;
    config.update([&](const SanitizeConfig& c) { return c.copyWith({.allowlist = next}); });
  });
  return modal;
}

void AllowlistScreen::deleteEntry(const QString& value) {
  auto& config = scope_.read(sanitizeConfigProvider);
  const QStringList next = allowlistWithout(config.value().allowlist, value);
  config.update([&](const SanitizeConfig& c) { return c.copyWith({.allowlist = next}); });
}

// Colours come from the window's theme, known only once the page is in it.
void AllowlistScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!shownThemed_) {
    shownThemed_ = true;
    rebuild();
  }
}

void AllowlistScreen::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange && shownThemed_) rebuild();
}

}  // namespace pellorin
