/*
 * Turns "recognizeText" calls on the host channel into OCR jobs that run on a thread pool of the
 * handler's own. handle() checks the method name and, through parseArguments(), the arguments,
 * then queues the engine call; every accepted job replies with a text, empty when the engine
 * throws. attach() keeps one live instance per process in gLiveInstance. The destructor raises
 * cancel_, drops queued jobs and waits for running ones before it unregisters, so the pointer to
 * cancel_ that each job holds stays valid while the job runs.
 */
#include "ocr_channel_handler.h"

#include <QMetaType>
#include <QVariantHash>
#include <QVariantMap>

#include <atomic>

#include "host_log.h"
#include "pellorin/app/exception_message.h"
#include "pellorin/app/host_contract.h"
#include "pellorin/app/ocr_languages.h"

namespace pellorin::host {

namespace {

// Guarded pointer: it reads null once the instance is destroyed, for example along with its
// registry, so attach() and liveInstance() never see a dangling instance.
QPointer<OcrChannelHandler> gLiveInstance;

MethodError argsError() {
  return MethodError{QLatin1StringView(channel_error::kArgs), QStringLiteral("recognizeText requires a non-empty 'path'"), {}};
}

bool isString(const QVariant& v) { return v.typeId() == QMetaType::QString; }

// Accepts a string list, or a variant list made only of strings; a single non-string item rejects
// the whole list, which parseArguments then turns into no languages at all.
std::optional<QStringList> stringList(const QVariant& v) {
  if (v.typeId() == QMetaType::QStringList) return v.toStringList();
  if (v.typeId() != QMetaType::QVariantList) return std::nullopt;
  QStringList out;
  for (const QVariant& item : v.toList()) {
    if (!isString(item)) return std::nullopt;
    out.append(item.toString());
  }
  return out;
}

}  // namespace

std::expected<OcrJob, MethodError> OcrChannelHandler::parseArguments(const QVariant& arguments) {
  QVariantMap args;
  if (arguments.typeId() == QMetaType::QVariantMap)
    args = arguments.toMap();
  else if (arguments.typeId() == QMetaType::QVariantHash)
    args = arguments.toMap();
  else
    return std::unexpected(argsError());
  const QVariant path = args.value(QLatin1StringView(ocr_channel::kPath));
  if (!isString(path) || path.toString().isEmpty()) return std::unexpected(argsError());

  OcrJob job;
  job.path = path.toString();
  const QVariant isPdf = args.value(QLatin1StringView(ocr_channel::kIsPdf));
  // An explicit bool wins; otherwise "scan.PDF" counts as a PDF because the path is lowercased
  // before the suffix test.
  job.isPdf = isPdf.typeId() == QMetaType::Bool ? isPdf.toBool() : job.path.toLower().endsWith(QStringLiteral(".pdf"));
  job.languages = supportedOcrLanguages(stringList(args.value(QLatin1StringView(ocr_channel::kLangs))).value_or(QStringList()));
  return job;
}

OcrChannelHandler* OcrChannelHandler::attach(MethodChannelRegistry& registry, OcrEngine engine) {
  // The old instance goes first: its destructor clears this channel's handler on its registry,
  // which would otherwise remove the handler installed below.
  delete gLiveInstance.data();
  auto* instance = new OcrChannelHandler(registry, std::move(engine));
  registry.setMethodCallHandler(QLatin1StringView(ocr_channel::kName), ChannelSide::host,
                                [instance](const MethodCall& call, MethodReply reply) { instance->handle(call, reply); });
  gLiveInstance = instance;
  return instance;
}

OcrChannelHandler* OcrChannelHandler::liveInstance() { return gLiveInstance.data(); }

OcrChannelHandler::OcrChannelHandler(MethodChannelRegistry& registry, OcrEngine engine)
    : QObject(&registry), engine_(std::move(engine)) {
  pool_.setMaxThreadCount(kMaxConcurrentCalls);
  pool_.setObjectName(QStringLiteral("pellorin.ocr"));
}

OcrChannelHandler::~OcrChannelHandler() {
  // Raised before the waits below, so running engines can stop early.
  std::atomic_ref<int>(cancel_).store(1);
  pool_.clear();  // queued calls answer "no_reply" through their dropped replies
  pool_.waitForDone();
  if (auto* registry = qobject_cast<MethodChannelRegistry*>(parent()))
    registry->setMethodCallHandler(QLatin1StringView(ocr_channel::kName), ChannelSide::host, {});
}

void OcrChannelHandler::handle(const MethodCall& call, const MethodReply& reply) {
  if (call.method != QLatin1StringView(ocr_channel::kRecognizeText)) {
    reply.notImplemented();
    return;
  }
  std::expected<OcrJob, MethodError> job = parseArguments(call.arguments);
  if (!job) {
    reply.send(MethodResult::failure(job.error()));
    return;
  }
  pool_.start([engine = engine_, job = std::move(*job), reply, cancel = &cancel_] {
    QString text;
    try {
      text = engine(job, cancel);
    } catch (...) {
      qCWarning(lcOcr).noquote() << "text recognition failed:" << currentExceptionMessage();
    }
    reply.success(text);
  });
}

}  // namespace pellorin::host
