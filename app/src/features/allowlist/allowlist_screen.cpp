#include "features/allowlist/allowlist_screen.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

#include "core/providers/app_providers.h"
#include "core/settings/allowlist_entries.h"
#include "features/allowlist/allowlist_row.h"
#include "kit/views/settings_page_frame.h"
#include "kit/l10n/app_localizations.h"
#include "kit/theme/app_colors.h"
#include "kit/views/adaptive_modal.h"
#include "kit/views/app_icons.h"

namespace pellorin {
namespace {

// The dialog's content: a field, the help text and the two buttons. The
// field belongs to the content, which the modal deletes when it closes.
QWidget* entryDialog(AdaptiveModal* modal) {
  modal->setFitContent(true);
  auto* content = new QWidget;
  content->setObjectName(QStringLiteral("allowlistEntryDialog"));
  auto* column = new QVBoxLayout(content);
  column->setSpacing(14);
  auto* title = new QLabel(l10n().allowlistDialogTitle(), content);
  title->setProperty("textStyle", QStringLiteral("titleMedium"));
  title->setWordWrap(true);
  column->addWidget(title);
  auto* field = new QLineEdit(content);
  field->setObjectName(QStringLiteral("allowlistEntryField"));
  field->setPlaceholderText(l10n().allowlistDialogHint());
  column->addWidget(field);
  auto* error = new QLabel(content);
  error->setObjectName(QStringLiteral("allowlistEntryError"));
  error->setTextFormat(Qt::PlainText);
  error->setStyleSheet(QStringLiteral("color: #D93025; font-size: 12px;"));
  error->setWordWrap(true);
  error->hide();
  column->addWidget(error);
  auto* help = new QLabel(l10n().allowlistHelp(), content);
  help->setProperty("textStyle", QStringLiteral("muted"));
  help->setWordWrap(true);
  column->addWidget(help);
  column->addStretch(1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* cancel = new QPushButton(l10n().allowlistDialogCancel(), content);
  cancel->setObjectName(QStringLiteral("allowlistCancel"));
  cancel->setProperty("variant", QStringLiteral("text"));
  auto* add = new QPushButton(l10n().allowlistDialogAdd(), content);
  add->setObjectName(QStringLiteral("allowlistAdd"));
  // The dialog's main action, drawn as one, and the one Enter presses.
  add->setProperty("variant", QStringLiteral("filled"));
  add->setStyleSheet(QStringLiteral("min-height: 36px; padding: 0 18px; font-size: 14px;"));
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
  frame_ = new SettingsPageFrame(l10n().allowlistTitle(), this);
  layout->addWidget(frame_);

  // In the page's bar, where a desktop page keeps its actions (a floating
  // round button is a phone's idiom, and it covered the last row).
  auto* add = new QPushButton(l10n().allowlistDialogAdd(), this);
  add->setObjectName(QStringLiteral("addEntryButton"));
  add->setProperty("variant", QStringLiteral("text"));
  add->setCursor(Qt::PointingHandCursor);
  connect(add, &QPushButton::clicked, this, [this] { addEntry(); });
  frame_->addAction(add);
  addButton_ = add;

  // The two views share the body; sync shows the one the entries call for.
  auto* body = new QWidget;
  auto* views = new QVBoxLayout(body);
  views->setContentsMargins(0, 0, 0, 0);
  views->setSpacing(0);

  emptyView_ = new QWidget(body);
  auto* empty = new QVBoxLayout(emptyView_);
  empty->setContentsMargins(16, 8, 16, 24);
  empty->addStretch(1);
  emptyIcon_ = new QLabel(emptyView_);
  emptyIcon_->setAlignment(Qt::AlignCenter);
  empty->addWidget(emptyIcon_);
  auto* title = new QLabel(l10n().allowlistEmptyTitle(), emptyView_);
  title->setObjectName(QStringLiteral("allowlistEmptyTitle"));
  title->setProperty("textStyle", QStringLiteral("titleMedium"));
  title->setAlignment(Qt::AlignCenter);
  empty->addWidget(title);
  auto* help = new QLabel(l10n().allowlistHelp(), emptyView_);
  help->setProperty("textStyle", QStringLiteral("muted"));
  help->setAlignment(Qt::AlignCenter);
  help->setWordWrap(true);
  empty->addWidget(help);
  empty->addStretch(2);
  views->addWidget(emptyView_, 1);

  listView_ = new QWidget(body);
  auto* list = new QVBoxLayout(listView_);
  list->setContentsMargins(16, 8, 16, 24);
  list->setSpacing(0);
  rowColumn_ = new QVBoxLayout;
  rowColumn_->setContentsMargins(0, 0, 0, 0);
  rowColumn_->setSpacing(0);
  list->addLayout(rowColumn_);
  // Under the entries too: what the entries do and that they last only
  // until the program quits.
  auto* listHelp = new QLabel(l10n().allowlistHelp(), listView_);
  listHelp->setObjectName(QStringLiteral("allowlistListHelp"));
  listHelp->setProperty("textStyle", QStringLiteral("muted"));
  listHelp->setWordWrap(true);
  list->addSpacing(12);
  list->addWidget(listHelp);
  list->addStretch(1);
  views->addWidget(listView_, 1);
  frame_->setBody(body);

  connect(&scope_.read(sanitizeConfigProvider), &Listenable::changed, this, &AllowlistScreen::sync);
  sync();
}

void AllowlistScreen::sync() {
  const QStringList entries = scope_.read(sanitizeConfigProvider).value().allowlist;
  emptyView_->setVisible(entries.isEmpty());
  listView_->setVisible(!entries.isEmpty());
  const AppColors& colors = appColors(this);
  emptyIcon_->setPixmap(appIcon(IconKind::shieldCheck, colors.muted, 56).pixmap(56, 56));
  addButton_->setIcon(appIcon(IconKind::plus, colors.accent, 18));
  syncRows(entries);
}

void AllowlistScreen::syncRows(const QStringList& entries) {
  QList<AllowlistRow*> spare = rows_;
  QList<AllowlistRow*> shown;
  for (const QString& entry : entries) {
    const auto it = std::ranges::find_if(spare, [&](AllowlistRow* row) { return row->entry() == entry; });
    AllowlistRow* row = nullptr;
    if (it != spare.end()) {
      row = *it;
      spare.erase(it);
    } else {
      row = new AllowlistRow(entry, listView_);
      connect(row, &AllowlistRow::removeRequested, this, &AllowlistScreen::deleteEntry);
    }
    row->sync(shown.isEmpty());
    // Inserting a row where it already stands leaves it there.
    rowColumn_->insertWidget(static_cast<int>(shown.size()), row);
    shown.append(row);
  }
  // A row can go in the middle of its own remove button's click.
  for (AllowlistRow* row : spare) {
    rowColumn_->removeWidget(row);
    row->hide();
    row->deleteLater();
  }
  rows_ = shown;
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
  sync();
}

void AllowlistScreen::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) sync();
}

}  // namespace pellorin
