// ClipboardService: puts text on the system clipboard and reads it back
// with a time limit, through the platform's clipboard service.
//
// Thread safety: a constant service; GUI thread.
#pragma once

#include <QFuture>
#include <QString>

#include <optional>

#include "core/providers/provider_scope.h"
#include "shared/models/document_text.h"

namespace pellorin {

class ClipboardService {
 public:
  // How long a read waits for the clipboard's owner.
  static constexpr int kReadTimeoutMs = 1000;

  // Sets the clipboard's plain text. False when no clipboard is available.
  // A UTF-8 text goes on as its bytes, not decoded.
  bool copy(const DocumentText& text) const;
  // The clipboard's plain text; none when empty, not text, or the owner did
  // not answer in time.
  [[nodiscard]] QFuture<std::optional<QString>> readText(int timeoutMs = kReadTimeoutMs) const;
};

extern const Provider<ClipboardService> clipboardServiceProvider;

}  // namespace pellorin
