/*
 * Filters the catalogue model by a search query: setSearchText normalises and stores the query,
 * and filterAcceptsRow matches it against three text roles of each source row.
 */
#include "features/pattern_library/pattern_search_proxy.h"

#include "features/pattern_library/pattern_catalog_model.h"

namespace pellorin {

PatternSearchProxy::PatternSearchProxy(QObject* parent) : QSortFilterProxyModel(parent) {}

void PatternSearchProxy::setSearchText(const QString& text) {
  // Query and row texts are both lower-cased, so matching ignores case; "  Mail " becomes "mail".
  const QString query = text.trimmed().toLower();
  // The same normalised query skips the refilter.
  if (query == query_) return;
  query_ = query;
  invalidateFilter();
}

bool PatternSearchProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
  if (query_.isEmpty()) return true;
  const QModelIndex row = sourceModel()->index(sourceRow, 0, sourceParent);
  for (const int role : {int(Qt::DisplayRole), int(PatternCatalogModel::DescriptionRole),
                         int(PatternCatalogModel::ExampleRole)}) {
    if (row.data(role).toString().toLower().contains(query_)) return true;
  }
  return false;
}

}  // namespace pellorin
