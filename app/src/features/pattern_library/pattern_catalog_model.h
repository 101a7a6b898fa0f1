// PatternCatalogModel: the pattern catalogue as a list model, one row per
// catalogue entry in catalogue order, with each switchable row's on/off
// value taken from the configuration it was last given.
//
//   PatternCatalogModel model;
//   model.setConfig(config);            // dataChanged for rows that flipped
//   model.data(model.index(0), Qt::CheckStateRole);   // Qt::Checked
//
// Every entry is a row, the name-recognition row too: whether this engine
// can find names is the page's business, and the search counts that row
// when it decides which categories to show. The link rows carry no check
// state. Read-only; GUI thread only (like every model a view reads).
#pragma once

#include <QAbstractListModel>

#include <cstdint>

#include "shared/models/pattern_catalog.h"
#include "shared/models/sanitize_config.h"

namespace pellorin {

class PatternCatalogModel final : public QAbstractListModel {
  Q_OBJECT
 public:
  enum Role {
    IdRole = Qt::UserRole + 1,
    CategoryRole,  // PatternCategory as int
    KindRole,      // PatternEntryKind as int
    DescriptionRole,
    ExampleRole,
  };

  explicit PatternCatalogModel(QObject* parent = nullptr);

  [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  [[nodiscard]] const PatternCatalogEntry& entry(int row) const;
  // Whether the row's switch is on: its bit in the mask, or deep scan for
  // the name row; false for the links.
  [[nodiscard]] bool isOn(int row) const;

  void setConfig(const SanitizeConfig& config);

 private:
  std::uint32_t piiMask_ = 0;
  bool deepScan_ = false;
};

[[nodiscard]] bool isCatalogLink(const PatternCatalogEntry& entry);

}  // namespace pellorin
