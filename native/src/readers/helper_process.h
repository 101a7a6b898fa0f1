// run_helper: runs one of our helper programs on some bytes and brings back
// what it writes, within a deadline.
//
//   auto out = run_helper(reader_path, {}, bytes, {.deadline = 30s, .max_output = n});
//   if (!out) ...;   // it could not start, crashed, hung, failed or said too much
//
// For libraries we cannot trust with hostile input (FreeXL reads past its
// buffers on some malformed workbooks): the library runs in a process whose
// memory holds nothing but that input, started with posix_spawn (no copy of
// the caller, whose other threads may hold allocator or library locks). The
// input arrives on the helper's standard input as an anonymous in-memory
// file (never the disk), its output leaves through a pipe; the helper gets
// an empty environment, default signal handling, and no file descriptor of
// ours beyond those three: standard error goes to /dev/null unless
// `inherit_stderr` (sanitizer builds, whose reports should reach the test
// log).
//
// Errors: "cannot start a reader process: ...", "reader process stopped by
// signal N", "reader process exited with status N", "reader process timed
// out after N ms", "reader process output exceeds N bytes".
// Thread safety: any thread may call it; each call has its own process,
// file and pipe.
#pragma once

#include <chrono>
#include <cstddef>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace pellorin {

struct HelperLimits {
  std::chrono::milliseconds deadline{30'000};
  std::size_t max_output = 0;
  bool inherit_stderr = false;
};

[[nodiscard]] std::expected<std::string, std::string> run_helper(const std::string& program,
                                                                const std::vector<std::string>& args,
                                                                std::string_view input, const HelperLimits& limits);

}  // namespace pellorin
