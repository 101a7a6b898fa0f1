// FindingsModel: the findings review's list as an item model, so the view
// makes rows only for what is on screen (a long document has tens of
// thousands of findings).
//
// Two levels: one top row per kind, in the order each kind first occurs
// (column 0 the kind code as it stands, column 1 the number of its
// findings), and under it one row per finding of that kind in list order
// (column 0 the original value, with the replacement as SubtitleRole;
// column 1 "Keep"). Kind rows are captions, neither enabled nor selectable.
//
// Read-only; the findings are shared with the result, not copied.
// GUI thread only (like every model a view reads).
#pragma once

#include <QAbstractItemModel>

#include "core/screens/inspector/findings_review.h"
#include "shared/models/sanitize_response.h"

namespace pellorin {

class FindingsModel final : public QAbstractItemModel {
  Q_OBJECT
 public:
  enum Column { valueColumn = 0, keepColumn = 1 };
  enum Role {
    SubtitleRole = Qt::UserRole + 1,  // a finding's replacement
  };

  explicit FindingsModel(QList<RedactionFinding> findings, QObject* parent = nullptr);

  [[nodiscard]] QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  [[nodiscard]] QModelIndex parent(const QModelIndex& child) const override;
  [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The finding a row shows; null for a kind row or an invalid index.
  [[nodiscard]] const RedactionFinding* finding(const QModelIndex& index) const;

 private:
  QList<RedactionFinding> findings_;
  QList<FindingGroup> groups_;
};

}  // namespace pellorin
