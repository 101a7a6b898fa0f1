/*
 * Builds the feedback form inside an adaptive modal and turns its fields into a mail link or
 * clipboard text. show wraps a fresh FeedbackDialog in a scroll area; the constructor builds the
 * category segments, the two field groups and the buttons, then selectCategory picks which group
 * shows. draft collects the fields, and sendEmail or copyToClipboard hand it with device_ to the
 * message builders; each path ends by dismissing the modal, through finish when a message is
 * shown.
 */
#include "features/settings/feedback_dialog.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>


#include "core/services/clipboard_service.h"
#include "core/services/deep_link_service.h"
#include "features/settings/link_services.h"
#include "kit/views/app_icons.h"
#include "features/settings/settings_widgets.h"
#include "pellorin/app/platform_services.h"
#include "kit/theme/app_colors.h"
#include "kit/ui_log.h"
#include "kit/views/adaptive_modal.h"
#include "kit/views/snack_bar.h"
#include "kit/l10n/app_localizations.h"

namespace pellorin::settings {
namespace {

// Stacks a caption over the field and reparents the field into the returned box, so parentless
// fields from lineField end up owned by it.
QWidget* labelledField(const QString& label, QWidget* field, QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  auto* caption = new QLabel(label, box);
  caption->setProperty("textStyle", QStringLiteral("label"));
  column->addWidget(caption);
  field->setParent(box);
  column->addWidget(field);
  return box;
}

QLineEdit* lineField(const QString& hint, const QString& name) {
  auto* field = new QLineEdit;
  field->setPlaceholderText(hint);
  field->setObjectName(name);
  field->setMinimumHeight(38);
  return field;
}

}  // namespace

// The factory runs inside showAdaptiveModal; the dialog sits in a holder widget within a scroll
// area, so a short window scrolls the form instead of cutting it.
AdaptiveModal* FeedbackDialog::show(QWidget* context, FeedbackCategory initialCategory) {
  return showAdaptiveModal(context, [initialCategory](AdaptiveModal* m) {
    auto* scroll = new QScrollArea(m);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* dialog = new FeedbackDialog(m, initialCategory);
    // Caps the form's width at 480 px however wide the modal gets.
    dialog->setMaximumWidth(480);
    auto* holder = new QWidget(scroll);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(dialog);
    scroll->setWidget(holder);
    // The user came to write: the keys typed at once go to the first field
    // (the modal focuses its content's focus proxy on opening).
    scroll->setFocusProxy(initialCategory == FeedbackCategory::patternRequest ? dialog->patternNameField()
                                                                              : dialog->subjectField());
    return scroll;
  });
}

FeedbackDialog::FeedbackDialog(AdaptiveModal* modal, FeedbackCategory initialCategory)
    : QWidget(nullptr), modal_(modal), category_(initialCategory) {
  setObjectName(QStringLiteral("feedbackDialog"));
  device_.platform = currentPlatformText();
  // Without version information the warning is logged and appVersion keeps DeviceInfo's default.
  if (VersionInfoService* info = PlatformServices::instance().versionInfo()) {
    device_.appVersion = info->version();
  } else {
    qCWarning(lcUi) << "Feedback dialog failed to read app version: no version information";
  }
  // Colours come from the modal, so the icons match the window it sits over.
  const AppColors& c = appColors(modal);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 20, 24, 20);
  column->setSpacing(14);

  auto* titleRow = new QHBoxLayout;
  titleRow->setSpacing(10);
  auto* icon = new QLabel(this);
  icon->setPixmap(appIcon(IconKind::feedback, c.accent, 24).pixmap(24, 24));
  titleRow->addWidget(icon);
  auto* title = new QLabel(l10n().feedbackTitle(), this);
  title->setProperty("textStyle", QStringLiteral("headlineSmall"));
  titleRow->addWidget(title, 1);
  column->addLayout(titleRow);

  auto* selector = new QHBoxLayout;
  selector->setSpacing(6);
  auto* group = new QButtonGroup(this);
  // segments_ keeps the table's order, which selectCategory relies on to pair segments_[i] with
  // table[i].
  for (const auto& info : feedbackCategories()) {
    auto* segment = new QPushButton(info.label, this);
    segment->setProperty("variant", QStringLiteral("chip"));
    segment->setCheckable(true);
    segment->setChecked(info.category == category_);
    group->addButton(segment);
    segments_.append(segment);
    const FeedbackCategory category = info.category;
    // Each segment captures its own category by value.
    connect(segment, &QPushButton::clicked, this, [this, category] { selectCategory(category); });
    selector->addWidget(segment);
  }
  selector->addStretch(1);
  column->addLayout(selector);

  subject_ = lineField(l10n().feedbackSubjectHint(), QStringLiteral("feedbackSubject"));
  subjectBox_ = labelledField(l10n().feedbackSubject(), subject_, this);
  patternName_ = lineField(l10n().feedbackPatternNameHint(), QStringLiteral("feedbackPatternName"));
  sample_ = lineField(l10n().feedbackSampleHint(), QStringLiteral("feedbackSample"));
  // Only one of patternBox_ and subjectBox_ is visible at a time; selectCategory switches them.
  patternBox_ = new QWidget(this);
  auto* patternColumn = new QVBoxLayout(patternBox_);
  patternColumn->setContentsMargins(0, 0, 0, 0);
  patternColumn->setSpacing(14);
  patternColumn->addWidget(labelledField(l10n().feedbackPatternName(), patternName_, patternBox_));
  patternColumn->addWidget(labelledField(l10n().feedbackSample(), sample_, patternBox_));
  column->addWidget(patternBox_);
  column->addWidget(subjectBox_);

