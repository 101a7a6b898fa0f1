// The one way the application and the host program's channel handlers
// turn an exception into text, for failure messages, channel errors and log
// lines.
//
// what() is read as UTF-8: our own messages and the standard library's are
// ASCII or UTF-8, and the locale's 8-bit codec would garble the rest on a
// system without a UTF-8 locale. An exception that does not derive from
// std::exception reads kUnknownExceptionMessage.
//
// Usage, in a catch-all that must not let anything escape:
//   try { work(); } catch (...) { return failure(currentExceptionMessage()); }
//
// Thread safety: pure functions; any thread.
#pragma once

#include <QString>

#include <exception>

namespace pellorin {

inline constexpr char kUnknownExceptionMessage[] = "unknown error";

[[nodiscard]] QString exceptionMessage(const std::exception& error);
// Rethrows `error` to read it; an empty pointer reads kUnknownExceptionMessage.
[[nodiscard]] QString exceptionMessage(const std::exception_ptr& error);
// The exception being handled; call only inside a catch block.
[[nodiscard]] QString currentExceptionMessage();

}  // namespace pellorin
