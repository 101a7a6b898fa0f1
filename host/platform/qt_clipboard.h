// ClipboardAccessService over Qt's clipboard. setText() is immediate. A
// read never waits longer than asked: when another application owns the
// clipboard its text is fetched on a worker thread over a connection of
// its own (an owner that never answers only costs that thread its wait).
#pragma once

#include "pellorin/app/platform_services.h"

namespace pellorin::host {

class QtClipboard final : public ClipboardAccessService {
 public:
  void setText(const QString& text) override;
  // Served to other applications as their UTF8_STRING (and text/plain)
  // as the bytes stand; Qt encodes a setText() text to UTF-8 for them too.
  void setUtf8Text(const QByteArray& utf8) override;
  void clear() override;
  QFuture<std::optional<QString>> readText(int timeoutMs) override;
};

}  // namespace pellorin::host
