/*
 * Reads and writes string preferences through a default-constructed QSettings: a stored value of
 * another type reads as none, and each write is synced so that its failure can be returned.
 */
#include "features/inspector/preference_store.h"

#include <QSettings>

namespace pellorin {

std::optional<QString> SettingsPreferenceStore::string(const QString& key) const {
  const QSettings settings;
  const QVariant value = settings.value(key);
  if (!value.isValid() || value.typeId() != QMetaType::QString) return std::nullopt;
  return value.toString();
}

bool SettingsPreferenceStore::setString(const QString& key, const QString& value) {
  QSettings settings;
  settings.setValue(key, value);
  settings.sync();
  return settings.status() == QSettings::NoError;
}

}  // namespace pellorin
