// The open-source licences page: the engine's model notice when the engine
// carries a model, followed by the notices of the libraries the build
// links, which the build embeds from the installed packages.
//
// GUI thread only.
#pragma once

#include <QWidget>

#include <optional>

#include "core/services/third_party_licenses.h"

class QListWidget;
class QToolButton;
class QPlainTextEdit;

namespace pellorin::settings {

// The embedded build-time notices, in the build's order; empty when the
// resource is missing.
[[nodiscard]] QList<LicenseEntry> embeddedLicenseNotices();
// Everything the page lists: the engine's own first, then the embedded ones.
[[nodiscard]] QList<LicenseEntry> allLicenseEntries(bool nameModelBuiltIn);

class LicensesPage : public QWidget {
  Q_OBJECT
 public:
  explicit LicensesPage(bool nameModelBuiltIn, QWidget* parent = nullptr);
  [[nodiscard]] QListWidget* list() const { return list_; }
  [[nodiscard]] QPlainTextEdit* text() const { return text_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void restyle();
  QList<LicenseEntry> entries_;
  QToolButton* back_ = nullptr;
  std::optional<bool> styledDark_;
  QListWidget* list_;
  QPlainTextEdit* text_;
};

}  // namespace pellorin::settings
