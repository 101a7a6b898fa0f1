/*
 * Turns Qt critical and fatal messages and caught exceptions into entries of the process crash
 * log. install() runs once: it creates the shared CrashLogService and installs messageHandler
 * ahead of any earlier handler, which still receives every message. guard() and guardToolkit()
 * catch everything their body throws and name the exception's type through the C++ ABI. They pass
 * it through recordException() to the matching record function, which adds the calling thread's
 * stack trace and queues the entry without waiting.
 */
#include "core/services/crash_zone.h"

#include <QtGlobal>

#include <atomic>
#include <cxxabi.h>
#include <execinfo.h>
#include <memory>
#include <mutex>
#include <typeinfo>

#include "core/services/crash_log_service.h"
#include "pellorin/app/exception_message.h"

namespace pellorin {
namespace {

std::once_flag gInstallOnce;
std::atomic<bool> gInstalled{false};
QtMessageHandler gPreviousHandler = nullptr;
// Set while this thread records a message, so a critical message raised during recording is passed
// on but not recorded again.
thread_local bool tInHandler = false;

std::shared_ptr<CrashLogService> log() { return CrashLogService::processInstance(); }

void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // Critical and fatal messages are how Qt itself reports failures it
  // could not handle; warnings are too common to be crashes.
  if ((type == QtCriticalMsg || type == QtFatalMsg) && !tInHandler) {
    tInHandler = true;
    // The default category is left out: qCritical from it gives "QtCriticalMsg: text", and one
    // from category "app.io" gives "QtCriticalMsg (app.io): text".
    const QString where = context.category != nullptr && qstrcmp(context.category, "default") != 0
                              ? QString::fromLatin1(context.category)
                              : QString();
    CrashZone::recordToolkitError(type == QtFatalMsg ? QStringLiteral("QtFatalMsg") : QStringLiteral("QtCriticalMsg"),
                                  where, message);
    tInHandler = false;
  }
  if (gPreviousHandler != nullptr) gPreviousHandler(type, context, message);
}

QString demangle(const char* name) {
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, released here with std::free; a failed demangle
  // falls back to the raw name.
  std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
  return status == 0 && out ? QString::fromLatin1(out.get()) : QString::fromLatin1(name);
}

}  // namespace

void CrashZone::install() {
  std::call_once(gInstallOnce, [] {
    // The service is made here, before any window, so both windows and the
    // hooks share it (crashLogServiceProvider returns this instance).
    CrashLogService::setProcessInstance(
        std::make_shared<CrashLogService>(CrashLogService::defaultFilePath()));
    gPreviousHandler = qInstallMessageHandler(messageHandler);
    gInstalled = true;
  });
}

bool CrashZone::installed() { return gInstalled; }

QString CrashZone::toolkitMessage(const QString& errorClass, const QString& context, const QString& text) {
  QString m = errorClass;
  if (!context.isEmpty()) m += QStringLiteral(" (") + context + QLatin1Char(')');
  return m + QStringLiteral(": ") + text;
}

void CrashZone::recordToolkitError(const QString& errorClass, const QString& context, const QString& text) {
  (void)log()->recordError(toolkitMessage(errorClass, context, text), currentStackTrace());
}

void CrashZone::recordUncaught(const QString& errorClass, const QString& text) {
  (void)log()->recordError(errorClass + QStringLiteral(": ") + text, currentStackTrace());
}

QString CrashZone::errorClassOf(std::exception_ptr error) {
  try {
    // Rethrowing is how the exception_ptr is inspected. A std::exception reports its dynamic type,
    // and any other thrown type is named from the ABI's current exception type.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return demangle(typeid(e).name());
  } catch (...) {
    const std::type_info* t = abi::__cxa_current_exception_type();
    return t != nullptr ? demangle(t->name()) : QStringLiteral("unknown");
  }
}

void CrashZone::recordException(std::exception_ptr error, const QString& context, bool toolkit) {
  const QString text = exceptionMessage(error);
  const QString cls = errorClassOf(error);
  if (toolkit) {
    recordToolkitError(cls, context, text);
  } else {
    recordUncaught(cls, text);
  }
}

bool CrashZone::guard(const std::function<void()>& body) {
  try {
    body();
    return true;
  } catch (...) {
    recordException(std::current_exception(), {}, false);
    return false;
  }
}

bool CrashZone::guardToolkit(const QString& context, const std::function<void()>& body) {
  try {
    body();
    return true;
  } catch (...) {
    recordException(std::current_exception(), context, true);
    return false;
  }
}

QString CrashZone::currentStackTrace() {
  // At most 64 frames are taken. If backtrace_symbols returns null, the loop does not run and the
  // trace is empty; five frames give lines #0 to #3.
  void* frames[64];
  const int n = backtrace(frames, 64);
  std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, n), std::free);
  QString out;
  // Frame 0 is this function.
  for (int i = 1; i < n && symbols; ++i) {
    out += QStringLiteral("#%1 %2\n").arg(i - 1).arg(QString::fromLocal8Bit(symbols.get()[i]));
  }
  return out;
}

}  // namespace pellorin
