// The C interface: request decoding, the pipeline call and the result
// record. Nothing thrown inside the engine crosses this file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine_error.h"
#include "core/huge_pages.h"
#include "core/release_pages.h"
#include "core/utf8.h"
#include "core/wipe.h"
#include "ner/ner_detect.h"
#include "pellorin/pellorin_native.h"
#include "pii/findings_json.h"
#include "pipeline.h"

#define PELLORIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace pellorin {
namespace {

struct FileCloser {
  int fd;
  ~FileCloser() {
    if (fd >= 0) ::close(fd);
  }
};

// The read buffer of read_file, wiped when it goes: it held the file.
struct ReadBuffer {
  char bytes[1 << 16];
  ~ReadBuffer() { wipe(bytes, sizeof bytes); }
};

// Reads the whole file; on failure returns errno. A document's bytes are
// wiped wherever they were: a buffer outgrown (a file that was no regular
// file, or grew) and the whole text when reading fails.
std::expected<std::string, int> read_file(const char* path) {
  FileCloser f{::open(path, O_RDONLY | O_CLOEXEC)};
  if (f.fd < 0) return std::unexpected(errno);
  struct stat st {};
  std::string data;
  if (::fstat(f.fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) data.reserve(static_cast<std::size_t>(st.st_size));
  ReadBuffer buf;
  while (true) {
    const ssize_t n = ::read(f.fd, buf.bytes, sizeof buf.bytes);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      wipe_and_release(data);
      return std::unexpected(error);
    }
    if (data.size() + static_cast<std::size_t>(n) > data.capacity()) {
      std::string grown;
      grown.reserve(std::max(data.capacity() * 2, data.size() + static_cast<std::size_t>(n)));
      grown.assign(data);
      wipe_and_release(data);
      data = std::move(grown);
    }
    data.append(buf.bytes, static_cast<std::size_t>(n));
  }
  return data;
}

// A length of 0 means "up to the first NUL".
std::string_view view_of(const char* p, std::uint32_t length) {
  return length == 0 ? std::string_view(p) : std::string_view(p, length);
}

bool on(std::uint8_t b) { return (b & 1) != 0; }

std::vector<std::string> split_allowlist(std::string_view text) {
  std::vector<std::string> entries;
  if (!utf8::is_valid(text)) return entries;  // an unreadable allowlist keeps nothing
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) nl = text.size();
    const std::string_view entry = utf8::trim(text.substr(pos, nl - pos));
    if (!entry.empty()) entries.emplace_back(entry);
    pos = nl + 1;
  }
  return entries;
}

// Copies `s` to `out` without its NUL characters; returns the bytes written.
std::size_t copy_without_nul(char* out, std::string_view s) noexcept {
  std::size_t n = 0;
  while (!s.empty()) {
    const void* nul = std::memchr(s.data(), '\0', s.size());
    const std::size_t run = nul == nullptr ? s.size() : static_cast<const char*>(nul) - s.data();
    std::memcpy(out + n, s.data(), run);
    n += run;
    s.remove_prefix(nul == nullptr ? run : run + 1);
  }
  return n;
}

// Engine-owned copy with every NUL removed, so the terminator is the only one.
char* to_c_string(std::string_view s) {
  char* out = static_cast<char*>(std::malloc(s.size() + 1));
  if (out == nullptr) return nullptr;
  advise_huge_pages(out, s.size() + 1);  // fresh memory, written once from the start
  out[copy_without_nul(out, s)] = '\0';
  return out;
}

// The same for a text the engine lets go of: its pages are wiped and handed
// back as they are copied, so a large text is never resident twice, and it
// is empty afterwards.
char* to_c_string(std::string&& s) {
  constexpr std::size_t kSlice = 2u << 20;  // whole huge pages, where the text has them
  char* out = static_cast<char*>(std::malloc(s.size() + 1));
  if (out != nullptr) {
    advise_huge_pages(out, s.size() + 1);  // fresh memory, written once from the start
    char* const data = s.data();
    std::size_t n = 0;
    std::size_t pos = 0;
    while (pos < s.size()) {
      // Slices end on slice-aligned addresses, so each release takes whole pages.
      const auto address = reinterpret_cast<std::uintptr_t>(data + pos);
      std::size_t end = pos + (kSlice - address % kSlice);
      if (end > s.size()) end = s.size();
      n += copy_without_nul(out + n, std::string_view(data + pos, end - pos));
      wipe(data + pos, end - pos);
      release_pages(data + pos, end - pos);
      pos = end;
    }
    out[n] = '\0';
    // What lies beyond the end may be an older, longer text's.
    wipe_resident(data + s.size(), s.capacity() - s.size());
    std::string().swap(s);
  } else {
    wipe_and_release(s);
  }
  return out;
}

// Findings carry the values they replaced.
void wipe_and_release(std::vector<PiiFinding>& findings) noexcept {
  for (PiiFinding& f : findings) {
    wipe_contents(f.original);
    wipe_contents(f.replacement);
  }
  std::vector<PiiFinding>().swap(findings);
}

