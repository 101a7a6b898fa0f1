// Small widgets the settings pages share: the tappable row (icon, title,
// subtitle, trailing mark) and the on/off switch.
//
// GUI thread only.
#pragma once

#include <QAbstractButton>
#include <QString>

#include "kit/views/app_icons.h"

namespace pellorin::settings {

enum class TrailingMark { none, chevron, external, share };

class SettingsRow : public QAbstractButton {
  Q_OBJECT
 public:
  SettingsRow(IconKind icon, QString title, QString subtitle, TrailingMark mark, QWidget* parent = nullptr);
  void setSubtitle(const QString& subtitle);
  [[nodiscard]] QString title() const { return title_; }
  [[nodiscard]] QString subtitle() const { return subtitle_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  IconKind icon_;
  QString title_;
  QString subtitle_;
  TrailingMark mark_;
  bool boldTitle_ = false;
  bool hovered_ = false;
};

}  // namespace pellorin::settings
