// The licence notices of the outside components the engine uses, shown on
// the licence page the settings open.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace pellorin {

struct LicenseEntry {
  QStringList packages;
  QString text;  // with line breaks
};

// Adds the collector once; later calls do nothing. Any thread.
void registerThirdPartyLicenses();
// Everything registered, in order.
[[nodiscard]] QList<LicenseEntry> registeredLicenses();

}  // namespace pellorin
