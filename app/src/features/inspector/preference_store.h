// PreferenceStore: the small key-value preferences the inspector keeps
// across launches (the chosen profile). SettingsPreferenceStore keeps them
// in the user's QSettings file; tests use MemoryPreferenceStore.
//
// GUI thread only. Reads of a missing key give none; a failed write is
// reported as false and otherwise ignored by the callers.
#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace pellorin {

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;
  [[nodiscard]] virtual std::optional<QString> string(const QString& key) const = 0;
  virtual bool setString(const QString& key, const QString& value) = 0;
};

class SettingsPreferenceStore final : public PreferenceStore {
 public:
  [[nodiscard]] std::optional<QString> string(const QString& key) const override;
  bool setString(const QString& key, const QString& value) override;
};

class MemoryPreferenceStore final : public PreferenceStore {
 public:
  [[nodiscard]] std::optional<QString> string(const QString& key) const override {
    const auto it = values_.constFind(key);
    return it == values_.cend() ? std::nullopt : std::optional<QString>(*it);
  }
  bool setString(const QString& key, const QString& value) override {
    values_.insert(key, value);
    return true;
  }

 private:
  QHash<QString, QString> values_;
};

}  // namespace pellorin
