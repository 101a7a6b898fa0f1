#include "shared/models/instant_sanitize_payload.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace pellorin {
namespace {

// A count read from the other window: a whole number from 0 up to the
// largest int64. Converting a real such as 1e300 or 2.5 straight to an
// integer is undefined (or silently wrong), so anything else is refused.
std::optional<std::int64_t> countOf(const nlohmann::ordered_json& v) {
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  if (v.is_number_integer()) {
    const auto i = v.get<std::int64_t>();
    return i < 0 ? std::nullopt : std::optional<std::int64_t>(i);
  }
  const double d = v.get<double>();
  // 2^63 is exactly representable; every whole double below it converts.
  constexpr double kBound = 9223372036854775808.0;
  if (!std::isfinite(d) || d < 0 || d >= kBound || std::trunc(d) != d) return std::nullopt;
  return static_cast<std::int64_t>(d);
}

}  // namespace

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
  if (const auto it = j.find("redactions"); it != j.end() && it->is_number()) {
    const std::optional<std::int64_t> count = countOf(*it);
    if (!count) return std::nullopt;
    p.redactions = *count;
  }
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
