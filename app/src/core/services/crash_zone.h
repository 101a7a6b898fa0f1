// CrashZone: records every error the application did not handle in the
// process's crash log, and keeps the application running.
//
//   - Errors the toolkit reports while building, laying out or painting a
//     view (an exception out of a paint or resize event, a route builder,
//     a qCritical/qFatal message) become entries
//     "<error class> (<context>): <text>".
//   - Any other exception that reaches the event loop (a timer, a queued
//     call, a continuation) becomes an entry "<error class>: <text>".
// Each entry carries the stack at the point the error was caught. Nothing
// is shown to the user; the console still gets the message as before.
//
// Usage:
//   CrashZone::install();                       // once per process; later calls do nothing
//   CrashZone::guard([&] { buildEverything(); });
//
// There is one crash log service per process: install() makes it and puts
// it in CrashLogService's process-wide slot, where crashLogServiceProvider
// finds it from every window. Thread safety: install() on the GUI thread;
// the record and guard functions from any thread.
#pragma once

#include <QString>

#include <exception>
#include <functional>

namespace pellorin {

class CrashLogService;

class CrashZone {
 public:
  static void install();
  [[nodiscard]] static bool installed();

  // Runs `body`; an exception out of it is recorded as uncaught. True when
  // the body returned normally.
  static bool guard(const std::function<void()>& body);
  // Runs `body`; an exception out of it is recorded as a toolkit error with
  // the context ("building route /settings"). True when it returned normally.
  static bool guardToolkit(const QString& context, const std::function<void()>& body);

  // The entry texts, exposed for the application object and tests.
  static void recordToolkitError(const QString& errorClass, const QString& context, const QString& text);
  static void recordUncaught(const QString& errorClass, const QString& text);
  static void recordException(std::exception_ptr error, const QString& context, bool toolkit);

  // "<class> (<context>): <text>", the context part only when there is one.
  [[nodiscard]] static QString toolkitMessage(const QString& errorClass, const QString& context, const QString& text);
  // The readable class name of a caught exception ("std::runtime_error").
  [[nodiscard]] static QString errorClassOf(std::exception_ptr error);
  // The calling thread's stack, one frame a line.
  [[nodiscard]] static QString currentStackTrace();
};

}  // namespace pellorin
