#include "shared/models/instant_sanitize_payload.h"

#include <nlohmann/json.hpp>

namespace pellorin {

QString InstantSanitizePayload::toJson() const {
  nlohmann::ordered_json j;
  j["original"] = original.toStdString();
  j["sanitized"] = sanitized.toStdString();
  j["redactions"] = redactions;
  j["deepScan"] = deepScan;
  if (!notice.isEmpty()) j["notice"] = notice.toStdString();
  return QString::fromStdString(j.dump());
}

std::optional<InstantSanitizePayload> InstantSanitizePayload::fromJson(const QString& text) {
  const auto j = nlohmann::ordered_json::parse(text.toStdString(), nullptr, /*allow_exceptions=*/false);
  if (!j.is_object()) return std::nullopt;
  InstantSanitizePayload p;
  const auto readText = [&](const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
  };
  p.original = readText("original");
  p.sanitized = readText("sanitized");
  p.notice = readText("notice");
  if (const auto it = j.find("redactions"); it != j.end() && it->is_number()) p.redactions = it->get<std::int64_t>();
  if (const auto it = j.find("deepScan"); it != j.end() && it->is_boolean()) p.deepScan = it->get<bool>();
  return p;
}

InstantSanitizePayload InstantSanitizePayload::noticeOnly(const QString& notice) {
  InstantSanitizePayload p;
  p.notice = notice;
  return p;
}

QString toString(const InstantSanitizePayload& p) {
  return QStringLiteral("InstantSanitizePayload(redactions: %1, deepScan: %2, original: %3 chars, sanitized: %4 chars)")
      .arg(p.redactions)
      .arg(p.deepScan ? u"true" : u"false")
      .arg(p.original.size())
      .arg(p.sanitized.size());
}

}  // namespace pellorin
