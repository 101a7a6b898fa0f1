/*
 * Sends one recognizeText call over the application side of the text-recognition channel, packing
 * the path, the PDF flag and the language codes into a map, and turns whatever comes back into a
 * string a caller can use as is.
 */
#include "core/services/ocr_channel_client.h"

#include <QVariantMap>

#include "core/logging/app_log.h"
#include "pellorin/app/host_contract.h"

namespace pellorin {

OcrChannelClient::OcrChannelClient(MethodChannelRegistry* registry)
    : registry_(registry), channel_(QLatin1StringView(ocr_channel::kName), registry, ChannelSide::app) {}

QFuture<QString> OcrChannelClient::recognizeText(const QString& path, bool isPdf, const QStringList& langs) const {
  const QVariantMap args{
      {QLatin1StringView(ocr_channel::kPath), path},
      {QLatin1StringView(ocr_channel::kIsPdf), isPdf},
      {QLatin1StringView(ocr_channel::kLangs), langs},
  };
  return channel_.invokeMethod(QLatin1StringView(ocr_channel::kRecognizeText), args)
      .then([](const MethodResult& answer) {
        if (answer.isValue()) return answer.value().isNull() ? QString() : answer.value().toString().trimmed();
        // A host error is only logged at info level and becomes the empty text, so callers cannot
        // tell it from a file with no text.
        qCInfo(lcOcr) << "text recognition unavailable:" << describe(answer);
        return QString();
      })
      .onCanceled([] { return QString(); });
}

}  // namespace pellorin
