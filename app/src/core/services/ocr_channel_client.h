// OcrChannelClient: the application's end of the host's text-recognition
// channel ocr_channel::kName. One call of "recognizeText" with
// {"path": string, "isPdf": bool, "langs": [string]}; the host answers with
// the recognised text.
//
// Every outcome is a text: a null answer, a host error, a window without
// the channel ("not implemented") or a window that closed during the call
// give the empty text; any other answer is trimmed of white space.
//
// Thread safety: use it on the GUI thread of the window whose registry it
// was made with; the future finishes on that thread.
#pragma once

#include <QFuture>
#include <QPointer>
#include <QStringList>

#include "core/channels/method_channel.h"

namespace pellorin {

class OcrChannelClient {
 public:
  explicit OcrChannelClient(MethodChannelRegistry* registry);

  [[nodiscard]] QFuture<QString> recognizeText(const QString& path, bool isPdf, const QStringList& langs) const;

  // The registry the calls go through (null once its window is gone); the
  // object on whose thread callers continue.
  [[nodiscard]] MethodChannelRegistry* registry() const { return registry_; }

 private:
  QPointer<MethodChannelRegistry> registry_;
  MethodChannel channel_;
};

}  // namespace pellorin
