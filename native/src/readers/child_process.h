// run_in_child: runs a piece of work in a forked child process and brings
// back the bytes it returns.
//
//   auto bytes = run_in_child([&] { return parse_with_library(input); }, 30s);
//   if (!bytes) ...;   // the child crashed, hung or could not start
//
// For libraries we cannot trust with hostile input (FreeXL reads past its
// buffers on some malformed workbooks): whatever the library does wrong
// stays in the child, which is killed at the deadline if it hangs. The child
// inherits a copy of the caller's memory, so `work` may read anything the
// caller can; it must not rely on other threads (the child has only the
// calling thread) and its result must be plain bytes.
//
// Errors: "cannot start a reader process: ...", "reader process stopped by
// signal N", "reader process exited with status N", "reader process timed
// out after N ms". Thread safety: any thread may call it; each call has its
// own child and pipe.
#pragma once

#include <chrono>
#include <expected>
#include <functional>
#include <string>

namespace pellorin {

[[nodiscard]] std::expected<std::string, std::string> run_in_child(const std::function<std::string()>& work,
                                                                  std::chrono::milliseconds deadline);

}  // namespace pellorin
