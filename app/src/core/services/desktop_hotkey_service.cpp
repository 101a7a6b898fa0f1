#include "core/services/desktop_hotkey_service.h"

#include "core/services/input_limits.h"

#include <QPromise>
#include <QTimer>

#include "core/bridge/ffi_bridge.h"
#include "core/channels/window_message_hub.h"
#include "core/logging/app_log.h"
#include "core/providers/app_providers.h"
#include "pellorin/app/exception_message.h"
#include "pellorin/app/platform_services.h"

namespace pellorin {
namespace {

QFuture<void> finished() {
  QPromise<void> p;
  p.start();
  p.finish();
  return p.future();
}

QFuture<std::optional<QString>> readClipboard(int timeoutMs) {
  ClipboardAccessService* clipboard = PlatformServices::instance().clipboard();
  if (clipboard == nullptr) {
    QPromise<std::optional<QString>> none;
    none.start();
    none.addResult(std::nullopt);
    none.finish();
    return none.future();
  }
  return clipboard->readText(timeoutMs);
}

QString nothingSelectedNotice() {
  return QStringLiteral("Nothing was selected. Select some text, then press Ctrl+Shift+S again.");
}

QString tooLargeNotice(const QString& reason) {
  return reason + QStringLiteral(" Nothing was sanitized or pasted, and your clipboard is as it was before.");
}

QString sanitizeFailedNotice(const QString& reason) {
  const QString what = QStringLiteral("The selection could not be sanitized");
  const QString after = QStringLiteral(" Nothing was pasted and your clipboard is as it was before.");
  if (reason.trimmed().isEmpty()) return what + u'.' + after;
  QString r = reason.trimmed();
  if (!r.endsWith(u'.')) r += u'.';
  return what + QStringLiteral(": ") + r + after;
}

}  // namespace

const Provider<DesktopHotkeyService> desktopHotkeyProvider{
    "desktopHotkeyProvider", [](ProviderScope& scope) {
      return std::make_shared<DesktopHotkeyService>(scope, scope.read(desktopIntegrationProvider));
    }};

// One press: the steps chained on the GUI thread, each started by the
// previous one's answer. Kept alive by the continuations that hold it.
class DesktopHotkeyService::Flow : public std::enable_shared_from_this<Flow> {
 public:
  Flow(DesktopHotkeyService& service) : service_(service) { clock_.start(); }

  QFuture<InstantSanitizeOutcome> run() {
    promise_.start();
    auto self = shared_from_this();
    service_.desktop_.beginCapture().then(&service_, [self] {
      self->service_.timings_.captured = self->clock_.elapsed();
      self->readPrevious();
    });
    return promise_.future();
  }

 private:
  void readPrevious() {
    auto self = shared_from_this();
    readClipboard(kClipboardReadTimeoutMs)
        .then(&service_,
              [self](std::optional<QString> text) {
                self->current_ = std::move(text);
                self->copy();
              })
        .onFailed(&service_, [self] { self->copy(); });
  }

  void copy() {
    // While an earlier result waits in the pop-up the clipboard holds that
    // press's selection; what the user had before it is still the earlier
    // clipboard to put back.
    previous_ = service_.pending_ ? service_.pending_->previous : current_;
    service_.pending_.reset();
    auto self = shared_from_this();
    service_.desktop_.copySelection().then(&service_, [self](bool copied) {
      self->service_.timings_.copied = self->clock_.elapsed();
      self->copied_ = copied;
      self->poll(0);
    });
  }

  void poll(int round) {
    if (round >= kPollRounds) return captured(std::nullopt);
    auto self = shared_from_this();
    QTimer::singleShot(kPollIntervalMs, &service_, [self, round] {
      readClipboard(kClipboardReadTimeoutMs)
          .then(&self->service_,
                [self, round](std::optional<QString> text) {
                  if (text) self->sawText_ = true;
                  const bool fresh = text && !text->isEmpty() && (!self->current_ || *text != *self->current_);
                  if (fresh) return self->captured(std::move(text));
                  self->poll(round + 1);
                })
          .onFailed(&self->service_, [self, round] { self->poll(round + 1); });
    });
  }

