/*
 * Presents the fixed pattern catalogue as a flat, read-only list model whose check states come
 * from the last configuration given to setConfig. onIn decides whether an entry is on for a given
 * mask and deep-scan flag, and isOn applies it to the stored values. setConfig compares the old
 * and new results row by row, so dataChanged is emitted only for rows whose switch flipped.
 */
#include "features/pattern_library/pattern_catalog_model.h"

namespace pellorin {
namespace {

// Deep-scan entries follow the flag alone, and link entries are never on. Any other entry is on
// when it has a bit that is set in mask: bit 0x4 is on with mask 0x6 and off with mask 0x3. An
// entry without a bit is always off.
bool onIn(const PatternCatalogEntry& e, std::uint32_t mask, bool deepScan) {
  if (e.kind == PatternEntryKind::deepScan) return deepScan;
  return !isCatalogLink(e) && e.bit && (mask & *e.bit) != 0;
}

}  // namespace

bool isCatalogLink(const PatternCatalogEntry& entry) {
  return entry.kind == PatternEntryKind::customRulesLink || entry.kind == PatternEntryKind::suggestPatternLink;
}

PatternCatalogModel::PatternCatalogModel(QObject* parent) : QAbstractListModel(parent) {}

int PatternCatalogModel::rowCount(const QModelIndex& parent) const {
  // A flat list: any valid parent has no children.
  return parent.isValid() ? 0 : static_cast<int>(patternCatalog().size());
}

const PatternCatalogEntry& PatternCatalogModel::entry(int row) const { return patternCatalog().at(row); }

bool PatternCatalogModel::isOn(int row) const { return onIn(entry(row), piiMask_, deepScan_); }

QVariant PatternCatalogModel::data(const QModelIndex& index, int role) const {
  // Rejects foreign, invalid or child indexes before entry() is reached, since at() needs a row
  // inside the catalogue.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
  const PatternCatalogEntry& e = entry(index.row());
  switch (role) {
    case Qt::DisplayRole: return e.title;
    case IdRole: return e.id;
    case CategoryRole: return static_cast<int>(e.category);
    case KindRole: return static_cast<int>(e.kind);
    case DescriptionRole: return e.description;
    case ExampleRole: return e.example;
    case Qt::CheckStateRole:
      // An empty variant gives link rows no checkbox at all, rather than an unchecked one.
      if (isCatalogLink(e)) return {};
      return isOn(index.row()) ? Qt::Checked : Qt::Unchecked;
    default: return {};
  }
}

void PatternCatalogModel::setConfig(const SanitizeConfig& config) {
  const std::uint32_t oldMask = piiMask_;
  const bool oldDeep = deepScan_;
  piiMask_ = config.piiMask;
  deepScan_ = config.deepScan;
  // Each row's result under the old values is compared with its result under the new ones; rows
  // that did not change emit nothing.
  for (int row = 0; row < rowCount(); ++row) {
    if (onIn(entry(row), oldMask, oldDeep) != isOn(row)) {
      Q_EMIT dataChanged(index(row), index(row), {Qt::CheckStateRole});
    }
  }
}

}  // namespace pellorin
