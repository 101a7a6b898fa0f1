// Test access to the engine through its C interface, loaded with dlopen
// exactly as the application loads it.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "pellorin/pellorin_native.hpp"

namespace pellorin_test {

struct Engine {
  void* handle = nullptr;
  decltype(&::sanitize_document) sanitize = nullptr;
  decltype(&::free_string) free_string = nullptr;
  decltype(&::pellorin_abi_version) abi_version = nullptr;
  decltype(&::pellorin_ml_ner_available) ner_available = nullptr;

  static Engine& get() {
    static Engine e = [] {
      Engine x;
      x.handle = dlopen(PELLORIN_NATIVE_PATH, RTLD_NOW | RTLD_LOCAL);
      if (x.handle == nullptr) {
        ADD_FAILURE() << "dlopen failed: " << dlerror();
        return x;
      }
      x.sanitize = reinterpret_cast<decltype(x.sanitize)>(dlsym(x.handle, "sanitize_document"));
      x.free_string = reinterpret_cast<decltype(x.free_string)>(dlsym(x.handle, "free_string"));
      x.abi_version = reinterpret_cast<decltype(x.abi_version)>(dlsym(x.handle, "pellorin_abi_version"));
      x.ner_available = reinterpret_cast<decltype(x.ner_available)>(dlsym(x.handle, "pellorin_ml_ner_available"));
      return x;
    }();
    return e;
  }
};

// The application's default category mask: bits 0-28 except 8 and 16.
inline constexpr uint32_t kDefaultMask = 0x1FFEFEFFu;
inline constexpr uint8_t kEstimate = 255;

// A request for `text` with every preparation switch off, PII scrubbing on,
// the default mask and the character estimate. The request points into
// `text`, which must outlive it (a literal, or a named string).
inline SanitizeRequestFfi text_request(std::string_view text) {
  SanitizeRequestFfi r{};
  r.abiVersion = PELLORIN_ABI_VERSION;
  r.text = text.data();
  r.textLength = static_cast<uint32_t>(text.size());
  r.scrubPii = 1;
  r.tokenizer = kEstimate;
  r.chunkBudget = 32000;
  r.piiMask = kDefaultMask;
  return r;
}

// A finished call: the record's strings copied out and released.
struct Result {
  int32_t status = -1;
  uint32_t abi = 0;
  bool all_null = true;  // every string pointer was NULL
  bool all_zero = true;  // every counter was 0
  bool source_null = true;  // the source text pointer was NULL
  std::string markdown, source, findings, counts;
  uint32_t original_tokens = 0, sanitized_tokens = 0, redactions = 0, chunk_count = 0, execution_ms = 0,
           page_count = 0;
};

inline Result run(const SanitizeRequestFfi* req) {
  Engine& e = Engine::get();
  const pellorin::UniqueResponse response(e.sanitize(req), e.free_string);
  const SanitizeResponseFfi& r = response.record();
  Result out;
  out.status = r.status;
  out.abi = r.abiVersion;
  out.all_null = !r.markdown && !r.sourceText && !r.findingsJson && !r.countsJson;
  out.source_null = r.sourceText == nullptr;
  out.all_zero = !r.originalTokens && !r.sanitizedTokens && !r.redactions && !r.chunkCount && !r.executionMs &&
                 !r.pageCount;
  out.markdown = response.markdown();
  out.source = response.source_text();
  out.findings = response.findings_json();
  out.counts = response.counts_json();
  out.original_tokens = r.originalTokens;
  out.sanitized_tokens = r.sanitizedTokens;
  out.redactions = r.redactions;
  out.chunk_count = r.chunkCount;
  out.execution_ms = r.executionMs;
  out.page_count = r.pageCount;
  return out;
}

inline Result run(const SanitizeRequestFfi& req) { return run(&req); }

// Sanitizes `text` with the defaults of text_request(); `tweak` may change
// the request before the call.
template <typename F>
Result sanitize_text(std::string_view text, F&& tweak) {
  SanitizeRequestFfi r = text_request(text);
  tweak(r);
  return run(r);
}
inline Result sanitize_text(std::string_view text) {
  return sanitize_text(text, [](SanitizeRequestFfi&) {});
}

}  // namespace pellorin_test
