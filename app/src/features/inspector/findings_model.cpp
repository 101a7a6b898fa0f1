/*
 * Serves the findings as a two-level item model without copying a finding per row. A kind row's
 * internal id is 0, a finding row's is its kind's position plus one, so index, parent and finding
 * recover a row's kind from the id alone. groups_ lists, per kind, the positions of its findings
 * in findings_, and finding() follows a row through its group to the finding itself.
 */
#include "features/inspector/findings_model.h"

#include "kit/views/plain_tool_tip.h"
#include "kit/l10n/app_localizations.h"

namespace pellorin {
namespace {

// A kind row carries 0 as its internal id; a finding row its kind's
// position plus one.
constexpr quintptr kKindRow = 0;

}  // namespace

FindingsModel::FindingsModel(QList<RedactionFinding> findings, QObject* parent)
    : QAbstractItemModel(parent), findings_(std::move(findings)), groups_(groupFindingsByKind(findings_)) {}

QModelIndex FindingsModel::index(int row, int column, const QModelIndex& parent) const {
  if (column < 0 || column > keepColumn || row < 0) return {};
  // Top-level rows are kind rows, valid only below the number of groups.
  if (!parent.isValid()) return row < groups_.size() ? createIndex(row, column, kKindRow) : QModelIndex();
  // Only a kind row can be a parent; a finding row has no children.
  if (parent.internalId() != kKindRow || parent.row() >= groups_.size()) return {};
  if (row >= groups_.at(parent.row()).rows.size()) return {};
  // Example: finding row 5 under the third kind (row 2) gets internal id 3.
  return createIndex(row, column, quintptr(parent.row()) + 1);
}

QModelIndex FindingsModel::parent(const QModelIndex& child) const {
  if (!child.isValid() || child.internalId() == kKindRow) return {};
  // Internal id minus one is the kind's row: id 3 gives parent row 2, column 0.
  return createIndex(int(child.internalId() - 1), 0, kKindRow);
}

int FindingsModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return int(groups_.size());
  // Only column 0 of a kind row reports children, matching the column parent() returns.
  if (parent.internalId() != kKindRow || parent.column() != 0) return 0;
  return int(groups_.at(parent.row()).rows.size());
}

int FindingsModel::columnCount(const QModelIndex&) const { return keepColumn + 1; }

const RedactionFinding* FindingsModel::finding(const QModelIndex& index) const {
  if (!index.isValid() || index.internalId() == kKindRow) return nullptr;
  const FindingGroup& group = groups_.at(qsizetype(index.internalId() - 1));
  // A group's rows are positions in findings_, so the finding is read in place.
  return &findings_.at(group.rows.at(index.row()));
}

QVariant FindingsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (const RedactionFinding* f = finding(index)) {
    const bool keep = index.column() == keepColumn;
    switch (role) {
      case Qt::DisplayRole:
        return keep ? l10n().inspectorKeep() : f->original;
      case Qt::ToolTipRole:
        return plainToolTip(f->original);
      case Qt::AccessibleTextRole:
        return keep ? l10n().inspectorKeepValue(f->original) : f->original + QStringLiteral(", ") + f->replacement;
      case SubtitleRole:
        return f->replacement;
      default:
        return {};
    }
  }
  const FindingGroup& group = groups_.at(index.row());
  switch (role) {
    case Qt::DisplayRole:
      // A kind row shows its finding count in the Keep column and the kind code in the value
      // column.
      return index.column() == keepColumn ? QVariant(QString::number(group.rows.size())) : QVariant(group.kind);
    case Qt::AccessibleTextRole:
      return QStringLiteral("%1, %2").arg(group.kind, findingsReviewTitle(group.rows.size()));
    default:
      return {};
  }
}

Qt::ItemFlags FindingsModel::flags(const QModelIndex& index) const {
  // A kind row is a caption: the arrow keys pass over it to the findings.
  if (finding(index) == nullptr) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

}  // namespace pellorin
