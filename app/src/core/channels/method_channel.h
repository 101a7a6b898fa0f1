// MethodChannel: one named channel of a window, seen from one side. The
// application code makes its channel with ChannelSide::app and calls the
// host; the host makes the same name with ChannelSide::host and installs
// the handler that answers.
//
// Usage (application):
//   MethodChannel ocr(QLatin1StringView(ocr_channel::kName), &registry, ChannelSide::app);
//   ocr.invokeMethod(u"recognizeText"_s, QVariantMap{{u"path"_s, path}})
//       .then(this, [](const MethodResult& r) { ... });
//
// A channel does not own its registry and holds it weakly: once the window
// (and with it the registry) is gone every call answers "not implemented".
// Use a channel on its registry's thread; see MethodChannelRegistry for the
// delivery rules.
#pragma once

#include <QFuture>
#include <QPointer>
#include <QString>
#include <QVariant>

#include "pellorin/app/method_channel_registry.h"

namespace pellorin {

class MethodChannel {
 public:
  MethodChannel(QString name, MethodChannelRegistry* registry, ChannelSide side)
      : name_(std::move(name)), registry_(registry), side_(side) {}

  [[nodiscard]] const QString& name() const { return name_; }
  [[nodiscard]] ChannelSide side() const { return side_; }

  // Calls `method` on the other side's handler.
  QFuture<MethodResult> invokeMethod(const QString& method, const QVariant& arguments = {}) const;
  // Installs the handler that answers the other side's calls on this
  // channel; an empty handler removes it.
  void setMethodCallHandler(MethodCallHandler handler) const;

 private:
  QString name_;
  QPointer<MethodChannelRegistry> registry_;
  ChannelSide side_;
};

}  // namespace pellorin
