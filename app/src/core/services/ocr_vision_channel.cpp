/*
 * Sends a recognition request with the path, the PDF flag and the language codes, and turns every
 * outcome into text.
 */
#include "core/services/ocr_vision_channel.h"

#include <QVariantMap>

#include "core/services/ocr_log.h"

namespace pellorin {

OcrVisionChannel::OcrVisionChannel(MethodChannelRegistry* registry)
    : registry_(registry), channel_(QLatin1StringView(kChannelName), registry, ChannelSide::app) {}

QFuture<QString> OcrVisionChannel::recognizeText(const QString& path, bool isPdf, const QStringList& langs) const {
  const QVariantMap args{
      {QStringLiteral("path"), path},
      {QStringLiteral("isPdf"), isPdf},
      {QStringLiteral("langs"), langs},
  };
  return channel_.invokeMethod(QLatin1StringView(kRecognizeText), args)
      .then([](const MethodResult& answer) {
        // A null value gives empty text, and any other value is read as a trimmed string. An error
        // answer is logged and gives empty text, as does cancellation.
        if (answer.isValue()) return answer.value().isNull() ? QString() : answer.value().toString().trimmed();
        qCInfo(lcOcr) << "text recognition unavailable:" << describe(answer);
        return QString();
      })
      .onCanceled([] { return QString(); });
}

}  // namespace pellorin
