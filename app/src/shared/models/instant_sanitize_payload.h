// InstantSanitizePayload: the result the instant-sanitize pop-up shows,
// sent from the main window's engine to the pop-up's as one JSON object
// text: {"original", "sanitized", "redactions", "deepScan"}, in that order,
// then "notice" when there is one. A payload with a notice reports a press
// that gave no result (nothing selected, sanitizing failed): the pop-up
// shows the notice alone and offers nothing to paste.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace pellorin {

struct InstantSanitizePayload {
  QString original;    // the captured selection, as copied
  QString sanitized;   // the sanitized Markdown
  std::int64_t redactions = 0;
  bool deepScan = false;
  QString notice;      // empty for a result

  [[nodiscard]] QString toJson() const;
  [[nodiscard]] static InstantSanitizePayload noticeOnly(const QString& notice);
  // None when the text is not a JSON object, or when "redactions" is a
  // number but no whole one from 0 to the largest int64 (1e300, 2.5, -1).
  // Missing or null texts read as empty, a missing count (or one that is
  // no number) as 0, a missing switch as false.
  [[nodiscard]] static std::optional<InstantSanitizePayload> fromJson(const QString& text);

  friend bool operator==(const InstantSanitizePayload&, const InstantSanitizePayload&) = default;
};

[[nodiscard]] QString toString(const InstantSanitizePayload& payload);

}  // namespace pellorin
