// Small widgets the settings pages share: the tappable row (icon, title,
// subtitle, trailing mark), the on/off switch and the snack bar.
//
// GUI thread only.
#pragma once

#include <QAbstractButton>
#include <QString>

#include "features/settings/settings_icons.h"

namespace pellorin::settings {

enum class TrailingMark { none, chevron, external, share };

class SettingsRow : public QAbstractButton {
  Q_OBJECT
 public:
  SettingsRow(SettingsIcon icon, QString title, QString subtitle, TrailingMark mark, QWidget* parent = nullptr);
  void setSubtitle(const QString& subtitle);
  void setBoldTitle(bool bold) { boldTitle_ = bold; update(); }
  [[nodiscard]] QString title() const { return title_; }
  [[nodiscard]] QString subtitle() const { return subtitle_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  SettingsIcon icon_;
  QString title_;
  QString subtitle_;
  TrailingMark mark_;
  bool boldTitle_ = false;
  bool hovered_ = false;
};

// A checkable pill switch.
class ToggleSwitch : public QAbstractButton {
  Q_OBJECT
 public:
  explicit ToggleSwitch(QWidget* parent = nullptr);
  QSize sizeHint() const override { return {46, 26}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A short message at the bottom of the widget's window for a few seconds.
void showSnackBar(QWidget* context, const QString& text);

}  // namespace pellorin::settings
