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
  void clear() override;
  QFuture<std::optional<QString>> readText(int timeoutMs) override;
};

}  // namespace pellorin::host
