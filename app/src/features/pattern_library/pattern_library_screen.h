// PatternLibraryScreen: the "Pattern Library" page
// ("/settings/pattern_library"): every catalogue entry as a row, grouped by
// category and searchable, with a switch that forces its detector on or off
// through PatternLibraryController. Watches sanitizeConfigProvider, so the
// switches always show the effective mask, whatever changed it.
//
// "Suggest a pattern" (app bar and catalogue row) calls the handler given
// at construction, which opens the feedback form on the pattern-suggestion
// category; the page itself does not know the form. GUI thread only.
#pragma once

#include <QSet>
#include <QWidget>

#include <functional>

#include "shared/models/pattern_catalog.h"

class QLineEdit;

namespace pellorin {

class ProviderScope;
class SettingsPageFrame;

class PatternLibraryScreen : public QWidget {
  Q_OBJECT
 public:
  // suggestPattern opens the feedback form over the given page; an empty
  // one leaves both suggestion controls without effect.
  using SuggestHandler = std::function<void(QWidget* context)>;
  PatternLibraryScreen(ProviderScope& scope, SuggestHandler suggestPattern, QWidget* parent = nullptr);

  void setSearchText(const QString& text);
  void toggleCategory(PatternCategory category);

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void rebuild();
  bool shownThemed_ = false;  // colours are known once the page sits in its window
  void suggestPattern();

  ProviderScope& scope_;
  SettingsPageFrame* frame_;
  QLineEdit* search_;
  QSet<PatternCategory> expanded_{PatternCategory::contactOnline};
  bool deepScanSupported_;
  SuggestHandler suggestHandler_;
};

}  // namespace pellorin
