/*
 * Extracts a legacy workbook by running a separate reader program. xls_reader_path locates the
 * program. xls_extract_with runs it over the bytes under a deadline and an output cap, decodes its
 * output with decode_xls_sheets and renders the sheets with render_workbook. A non-UTF-8 result
 * text is decoded lossily rather than failing.
 */
#include "readers/parser_xls.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "core/utf8.h"
#include "readers/helper_process.h"
#include "readers/workbook.h"
#include "readers/xls_wire.h"

namespace pellorin {
namespace {

constexpr const char* kReaderName = "pellorin_xls_reader";

std::unexpected<EngineError> open_error(std::string message) {
  return engine_error(EngineErrorKind::ParseFailed, "XLS open error: " + std::move(message));
}

// A candidate must be a regular file that this process may execute; a filesystem error counts as
// not a program.
bool is_program(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}

}  // namespace

std::string xls_reader_path() {
  std::vector<std::filesystem::path> candidates;
  Dl_info info{};
  // dladdr on this function's own address names the module that holds it: the shared library, or
  // the executable when the engine is linked statically.
  if (::dladdr(reinterpret_cast<const void*>(&xls_reader_path), &info) != 0 && info.dli_fname != nullptr) {
    candidates.push_back(std::filesystem::path(info.dli_fname).parent_path() / kReaderName);
  }
  std::error_code ec;
  // For an executable "/x/bin/test" this candidate is "/x/lib/pellorin_xls_reader"; if the link
  // cannot be read, only the dladdr candidate remains.
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) candidates.push_back(exe.parent_path().parent_path() / "lib" / kReaderName);
  for (const auto& c : candidates) {
    if (is_program(c)) return c.string();
  }
  return {};
}

Expected<ExtractedDocument> xls_extract_with(std::string_view bytes, const std::string& reader,
                                             std::chrono::milliseconds deadline) {
  if (reader.empty()) return open_error(std::string("cannot start a reader process: ") + kReaderName + " not found");
  HelperLimits limits;
  limits.deadline = deadline;
  limits.max_output = kMaxXlsWireBytes;
#ifdef PELLORIN_HELPERS_INHERIT_STDERR
  limits.inherit_stderr = true;  // sanitizer builds: reports go to the test log
#endif
  auto payload = run_helper(reader, {}, bytes, limits);
  if (!payload) {
    // A sanitizer exit is recognised only by the exact error text run_helper gives for exit status
    // kXlsReaderSanitizerExit; any change to that wording turns it into a plain process error.
    if (payload.error() == "reader process exited with status " + std::to_string(kXlsReaderSanitizerExit)) {
      return open_error("reader process reported a memory error");
    }
    return open_error(payload.error());
  }
  auto sheets = decode_xls_sheets(*payload);
  if (!sheets) return std::unexpected(std::move(sheets.error()));
  auto doc = render_workbook(*sheets);
  // An error from render_workbook is returned unchanged; only a successful text is repaired.
  if (doc && !utf8::is_valid(doc->text)) doc->text = utf8::decode_lossy(doc->text);
  return doc;
}

Expected<ExtractedDocument> xls_extract(std::string_view bytes) {
  return xls_extract_with(bytes, xls_reader_path(), kXlsReaderDeadline);
}

}  // namespace pellorin