  details_ = new QPlainTextEdit;
  details_->setObjectName(QStringLiteral("feedbackDetails"));
  details_->setPlaceholderText(l10n().feedbackDetailsHint());
  // Four text lines plus 20 px; with a 17 px line spacing that is 88 px.
  details_->setFixedHeight(details_->fontMetrics().lineSpacing() * 4 + 20);
  // Tab moves on to the buttons; a typed tab would only end in the mail.
  details_->setTabChangesFocus(true);
  column->addWidget(labelledField(l10n().feedbackDetails(), details_, this));

  includeDevice_ = new QCheckBox(l10n().feedbackIncludeDevice(), this);
  includeDevice_->setChecked(true);
  column->addWidget(includeDevice_);

  auto* note = new QLabel(l10n().feedbackZeroCloudNote(), this);
  note->setProperty("textStyle", QStringLiteral("caption"));
  note->setWordWrap(true);
  QFont italic = note->font();
  italic.setItalic(true);
  note->setFont(italic);
  column->addWidget(note);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  auto* cancel = new QPushButton(l10n().feedbackCancel(), this);
  cancel->setProperty("variant", QStringLiteral("text"));
  auto* copy = new QPushButton(appIcon(IconKind::copy, c.accent, 18), l10n().feedbackCopy(), this);
  copy->setProperty("variant", QStringLiteral("outlined"));
  auto* send = new QPushButton(appIcon(IconKind::mail, c.background, 18), l10n().feedbackSend(), this);
  send->setProperty("variant", QStringLiteral("filled"));
  // As tall as its neighbours, not the page-wide primary button.
  send->setStyleSheet(QStringLiteral("min-height: 40px; max-height: 40px; padding: 0 18px;"));
  connect(cancel, &QPushButton::clicked, this, [this] { modal_->dismiss(); });
  // Copy passes false, so finish shows the copied message naming the address.
  connect(copy, &QPushButton::clicked, this, [this] { copyToClipboard(false); });
  connect(send, &QPushButton::clicked, this, &FeedbackDialog::sendEmail);
  buttons->addStretch(1);
  buttons->addWidget(cancel);
  buttons->addWidget(copy);
  buttons->addWidget(send);
  column->addLayout(buttons);
  column->addStretch(1);

  // Runs last: it touches segments_ and both boxes, which exist only from here.
  selectCategory(category_);
}

void FeedbackDialog::selectCategory(FeedbackCategory category) {
  category_ = category;
  const auto& table = feedbackCategories();
  // Rechecks every segment, so calls from code keep the selector in step with category_.
  for (int i = 0; i < table.size(); ++i) segments_[i]->setChecked(table[i].category == category);
  const bool pattern = category == FeedbackCategory::patternRequest;
  patternBox_->setVisible(pattern);
  subjectBox_->setVisible(!pattern);
}

// Reads every field, hidden ones included, whichever category is selected.
FeedbackDraft FeedbackDialog::draft() const {
  return {.category = category_,
          .subject = subject_->text(),
          .details = details_->toPlainText(),
          .patternName = patternName_->text(),
          .sampleFormat = sample_->text(),
          .includeDeviceInfo = includeDevice_->isChecked()};
}

void FeedbackDialog::sendEmail() {
  const QUrl link = feedbackMailLink(linkDestinations().supportAddress, draft(), device_);
  // The mail program's answer comes from the opener's exit status; without
  // a mail program the message must not be lost with the dialog, so it
  // goes to the clipboard instead.
  QPointer<FeedbackDialog> self(this);
  // The continuation runs with this as context and still checks self, since the answer arrives
  // later and the dialog may be gone by then.
  openLink(link).then(this, [self](bool opened) {
    if (!self) return;
    if (opened) {
      self->modal_->dismiss();
      return;
    }
    qCWarning(lcUi).noquote() << "Failed to launch email: no mail program took the link";
    // True makes finish show the no-mail-program notice instead of the copied one.
    self->copyToClipboard(true);
  });
}

void FeedbackDialog::copyToClipboard(bool showFallbackNotice) {
  const QString address = linkDestinations().supportAddress;
  // The clipboard text is built from the same draft and device data as the mail link.
  ClipboardService{}.copy(feedbackClipboardText(address, draft(), device_));
  finish(showFallbackNotice ? l10n().feedbackNoMailProgram()
                            : l10n().feedbackCopied(address));
}

void FeedbackDialog::finish(const QString& message) {
  // The snack bar belongs to the window, so it outlives the modal.
  QWidget* window = modal_->window();
  // Shown before dismiss, since the window is reached through modal_.
  SnackBar::show(window, message);
  modal_->dismiss();
}

}  // namespace pellorin::settings
