// OcrChannelHandler (host): answers "recognizeText" on the main window's
// channel ocr_channel::kName.
//
// Usage (host start-up):
//   OcrChannelHandler::attach(mainWindowChannels, moduleOcrEngine());
//
// Arguments: a map with "path" (string, not empty), "isPdf" (bool;
// otherwise the path's ending ".pdf", any case, decides) and "langs" (list
// of strings; otherwise none). Anything else without a usable path answers
// the error "args" / "recognizeText requires a non-empty 'path'". Language
// codes outside the application's table are dropped before they reach the
// engine (they name files there). Other method names answer "not
// implemented".
//
// Once the arguments are accepted the answer is always a text, possibly
// empty (unreadable file, failed or throwing recognition). The handler
// returns at once; the work runs on the channel's own pool, at most two
// recognitions at a time (each is heavy on memory and CPU; more would only
// queue inside the machine), and the answer is delivered on the main
// thread.
//
// Lifetime: the instance is a child of the registry it is attached to (the
// main window's), so it lives as long as that window; liveInstance() finds
// it. Its destruction cancels running recognitions and waits for them.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QThreadPool>

#include <expected>
#include <functional>

#include "pellorin/app/method_channel_registry.h"

namespace pellorin::host {

struct OcrJob {
  QString path;
  bool isPdf = false;
  QStringList languages;

  friend bool operator==(const OcrJob&, const OcrJob&) = default;
};

// Runs one recognition; `cancel` points at an int that turns non-zero when
// nobody waits for the answer any more. May be called on several threads
// at once.
using OcrEngine = std::function<QString(const OcrJob& job, const int* cancel)>;

class OcrChannelHandler : public QObject {
  Q_OBJECT
 public:
  static constexpr int kMaxConcurrentCalls = 2;

  // Installs the handler on `registry`, replacing (and destroying) an
  // instance attached earlier. Call on the registry's thread.
  static OcrChannelHandler* attach(MethodChannelRegistry& registry, OcrEngine engine);
  [[nodiscard]] static OcrChannelHandler* liveInstance();

  // The checks above, as a job or the "args" error.
  [[nodiscard]] static std::expected<OcrJob, MethodError> parseArguments(const QVariant& arguments);

  ~OcrChannelHandler() override;

 private:
  OcrChannelHandler(MethodChannelRegistry& registry, OcrEngine engine);
  void handle(const MethodCall& call, const MethodReply& reply);

  OcrEngine engine_;
  int cancel_ = 0;  // set through std::atomic_ref
  QThreadPool pool_;
};

}  // namespace pellorin::host
