// PatternSearchProxy: the catalogue rows the search field lets through.
//
//   PatternSearchProxy proxy;
//   proxy.setSourceModel(&catalogModel);
//   proxy.setSearchText(QStringLiteral("  IBAN "));   // refilters once
//
// The query is the text trimmed and lower-cased; an empty query lets every
// row through. A row passes when its title, description or example holds
// the query. Refilters only when the query changes, so a space typed at
// either end costs nothing. GUI thread only.
#pragma once

#include <QSortFilterProxyModel>

namespace pellorin {

class PatternSearchProxy final : public QSortFilterProxyModel {
  Q_OBJECT
 public:
  explicit PatternSearchProxy(QObject* parent = nullptr);

  void setSearchText(const QString& text);
  [[nodiscard]] bool searching() const { return !query_.isEmpty(); }

 protected:
  [[nodiscard]] bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

 private:
  QString query_;
};

}  // namespace pellorin