SanitizeResponseFfi failure(std::int32_t status) {
  SanitizeResponseFfi r{};
  r.abiVersion = PELLORIN_ABI_VERSION;
  r.status = status;
  return r;
}

SanitizeResponseFfi sanitize(const SanitizeRequestFfi* req) {
  if (req == nullptr) return failure(PELLORIN_STATUS_INVALID_REQUEST);
  if (req->abiVersion != PELLORIN_ABI_VERSION) return failure(PELLORIN_STATUS_ABI_MISMATCH);

  // A text is read where the caller holds it; a file or bytes are copied.
  DocumentInput input;
  const WipeOnExit input_wiped(input.data);
  std::optional<std::string_view> text;
  if (req->filePath != nullptr) {
    const std::string_view path(req->filePath);
    if (!utf8::is_valid(path)) return failure(PELLORIN_STATUS_INVALID_REQUEST);
    auto data = read_file(req->filePath);
    if (!data) {
      std::fprintf(stderr, "Pellorin: failed to read file '%s': %s\n", req->filePath, std::strerror(data.error()));
      return failure(PELLORIN_STATUS_FILE_UNREADABLE);
    }
    input = {DocumentInput::Kind::Bytes, std::move(*data)};
  } else if (req->bytes != nullptr) {
    input = {DocumentInput::Kind::Bytes,
             std::string(reinterpret_cast<const char*>(req->bytes), req->bytesLength)};
  } else if (req->text != nullptr) {
    text = view_of(req->text, req->textLength);
    if (!utf8::is_valid(*text)) return failure(PELLORIN_STATUS_INVALID_REQUEST);
  } else {
    return failure(PELLORIN_STATUS_INVALID_REQUEST);
  }

  PipelineOptions options;
  if (req->customPiiRegex != nullptr) {
    const std::string_view pattern = view_of(req->customPiiRegex, req->customPiiRegexLength);
    if (!utf8::is_valid(pattern)) return failure(PELLORIN_STATUS_INVALID_REQUEST);
    options.custom_pattern = std::string(pattern);
  }
  if (req->allowlist != nullptr) options.allowlist = split_allowlist(view_of(req->allowlist, req->allowlistLength));
  options.strip_headers_footers = on(req->stripHeadersFooters);
  options.scrub_pii = on(req->scrubPii);
  options.normalize_layout = on(req->normalizeLayout);
  options.wrap_xml = on(req->wrapXml);
  options.auto_chunk = on(req->autoChunk);
  options.chunk_budget = req->chunkBudget;
  options.pii_mask = req->piiMask;
  options.pseudonymize = req->pseudonymize == 1;
  options.deep_scan = on(req->deepScan);
  // The byte at 0x31 is reserved and never read: a caller written to the
  // published layout may leave anything there and must get the same call.

  auto out = text ? run_pipeline_on_text(*text, options, req->tokenizer)
                  : run_pipeline(std::move(input), options, req->tokenizer);
  if (!out) return failure(status_for(out.error().kind));

  SanitizeResponseFfi r{};
  r.abiVersion = PELLORIN_ABI_VERSION;
  // Each buffer is let go as soon as its copy exists, and the source text
  // is copied last, when nothing but the results is left: a large
  // document is then held no more than once as input and once per result.
  r.markdown = to_c_string(std::move(out->markdown));
  std::string findings = findings_json(out->findings);
  wipe_and_release(out->findings);
  r.findingsJson = to_c_string(std::move(findings));
  r.countsJson = to_c_string(category_counts_json(out->counters));
  r.sourceText = text ? to_c_string(*text) : to_c_string(std::move(out->source_text));
  if (!r.markdown || !r.sourceText || !r.findingsJson || !r.countsJson) {
    wipe_and_free(r.markdown);
    wipe_and_free(r.sourceText);
    wipe_and_free(r.findingsJson);
    wipe_and_free(r.countsJson);
    return failure(PELLORIN_STATUS_INTERNAL);
  }
  r.status = PELLORIN_STATUS_OK;
  r.originalTokens = out->original_tokens;
  r.sanitizedTokens = out->sanitized_tokens;
  r.redactions = out->redactions;
  r.chunkCount = out->chunk_count;
  r.executionMs = out->execution_ms;
  r.pageCount = out->page_count;
  return r;
}

}  // namespace
}  // namespace pellorin

PELLORIN_EXPORT SanitizeResponseFfi sanitize_document(const SanitizeRequestFfi* request) {
  try {
    return pellorin::sanitize(request);
  } catch (...) {
    // Out of memory or a defect: report it as a status, never unwind into C.
    return pellorin::failure(PELLORIN_STATUS_INTERNAL);
  }
}

// Wiped before it goes: each string held the document, or what was found in it.
PELLORIN_EXPORT void free_string(char* s) { pellorin::wipe_and_free(s); }

PELLORIN_EXPORT uint32_t pellorin_abi_version(void) { return PELLORIN_ABI_VERSION; }

PELLORIN_EXPORT uint32_t pellorin_ml_ner_available(void) {
  try {
    return pellorin::ner_model_available() ? 1u : 0u;
  } catch (...) {
    return 0;
  }
}
