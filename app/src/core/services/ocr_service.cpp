#include "core/services/ocr_service.h"

#include <QFile>
#include <QMutex>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>
#include <optional>

#include "core/channels/window_channels.h"
#include "core/logging/app_log.h"
#include "pellorin/app/host_contract.h"

namespace pellorin {
namespace {

QFuture<QString> readyText(const QString& text) {
  QPromise<QString> p;
  p.start();
  p.addResult(text);
  p.finish();
  return p.future();
}

// Held by shared pointer so the file travels from the writing worker to the
// answer's continuation, and is removed when the last holder lets go.
using SharedTempFile = std::shared_ptr<std::optional<OcrTempFile>>;

QFuture<QString> askHost(const OcrChannelClient& channel, const QString& path, const QStringList& langs) {
  MethodChannelRegistry* home = channel.registry();
  if (!home) return readyText({});
  // Reading the first bytes may block (a slow disk, a network share); not on
  // the GUI thread.
  return QtConcurrent::run([path] { return OcrService::looksLikePdf(path); })
      .then(home, [channel, path, langs](bool isPdf) { return channel.recognizeText(path, isPdf, langs); })
      .unwrap()
      .onCanceled([] { return QString(); });
}

}  // namespace

bool OcrService::looksLikePdf(const QString& path) {
  QFile file(path);
  if (file.open(QIODevice::ReadOnly)) {
    const QByteArray head = file.read(5);
    if (head.size() == 5) return head == "%PDF-";
  }
  return path.toLower().endsWith(QStringLiteral(".pdf"));
}

QFuture<QString> OcrService::recognizeTextFromPath(const QString& path, const QStringList& langs) const {
  if (path.isEmpty()) return readyText({});
  return askHost(channel_, path, langs);
}

QFuture<QString> OcrService::recognizeTextFromBytes(const QByteArray& bytes, bool isPdf,
                                                    const QStringList& langs) const {
  if (bytes.isEmpty()) return readyText({});
  MethodChannelRegistry* home = channel_.registry();
  if (!home) return readyText({});
  const OcrTempFolder folder = folder_;
  const OcrChannelClient channel = channel_;
  return QtConcurrent::run([folder, bytes, isPdf] {
           return std::make_shared<std::optional<OcrTempFile>>(
               folder.createFile(bytes, isPdf ? QStringLiteral("pdf") : QStringLiteral("png")));
         })
      .then(home,
            [channel, langs](SharedTempFile file) {
              if (!file->has_value()) return readyText({});
              return askHost(channel, (*file)->path(), langs).then([file](const QString& text) {
                file->reset();  // the call is over: the file goes now
                return text;
              });
            })
      .unwrap()
      .onCanceled([] { return QString(); });
}

QFuture<void> OcrService::sweepStaleOcrTempFiles() {
  // Once per process: a second window starting later must not sweep away
  // a file that the first one is recognising (the files' locks guard that
  // too, and guard against other Pellorin processes).
  static QMutex mutex;
  static std::optional<QFuture<void>> started;
  QMutexLocker lock(&mutex);
  if (!started) {
    started = QtConcurrent::run([] {
      const int removed = OcrTempFolder(OcrTempFolder::defaultPath()).sweep();
      if (removed > 0) qCInfo(lcOcr) << "removed" << removed << "stale OCR temporary files";
    });
  }
  return *started;
}

const Provider<OcrService> ocrServiceProvider{"ocrServiceProvider", [](ProviderScope& scope) {
  return std::make_shared<OcrService>(
      OcrChannelClient(hostChannels(scope, QLatin1StringView(ocr_channel::kName))));
}};

}  // namespace pellorin