  void captured(std::optional<QString> text) {
    service_.timings_.polled = clock_.elapsed();
    if (!copied_ || !text || text->trimmed().isEmpty()) {
      return fail(InstantSanitizeOutcome::captureFailed, nothingSelectedNotice());
    }
    // Refused before any work, as a file over the limit is.
    if (const auto tooLarge = textTooLargeForMemory(QStringLiteral("The selection"), *text, availableMemoryBytes())) {
      return fail(InstantSanitizeOutcome::sanitizeFailed, tooLargeNotice(*tooLarge));
    }
    const SanitizeConfig config = service_.scope_.read(effectiveSanitizeConfigProvider).value();
    auto self = shared_from_this();
    const QString original = *text;
    service_.sanitizer_(original, config)
        .then(&service_,
              [self, original, config](const SanitizeResult& result) {
                self->service_.timings_.sanitized = self->clock_.elapsed();
                if (!result.isSuccess()) {
                  return self->fail(InstantSanitizeOutcome::sanitizeFailed,
                                    sanitizeFailedNotice(result.failure().message));
                }
                const SanitizeSuccess& ok = result.success();
                // The chip claims names were looked for; only true with a
                // name model in the engine.
                const bool names = config.deepScan && self->service_.namesDetected_();
                self->present(InstantSanitizePayload{original, ok.markdown.toString(), ok.redactions, names, {}});
              })
        .onFailed(&service_, [self] {
          self->fail(InstantSanitizeOutcome::sanitizeFailed, sanitizeFailedNotice(QString()));
        });
  }

  void present(const InstantSanitizePayload& payload) {
    // The clipboard keeps the copied selection; the capture stays until the
    // pop-up reports what the user did, and with it what to put back.
    service_.pending_ = Pending{previous_, payload.sanitized};
    auto self = shared_from_this();
    // Qt 6.4 skips a .then() and an .onFailed() alike after a cancelled
    // future: without .onCanceled() a presenter whose window went away
    // would leave the flow running, and every later press dropped.
    service_.presenter_(payload)
        .then(&service_, [self] { self->done(InstantSanitizeOutcome::delivered); })
        .onCanceled(&service_, [self] { self->done(InstantSanitizeOutcome::delivered); })
        .onFailed(&service_, [self] { self->done(InstantSanitizeOutcome::delivered); });
  }

  // The copied selection must not stay on the clipboard unsanitized, and the
  // user is told why nothing came up.
  void fail(InstantSanitizeOutcome outcome, const QString& notice) {
    // A clipboard without text that the copy left alone (an image, say)
    // stays as it is.
    if (previous_ || current_ || sawText_) service_.restoreClipboard(previous_);
    auto self = shared_from_this();
    service_.desktop_.cancelCapture().then(&service_, [self, outcome, notice] {
      self->service_.presenter_(InstantSanitizePayload::noticeOnly(notice))
          .then(&self->service_, [self, outcome] { self->done(outcome); })
          .onCanceled(&self->service_, [self, outcome] { self->done(outcome); })
          .onFailed(&self->service_, [self, outcome] { self->done(outcome); });
    });
  }

  void done(InstantSanitizeOutcome outcome) {
    if (promise_.future().isFinished()) return;
    service_.timings_.presented = clock_.elapsed();
    promise_.addResult(outcome);
    promise_.finish();
  }

