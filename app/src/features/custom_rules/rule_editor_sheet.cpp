/*
 * Builds the rule editor: name and pattern fields, template chips, a sample box, a preview card,
 * and Cancel and Save buttons that answer the surrounding modal. A pattern edit runs validate(),
 * which checks the pattern against the other rules and then calls refresh(). A name or sample edit
 * runs refresh() directly. refresh() shows the check's message and starts a background preview.
 * Save stays disabled until the newest preview returns and canSave() holds, and submit() answers
 * the modal only with a rule from ruleToSave().
 */
#include "features/custom_rules/rule_editor_sheet.h"

#include <QDateTime>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include "kit/l10n/app_localizations.h"
#include "kit/theme/app_colors.h"
#include "kit/theme/app_theme.h"
#include "kit/views/adaptive_modal.h"
#include "kit/views/app_icons.h"

namespace pellorin {

// The list is built on the first call and kept for the rest of the program. Its names and
// descriptions are therefore in whatever language l10n() gives at that first call. Each entry is a
// name, a pattern and a description.
const QList<PresetTemplate>& presetTemplates() {
  static const QList<PresetTemplate> templates{
      {l10n().customRulesTemplateInternalId(), QStringLiteral("ID-\\d+"), l10n().customRulesTemplateInternalIdText()},
      {l10n().customRulesTemplateProjectCode(), QStringLiteral("PROJ-[A-Z0-9]+"),
       l10n().customRulesTemplateProjectCodeText()},
      {l10n().customRulesTemplateEmployeeTag(), QStringLiteral("EMP-\\d{4,6}"),
       l10n().customRulesTemplateEmployeeTagText()},
      {l10n().customRulesTemplateConfidentialKey(), QStringLiteral("CONFIDENTIAL:?\\s*\\w+"),
       l10n().customRulesTemplateConfidentialKeyText()},
  };
  return templates;
}

// ruleToEdit_ selects edit or create mode. It decides the title, the Save label and the starting
// field values, and later the saved id and enabled flag. initialName and initialPattern are used
// only when no rule is being edited.
RuleEditorSheet::RuleEditorSheet(AdaptiveModal* modal, const QString& initialName, const QString& initialPattern,
                                 std::optional<CustomPiiRule> ruleToEdit, QList<CustomPiiRule> otherRules)
    : modal_(modal), ruleToEdit_(std::move(ruleToEdit)), otherRules_(std::move(otherRules)) {
  setObjectName(QStringLiteral("ruleEditorSheet"));
  const AppColors& c = appColors(modal);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  // Not a Tab stop: it draws no focus, and it scrolls to the field that
  // takes the focus anyway.
  scroll->setFocusPolicy(Qt::NoFocus);
  outer->addWidget(scroll);
  auto* content = new QWidget;
  scroll->setWidget(content);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(4, 0, 4, 0);
  column->setSpacing(10);

  auto* head = new QHBoxLayout;
  auto* title =
      new QLabel(ruleToEdit_ ? l10n().customRulesEditorEditTitle() : l10n().customRulesEditorCreateTitle(), content);
  title->setObjectName(QStringLiteral("ruleEditorTitle"));
  title->setProperty("textStyle", QStringLiteral("headlineSmall"));
  head->addWidget(title, 1);
  auto* close = new QToolButton(content);
  close->setObjectName(QStringLiteral("ruleEditorClose"));
  close->setToolTip(l10n().customRulesEditorClose());
  close->setIcon(appIcon(IconKind::close, c.text, 20));
  // Close, like Cancel, dismisses the modal, so the caller gets no rule.
  connect(close, &QToolButton::clicked, modal_, &AdaptiveModal::dismiss);
  head->addWidget(close);
  column->addLayout(head);

  // Captures column and content by reference, which holds because it is only called within this
  // constructor.
  auto fieldLabel = [&](const QString& text) {
    auto* l = new QLabel(text, content);
    l->setProperty("textStyle", QStringLiteral("label"));
    column->addWidget(l);
  };
  fieldLabel(l10n().customRulesEditorNameLabel());
  name_ = new QLineEdit(ruleToEdit_ ? ruleToEdit_->name : initialName, content);
  name_->setObjectName(QStringLiteral("ruleNameField"));
  name_->setPlaceholderText(l10n().customRulesEditorNameHint());
  connect(name_, &QLineEdit::textChanged, this, &RuleEditorSheet::refresh);
  column->addWidget(name_);
  // The sheet opens to be typed in: keys typed at once land in the name.
  setFocusProxy(name_);

  fieldLabel(l10n().customRulesEditorPatternLabel());
  pattern_ = new QLineEdit(ruleToEdit_ ? ruleToEdit_->pattern : initialPattern, content);
  pattern_->setObjectName(QStringLiteral("rulePatternField"));
  pattern_->setPlaceholderText(l10n().customRulesEditorPatternHint());
  pattern_->setFont(AppTheme::font(TextStyle::code, modal));
  connect(pattern_, &QLineEdit::textChanged, this, &RuleEditorSheet::validate);
  column->addWidget(pattern_);
  error_ = new QLabel(content);
  error_->setObjectName(QStringLiteral("rulePatternError"));
  error_->setTextFormat(Qt::PlainText);
  error_->setWordWrap(true);
  error_->setStyleSheet(QStringLiteral("color: #D93025; font-size: 12px;"));
  column->addWidget(error_);

  auto* chips = new QHBoxLayout;
  chips->setSpacing(8);
  // Each chip captures its template by value, and a click overwrites both fields. The explicit
  // validate() runs even if setting the pattern emitted nothing. When the text did change,
  // textChanged has already validated once, and only the later of the two previews is shown.
  for (const PresetTemplate& t : presetTemplates()) {
    auto* chip = new QPushButton(t.name, content);
    chip->setObjectName(QStringLiteral("editorTemplateChip"));
    chip->setProperty("variant", QStringLiteral("chip"));
    chip->setToolTip(t.description);
    connect(chip, &QPushButton::clicked, this, [this, t] {
      name_->setText(t.name);
      pattern_->setText(t.pattern);
      validate();
    });
    chips->addWidget(chip);
  }
  chips->addStretch(1);
  column->addLayout(chips);

  column->addSpacing(6);
  auto* sandbox = new QLabel(l10n().customRulesEditorSandbox(), content);
  sandbox->setProperty("textStyle", QStringLiteral("titleMedium"));
  column->addWidget(sandbox);
  fieldLabel(l10n().customRulesEditorSampleLabel());
  // The starting sample holds text the templates match, such as EMP-4821 for EMP-\d{4,6}, so
  // picking a template shows matches at once.
  sample_ = new QPlainTextEdit(QString::fromUtf8(kStartSample), content);
  sample_->setObjectName(QStringLiteral("ruleSampleField"));
  sample_->setFixedHeight(64);
  // A sample to try the pattern on, not a document: Tab moves on to the
  // buttons instead of typing a tab.
  sample_->setTabChangesFocus(true);
  connect(sample_, &QPlainTextEdit::textChanged, this, &RuleEditorSheet::refresh);
  column->addWidget(sample_);

  auto* box = new QFrame(content);
  box->setProperty("card", true);
  auto* boxColumn = new QVBoxLayout(box);
  boxColumn->setContentsMargins(14, 12, 14, 12);
  auto* boxHead = new QHBoxLayout;
  auto* boxTitle = new QLabel(l10n().customRulesEditorPreviewTitle(), box);
  boxTitle->setProperty("textStyle", QStringLiteral("label"));
  boxHead->addWidget(boxTitle, 1);
  badge_ = new QLabel(box);
  badge_->setObjectName(QStringLiteral("rulePreviewBadge"));
  boxHead->addWidget(badge_);
  boxColumn->addLayout(boxHead);
  redacted_ = new QLabel(box);
  redacted_->setObjectName(QStringLiteral("rulePreviewText"));
  redacted_->setTextFormat(Qt::PlainText);  // the user's sample
  redacted_->setFont(AppTheme::font(TextStyle::code, modal));
  redacted_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  redacted_->setWordWrap(true);
  boxColumn->addWidget(redacted_);
  column->addWidget(box);
  column->addStretch(1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* cancel = new QPushButton(l10n().customRulesEditorCancel(), this);
  cancel->setObjectName(QStringLiteral("ruleEditorCancel"));
  cancel->setProperty("variant", QStringLiteral("text"));
  connect(cancel, &QPushButton::clicked, modal_, &AdaptiveModal::dismiss);
  save_ =
      new QPushButton(ruleToEdit_ ? l10n().customRulesEditorSaveChanges() : l10n().customRulesEditorAddRule(), this);
  save_->setObjectName(QStringLiteral("ruleEditorSave"));
  // The sheet's main action, styled as every other one.
  save_->setProperty("variant", QStringLiteral("filled"));
  save_->setMinimumHeight(44);
  save_->setStyleSheet(QStringLiteral("min-height: 44px;"));
  connect(save_, &QPushButton::clicked, this, &RuleEditorSheet::submit);
  // Enter in the name or the pattern saves a valid rule, as in any dialog
  // (the modal presses its default button while it is enabled).
  modal_->setDefaultButton(save_);
  buttons->addWidget(cancel);
  buttons->addWidget(save_);
  outer->addLayout(buttons);

  // The fields got their starting text before their signals were connected, so nothing has checked
  // them yet. This call runs the first check and preview, which fill the error line and badge and
  // set Save's state.
  validate();
}

// check_ is recomputed only here: at construction, on pattern edits and on chip clicks. Name and
// sample edits reuse the last check.
void RuleEditorSheet::validate() {
  check_ = checkCustomRulePattern(pattern_->text(), otherRules_);
  refresh();
}

// Needs all three: a name that is not blank after trimming, a pattern the check accepted, and no
// limit error in the latest shown preview. It does not know whether a newer preview is still
// pending; startPreview covers that by disabling Save.
bool RuleEditorSheet::canSave() const {
  return !name_->text().trimmed().isEmpty() && check_.valid && preview_.limitError.isEmpty();
}

// An empty message hides the label, so a valid pattern leaves no blank line under the field.
void RuleEditorSheet::showPatternError() {
  // Also on a new, empty rule: the message says at once why "Add Rule" is
  // not yet enabled.
  error_->setText(check_.message);
  error_->setVisible(!error_->text().isEmpty());
}

// The pattern message is shown first. A limit error from the preview, when it arrives, replaces
// it.
void RuleEditorSheet::refresh() {
  showPatternError();
  startPreview();
}

// Each call bumps generation_ and captures the new value. Copies of the pattern and sample go to
// the worker, so the worker touches no widget. Typing a, ab, abc starts runs 1, 2 and 3. Only run
// 3's result is shown, even if run 1 finishes last.
void RuleEditorSheet::startPreview() {
  const quint64 generation = ++generation_;
  const QString pattern = pattern_->text();
  const QString sample = sample_->toPlainText();
  save_->setEnabled(false);  // until the preview says the pattern stays within the limits
  // A watcher owned by the sheet: it reports a run that finished before it
  // was watched too, and dies with the sheet, so a late result goes nowhere.
  auto* watcher = new QFutureWatcher<CustomRulePreview>(this);
  // Every finished watcher deletes itself later, whether its result is shown or stale, so watchers
  // do not pile up.
  connect(watcher, &QFutureWatcher<CustomRulePreview>::finished, this, [this, watcher, generation] {
    watcher->deleteLater();
    if (generation != generation_) return;
    showPreview(watcher->result());
  });
  watcher->setFuture(QtConcurrent::run([pattern, sample] { return previewCustomRule(pattern, sample); }));
}

// Stores the result for canSave, then fills the badge (accent tint for one or more matches, muted
// for zero) and the redacted sample. A limit error overrides the pattern message under the field.
// Save is re-enabled only here, judged by canSave with this preview.
void RuleEditorSheet::showPreview(const CustomRulePreview& result) {
  preview_ = result;
  const AppColors& c = appColors(this);
  const int n = result.matches;
  badge_->setText(l10n().customRulesEditorMatches(n));
  const QColor tint = n > 0 ? c.accent : c.muted;
  badge_->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 10px;"
                                       " padding: 2px 10px; font-weight: 600; }")
                            .arg(tint.name(), AppColors::withOpacity(tint, 0.14).name(QColor::HexArgb)));
  redacted_->setText(result.redacted);
  if (!result.limitError.isEmpty()) {
    error_->setText(result.limitError);
    error_->setVisible(true);
  }
  save_->setEnabled(canSave());
  // The counter and signal come after every widget is updated, so a waiter sees the final state.
  ++previewsShown_;
  Q_EMIT previewShown();
}

// The name and pattern are saved trimmed. A new rule's id is the current time in milliseconds
// since the epoch, as decimal text. An edited rule keeps its id and its enabled flag, and a new
// rule starts enabled.
std::optional<CustomPiiRule> RuleEditorSheet::ruleToSave() const {
  const QString name = name_->text().trimmed();
  const QString pattern = pattern_->text().trimmed();
  if (name.isEmpty() || pattern.isEmpty() || !canSave()) return std::nullopt;
  CustomPiiRule rule;
  rule.id = ruleToEdit_ ? ruleToEdit_->id : QString::number(QDateTime::currentMSecsSinceEpoch());
  rule.name = name;
  rule.pattern = pattern;
  rule.enabled = ruleToEdit_ ? ruleToEdit_->enabled : true;
  return rule;
}

// Does nothing when no rule can be saved, so the sheet stays open. Otherwise the modal's answer
// carries the rule wrapped in a QVariant.
void RuleEditorSheet::submit() {
  if (const auto rule = ruleToSave()) modal_->answer(QVariant::fromValue(*rule));
}

}  // namespace pellorin
