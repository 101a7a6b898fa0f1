// Line icons of the settings pages, drawn in code on the same 24-unit grid
// as the shell's icons so they follow the theme's colours.
#pragma once

#include <QColor>
#include <QIcon>

class QPainter;
class QRectF;

namespace pellorin::settings {

enum class SettingsIcon {
  split, scanner, cloudOff, pattern, rule, allowlist, bolt, desktop, palette, report, trash, help, star, feedback,
  document, privacy, licence, chevron, external, share, mail, copy, minus, plus, commandKey, sun, moon, systemMode,
  engine, back
};

void paintSettingsIcon(QPainter& painter, SettingsIcon icon, const QRectF& box, const QColor& color);
[[nodiscard]] QIcon settingsIcon(SettingsIcon icon, const QColor& color, int size);

}  // namespace pellorin::settings
