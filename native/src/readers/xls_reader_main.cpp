// pellorin_xls_reader: the engine's helper program for legacy workbooks.
// Reads a workbook from standard input, writes its sheets (xls_wire.h) to
// standard output and exits 0; any other end is a failure of that one
// workbook (parser_xls.h starts it).
//
// Its memory holds only this workbook: whatever FreeXL reads past its
// buffers can come from nowhere else.
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <new>
#include <string>

#include "pellorin_common/no_core_dumps.h"
#include "readers/xls_sheets.h"
#include "readers/xls_wire.h"

// In sanitizer builds a report must end the program with a status of its
// own, so the engine (and its tests) can tell it from an ordinary failure.
static_assert(pellorin::kXlsReaderSanitizerExit == 86, "the options below spell the status out");
extern "C" const char* __asan_default_options() { return "exitcode=86:abort_on_error=0:detect_leaks=1"; }
extern "C" const char* __ubsan_default_options() { return "exitcode=86:halt_on_error=1:print_stacktrace=1"; }

// GCC announces AddressSanitizer with __SANITIZE_ADDRESS__; clang (before
// version 20) only through __has_feature. Missing it under clang put the
// address-space cap on a sanitizer build, whose shadow memory cannot be
// reserved under it, so the program died before reading a byte.
#if defined(__SANITIZE_ADDRESS__)
#define PELLORIN_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELLORIN_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool read_all(int fd, std::string& out) {
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    out.append(buf, static_cast<std::size_t>(n));
  }
}

}  // namespace

int main() {
  // A crash must not leave a core dump holding the document.
  (void)pellorin::disable_core_dumps();
#if !defined(PELLORIN_ADDRESS_SANITIZER) && !defined(PELLORIN_NO_MEMORY_LIMIT)
  // FreeXL keeps a 16-byte slot for every cell of every sheet's stated
  // range; a hostile file's allocations fail here instead of pressing the
  // whole machine (address sanitizer builds reserve far more address space).
  constexpr rlim_t kAddressSpaceLimit = rlim_t{4} << 30;
  const rlimit memory{kAddressSpaceLimit, kAddressSpaceLimit};
  (void)setrlimit(RLIMIT_AS, &memory);
#endif

  using pellorin::EngineErrorKind;
  std::string reply;
  try {
    std::string bytes;
    if (!read_all(0, bytes)) return 2;
    reply = pellorin::encode_xls_sheets(pellorin::read_xls_sheets(bytes));
  } catch (const std::bad_alloc&) {
    reply = pellorin::encode_xls_sheets(
        pellorin::engine_error(EngineErrorKind::ParseFailed, "XLS open error: insufficient memory"));
  } catch (const std::exception& e) {
    reply = pellorin::encode_xls_sheets(
        pellorin::engine_error(EngineErrorKind::ParseFailed, std::string("XLS open error: ") + e.what()));
  }
  return write_all(1, reply) ? 0 : 3;
}
