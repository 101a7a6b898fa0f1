// PatternLibraryScreen: the "Pattern Library" page
// ("/settings/pattern_library"): every catalogue entry as a row, grouped by
// category and searchable, with a switch that forces its detector on or off
// through PatternLibraryController. Watches sanitizeConfigProvider, so the
// switches always show the effective mask, whatever changed it.
//
// The rows are built once, one per catalogue entry (PatternCatalogModel);
// the search filters them through PatternSearchProxy, and sync() shows or
// hides sections and rows and sets counts and switches in place. Typing in
// the search field therefore keeps every widget, and with it the focus and
// the scroll position.
//
// "Suggest a pattern" (app bar and catalogue row) calls the handler given
// at construction, which opens the feedback form on the pattern-suggestion
// category; the page itself does not know the form. GUI thread only.
#pragma once

#include <QList>
#include <QSet>
#include <QWidget>

#include <functional>

#include "shared/models/pattern_catalog.h"

class QFrame;
class QLabel;
class QLineEdit;

namespace pellorin {

class PatternCatalogModel;
class PatternSearchProxy;
class ProviderScope;
class SettingsPageFrame;
class ToggleSwitch;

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
  struct Row {
    int sourceRow;  // in the catalogue model
    QFrame* divider;
    QFrame* widget;
    QLabel* badge;
    QLabel* example = nullptr;
    QLabel* chevron = nullptr;
    ToggleSwitch* toggle = nullptr;
  };
  struct Section {
    PatternCategory category;
    QFrame* frame;
    QFrame* header;
    QLabel* count;
    QLabel* arrow;
    QList<Row> rows;
  };

  void buildBody();
  Row buildRow(int sourceRow, QFrame* section);
  void sync();
  void restyle();
  void pressRow(int sourceRow);
  void suggestPattern();

  bool shownThemed_ = false;  // colours are known once the page sits in its window
  ProviderScope& scope_;
  PatternCatalogModel* model_;
  PatternSearchProxy* proxy_;
  SettingsPageFrame* frame_;
  QLineEdit* search_;
  QWidget* noMatch_ = nullptr;
  QLabel* noMatchText_ = nullptr;
  QList<Section> sections_;
  QWidget* catalogue_ = nullptr;  // the sections and the footer under them
  QSet<PatternCategory> expanded_{PatternCategory::contactOnline};
  bool deepScanSupported_;
  SuggestHandler suggestHandler_;
};

}  // namespace pellorin
