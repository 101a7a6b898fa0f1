/*
 * Lists licence notices: embeddedLicenseNotices parses a bundled resource, allLicenseEntries puts
 * the engine's notices in front, and LicensesPage shows the entries' package names in a list
 * beside a read-only text pane holding the selected entry's text. restyle reapplies the list's
 * colours when the page's brightness changes.
 */
#include "features/settings/licenses_page.h"

#include <QBoxLayout>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QToolButton>

#include "kit/views/back_button.h"
#include "kit/theme/app_colors.h"
#include "kit/theme/app_theme.h"
#include "kit/l10n/app_localizations.h"

namespace pellorin::settings {

QList<LicenseEntry> embeddedLicenseNotices() {
  QFile file(QStringLiteral(":/pellorin/licenses/third_party_notices.txt"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QString all = QString::fromUtf8(file.readAll());
  QList<LicenseEntry> out;
  // Each notice follows a separator line; its first line is the name and its second the source,
  // which is skipped. For example "libfoo\nsrc\nLicence text\n" gives packages {"libfoo"} and text
  // "Licence text".
  for (const QString& block : all.split(QStringLiteral("@@notice@@\n"), Qt::SkipEmptyParts)) {
    const qsizetype nameEnd = block.indexOf(QLatin1Char('\n'));
    // No newline, or an empty first line, drops the block.
    if (nameEnd <= 0) continue;
    const qsizetype sourceEnd = block.indexOf(QLatin1Char('\n'), nameEnd + 1);
    // A block with a name but no second line break holds no text and is dropped.
    if (sourceEnd < 0) continue;
    out.append({{block.left(nameEnd)}, block.mid(sourceEnd + 1).trimmed()});
  }
  return out;
}

QList<LicenseEntry> allLicenseEntries(bool nameModelBuiltIn) {
  return engineLicenseNotices(nameModelBuiltIn) + embeddedLicenseNotices();
}

LicensesPage::LicensesPage(bool nameModelBuiltIn, QWidget* parent)
    : QWidget(parent), entries_(allLicenseEntries(nameModelBuiltIn)) {
  setObjectName(QStringLiteral("licensesPage"));
  setProperty("pane", QStringLiteral("background"));
  setAttribute(Qt::WA_StyledBackground);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 12, 20, 20);
  column->setSpacing(12);

  auto* bar = new QHBoxLayout;
  back_ = makeBackButton(this, this);
  bar->addWidget(back_);
  auto* title = new QLabel(l10n().settingsLicenses(), this);
  title->setProperty("textStyle", QStringLiteral("appBarTitle"));
  bar->addWidget(title, 1);
  column->addLayout(bar);

  auto* intro = new QLabel(l10n().licensesIntro(), this);
  intro->setProperty("textStyle", QStringLiteral("muted"));
  intro->setWordWrap(true);
  column->addWidget(intro);

  auto* panes = new QHBoxLayout;
  panes->setSpacing(16);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("licenseList"));
  list_->setFixedWidth(260);
  list_->setWordWrap(true);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // List row i shows entries_[i], with several package names joined by commas; the row handler
  // below depends on this order.
  for (const LicenseEntry& entry : entries_) list_->addItem(entry.packages.join(QStringLiteral(", ")));
  text_ = new QPlainTextEdit(this);
  text_->setObjectName(QStringLiteral("licenseText"));
  text_->setReadOnly(true);
  text_->setFont(AppTheme::font(TextStyle::code, this));
  text_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
    // Out-of-range rows, such as -1 with no current item, leave the text as it was.
    if (row >= 0 && row < entries_.size()) text_->setPlainText(entries_[row].text);
  });
  panes->addWidget(list_);
  panes->addWidget(text_, 1);
  column->addLayout(panes, 1);
  if (!entries_.isEmpty()) list_->setCurrentRow(0);
  // Styles with the colours known now; showEvent restyles once the page is in its window.
  restyle();
}

void LicensesPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  restyle();
}

void LicensesPage::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) restyle();
}

void LicensesPage::restyle() {
  // The colours are those of the window the page is shown in.
  const AppColors& c = appColors(this);
  const bool dark = brightnessOf(this) == Brightness::dark;
  // styledDark_ starts empty, so the first call always styles; later calls restyle only when the
  // brightness flips, so a palette change that keeps it leaves the old colours.
  if (styledDark_ == dark) return;
  styledDark_ = dark;
  back_->setIcon(backIcon(this));
  // %4, the text colour, fills both the list text and the selected-item text.
  list_->setStyleSheet(QStringLiteral("QListWidget { border: 1px solid %1; border-radius: 12px; padding: 6px; background: %2;"
                                      " color: %4; }"
                                      "QListWidget::item { padding: 8px 10px; border-radius: 8px; }"
                                      "QListWidget::item:selected { background: %3; color: %4; }")
                           .arg(c.cardBorder().name(QColor::HexArgb), c.surface.name(),
                                AppColors::withOpacity(c.accent, 0.18).name(QColor::HexArgb), c.text.name()));
}

}  // namespace pellorin::settings
