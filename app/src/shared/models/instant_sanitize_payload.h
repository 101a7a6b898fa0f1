// InstantSanitizePayload: the result the instant-sanitize pop-up shows,
// handed from the main window's engine to the pop-up's as a value (both
// run in this process; see core/channels/instant_popup_messages.h). A
// payload with a notice reports a press that gave no result (nothing
// selected, sanitizing failed): the pop-up shows the notice alone and
// offers nothing to paste.
#pragma once

#include <QString>

#include <cstdint>

namespace pellorin {

struct InstantSanitizePayload {
  QString original;    // the captured selection, as copied
  QString sanitized;   // the sanitized Markdown
  std::int64_t redactions = 0;
  bool deepScan = false;
  QString notice;      // empty for a result

  [[nodiscard]] static InstantSanitizePayload noticeOnly(const QString& notice);

  friend bool operator==(const InstantSanitizePayload&, const InstantSanitizePayload&) = default;
};

[[nodiscard]] QString toString(const InstantSanitizePayload& payload);

}  // namespace pellorin
