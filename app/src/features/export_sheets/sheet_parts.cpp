/*
 * Builds the widgets and helpers the export sheets share: a segmented single-choice row, a tinted
 * message bar, the overwrite question, the version lookup and the error recorder. askOverwrite and
 * askOverwriteIn both end in ask, which builds the question as an adaptive modal and turns its
 * answered signal into a plain bool. segmentedChoice and messageBar style themselves with rules
 * scoped to their own object names, so the styles do not leak into other widgets.
 */
#include "features/export_sheets/sheet_parts.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "kit/views/themed_widgets.h"
#include "pellorin/app/platform_services.h"
#include "core/services/crash_zone.h"
#include "core/services/document_export_service.h"
#include "kit/views/adaptive_modal.h"
#include "kit/l10n/app_localizations.h"

namespace pellorin {

// Button i gets id i, so idClicked hands back the option's index. A missing object name leaves the
// button unnamed, and a `checked` outside the labels leaves no button checked.
SegmentedChoice segmentedChoice(const QStringList& labels, const QStringList& objectNames, int checked,
                                QWidget* parent) {
  const AppColors& c = appColors(parent);
  SegmentedChoice s;
  s.frame = new QFrame(parent);
  s.frame->setObjectName(QStringLiteral("segmentedChoice"));
  // The rules are scoped to QFrame#segmentedChoice, so only buttons inside this frame lose their
  // normal look. The focus rule's 2px border and 4px/10px padding keep a focused button the same
  // size as the 6px/12px unfocused one.
  s.frame->setStyleSheet(
      QStringLiteral("QFrame#segmentedChoice { border: 1px solid %1; border-radius: 10px; }"
                     "QFrame#segmentedChoice QPushButton { border: none; border-radius: 8px; padding: 6px 12px;"
                     " background: transparent; font-weight: 600; min-height: 0; }"
                     "QFrame#segmentedChoice QPushButton:checked { background: %2; color: %3; }"
                     // Focus is a ring, not the tint that marks the chosen segment;
                     // the padding gives back the ring's width.
                     "QFrame#segmentedChoice QPushButton:focus { border: 2px solid %4; padding: 4px 10px; }")
          .arg(cssColor(c.cardBorder()), cssColor(AppColors::withOpacity(c.accent, 0.18)), cssColor(c.accent),
               cssColor(c.focusRing())));
  auto* row = new QHBoxLayout(s.frame);
  // The 3px inset keeps the buttons' 8px corners inside the frame's 10px ones.
  row->setContentsMargins(3, 3, 3, 3);
  row->setSpacing(2);
  s.group = new QButtonGroup(s.frame);
  s.group->setExclusive(true);
  for (int i = 0; i < labels.size(); ++i) {
    auto* b = new QPushButton(labels.at(i), s.frame);
    b->setObjectName(objectNames.value(i));
    b->setCheckable(true);
    b->setChecked(i == checked);
    b->setCursor(Qt::PointingHandCursor);
    s.group->addButton(b, i);
    row->addWidget(b, 1);
  }
  return s;
}

QFrame* messageBar(IconKind glyph, const QString& text, const QColor& tint, const QString& objectName, QWidget* parent) {
  const AppColors& c = appColors(parent);
  auto* bar = new QFrame(parent);
  bar->setObjectName(objectName);
  // The selector names this bar's own object name, so the 14% tint colours only this frame and not
  // frames inside it.
  bar->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border-radius: 10px; }")
                         .arg(objectName, cssColor(AppColors::withOpacity(tint, 0.14))));
  auto* h = new QHBoxLayout(bar);
  h->setContentsMargins(12, 10, 12, 10);
  h->setSpacing(10);
  h->addWidget(glyphLabel(glyph, tint, 18, bar), 0, Qt::AlignTop);
  QLabel* label = styledLabel(text, "bodySmall", bar);
  label->setWordWrap(true);
  // The text keeps the theme's text colour; only the icon and the background carry the tint.
  label->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(c.text)));
  h->addWidget(label, 1);
  return bar;
}

namespace {

void ask(QWidget* context, const QStringList& names, const QString& folder, std::function<void(bool)> answer) {
  AdaptiveModal* modal = showAdaptiveModal(context, [&](AdaptiveModal* m) {
    auto* box = new QWidget(m);
    box->setObjectName(QStringLiteral("overwriteDialog"));
    auto* col = new QVBoxLayout(box);
    col->setContentsMargins(8, 4, 8, 0);
    col->setSpacing(12);
    QLabel* title = styledLabel(l10n().exportOverwriteTitle(names), "titleMedium", box);
    title->setObjectName(QStringLiteral("overwriteTitle"));
    title->setWordWrap(true);
    col->addWidget(title);
    QLabel* text = styledLabel(l10n().exportOverwriteText(names, QDir::toNativeSeparators(folder)), "", box);
    text->setObjectName(QStringLiteral("overwriteText"));
    text->setWordWrap(true);
    col->addWidget(text);
    col->addSpacing(8);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton* cancel = variantButton(l10n().exportOverwriteCancel(), "text", QStringLiteral("overwriteCancel"), box);
    QPushButton* overwrite = variantButton(l10n().exportOverwrite(), "filled", QStringLiteral("overwriteConfirm"), box);
    // Both buttons answer through the modal, so a click and a dismissal reach the same answered
    // signal.
    QObject::connect(cancel, &QPushButton::clicked, m, [m] { m->answer(false); });
    QObject::connect(overwrite, &QPushButton::clicked, m, [m] { m->answer(true); });
    buttons->addWidget(cancel);
    buttons->addWidget(overwrite);
    col->addLayout(buttons);
    m->setDefaultButton(overwrite);
    return box;
  });
  // A dismissal delivers an invalid QVariant, so answer gets true only for a valid true from
  // "Overwrite". The connection lives on the modal and ends with it.
  QObject::connect(modal, &AdaptiveModal::answered, modal,
                   [answer = std::move(answer)](const QVariant& v) { answer(v.isValid() && v.toBool()); });
}

}  // namespace

void askOverwrite(QWidget* context, const QString& path, std::function<void(bool)> answer) {
  const QFileInfo file(path);
  // A single path is split into its file name and its folder for the question.
  ask(context, {file.fileName()}, file.absolutePath(), std::move(answer));
}

void askOverwriteIn(QWidget* context, const QString& folder, const QStringList& names,
                    std::function<void(bool)> answer) {
  QStringList existing;
  for (const QString& name : names) {
    // Only files that exist and are not empty are named. Example: names a, b, c with only b
    // present and non-empty asks about b alone; with none present all three are named.
    if (DocumentExportService::existsNonEmpty(DocumentExportService::joinPath(folder, name))) existing << name;
  }
  ask(context, existing.isEmpty() ? names : existing, folder, std::move(answer));
}

QString applicationVersion() {
  try {
    // No version service, or one that throws, leaves the version empty.
    if (VersionInfoService* info = PlatformServices::instance().versionInfo()) return info->version();
  } catch (...) {
    // An unreadable version is left out of the report.
  }
  return {};
}

// std::current_exception is only non-null inside a catch handler, so this must be called from one.
void reportSheetError(const QString& context) { CrashZone::recordException(std::current_exception(), context, false); }

}  // namespace pellorin