  DesktopHotkeyService& service_;
  QElapsedTimer clock_;
  QPromise<InstantSanitizeOutcome> promise_;
  std::optional<QString> current_;   // the clipboard's text at the press
  std::optional<QString> previous_;  // what to put back
  bool copied_ = false;
  bool sawText_ = false;  // a poll found text on the clipboard
};

DesktopHotkeyService::DesktopHotkeyService(ProviderScope& scope, DesktopIntegration& desktop, QObject* parent)
    : QObject(parent), scope_(scope), desktop_(desktop) {
  sanitizer_ = [](QString text, SanitizeConfig config) {
    return FfiBridge::sanitizeOnWorker(std::move(text), std::move(config));
  };
  presenter_ = [this](const InstantSanitizePayload& payload) { return desktop_.showInstantWindow(payload); };
  namesDetected_ = [this] { return scope_.read(ffiBridgeProvider).supportsDeepScan(); };
  bindPopupActions();
}

QFuture<void> DesktopHotkeyService::start() {
  if (running_) return finished();
  auto done = std::make_shared<QPromise<void>>();
  done->start();
  QFuture<void> future = done->future();
  if (caps_) {
    registerIfAllowed(done);
  } else {
    desktop_.caps().then(this, [this, done](const DesktopIntegrationCaps& caps) {
      caps_ = caps;
      registerIfAllowed(done);
    });
  }
  return future;
}

void DesktopHotkeyService::registerIfAllowed(const std::shared_ptr<QPromise<void>>& done) {
  if (!caps_ || !caps_->hotkeyAvailable || !caps_->injectKeystrokes || registered_) return done->finish();
  const PreferencesService* prefs = PlatformServices::instance().preferences();
  const QVariant stored = prefs != nullptr ? prefs->value(QString::fromLatin1(kEnabledPreference)) : QVariant();
  if (stored.isValid() && !stored.toBool()) return done->finish();
  QPointer<DesktopHotkeyService> self(this);
  desktop_.registerGlobalHotkey([self] {
            if (self) (void)self->runFlow();
          })
      .then(this, [this, done](bool ok) {
        registered_ = ok;
        done->finish();
      });
}

QFuture<void> DesktopHotkeyService::setEnabled(bool enabled) {
  if (PreferencesService* prefs = PlatformServices::instance().preferences(); prefs != nullptr) {
    prefs->setValue(QString::fromLatin1(kEnabledPreference), enabled);
  }
  if (enabled) {
    caps_.reset();
    return start();
  }
  return desktop_.unregisterGlobalHotkey().then(this, [this] { registered_ = false; });
}

QFuture<std::optional<InstantSanitizeOutcome>> DesktopHotkeyService::runFlow() {
  if (running_) {
    QPromise<std::optional<InstantSanitizeOutcome>> none;
    none.start();
    none.addResult(std::nullopt);
    none.finish();
    return none.future();
  }
  // Set before the first wait: two quick presses start one flow.
  running_ = true;
  timings_ = {};
  auto flow = std::make_shared<Flow>(*this);
  // A flow that ends without an outcome (a step's future cancelled and its
  // Flow let go) still frees the hot key for the next press.
  return flow->run()
      .then(this,
            [this](InstantSanitizeOutcome outcome) {
              running_ = false;
              Q_EMIT flowFinished(outcome);
              return std::optional<InstantSanitizeOutcome>(outcome);
            })
      .onCanceled(this, [this] {
        running_ = false;
        return std::optional<InstantSanitizeOutcome>();
      });
}

void DesktopHotkeyService::bindPopupActions() {
  QPointer<DesktopHotkeyService> self(this);
  WindowMessageHub::instance().setActionHandler(this, [self](PopupAction action) {
    return self ? self->handlePopupAction(action) : WindowMessageHub::ready(false);
  });
}

void DesktopHotkeyService::restoreClipboard(const std::optional<QString>& previous) {
  ClipboardAccessService* clipboard = PlatformServices::instance().clipboard();
  if (clipboard == nullptr) return;
  try {
    // A clipboard that held no text before holds none again; one that
    // held an empty text gets it back.
    if (previous) {
      clipboard->setText(*previous);
    } else {
      clipboard->clear();
    }
  } catch (const std::exception& e) {
    qCInfo(lcDesktop).noquote() << QStringLiteral("clipboard restore failed: ") + exceptionMessage(e);
  }
}

QFuture<bool> DesktopHotkeyService::handlePopupAction(PopupAction action) {
  switch (action) {
    case PopupAction::replace:
      // The paste takes whatever the clipboard holds: make sure it is the
      // sanitized text, never the selection that was copied.
      if (pending_) {
        if (ClipboardAccessService* clipboard = PlatformServices::instance().clipboard(); clipboard != nullptr) {
          clipboard->setText(pending_->sanitized);
        }
        pending_.reset();
      }
      return desktop_.pasteIntoCapturedTarget();
    case PopupAction::copied:
    case PopupAction::closed:
      // Closed without a choice: the copied selection goes, the earlier
      // clipboard comes back. Copied: the pop-up put the sanitized text there.
      if (pending_ && action == PopupAction::closed) restoreClipboard(pending_->previous);
      pending_.reset();
      return desktop_.cancelCapture().then(this, [] { return true; });
  }
  return WindowMessageHub::ready(false);
}

}  // namespace pellorin
