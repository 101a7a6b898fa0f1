// A stand-in for the engine library: the four exported C functions plus a
// control interface (fake_engine.h). Built in variants without
// pellorin_ml_ner_available and without free_string.
#include "fake_engine.h"

#include <pthread.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "pellorin/pellorin_native.h"

namespace {

// All shared state lives here. Every exported function that touches it holds mutex first, so calls
// from several threads stay consistent.
struct State {
  std::mutex mutex;
  std::uint32_t version = 9;
  std::uint32_t ner = 1;
  std::int32_t status = 0;
  bool echo = true;
  // has[i] tells a null string from an empty one. The indexes run markdown, source, findings,
  // counts, as in fake_engine_set_strings.
  bool has[4] = {false, false, false, false};
  std::string strings[4];
  // The order is original, sanitized, redactions, chunks, ms, pages. These starting values match
  // the ones fake_engine_reset restores.
  std::uint32_t counters[6] = {0, 0, 0, 1, 1, 1};
  int calls = 0, frees = 0, foreignFrees = 0, unwipedFrees = 0;
  // Every pointer handed out and not yet freed. free_string uses it to tell its own strings from
  // others, and fake_engine_outstanding uses it to count them.
  std::set<char*> handedOut;
  FakeEngineRequest last{};
};

// A function-local static, built once on first use.
State& state() {
  static State s;
  return s;
}

// Reads a T at a byte offset through memcpy, so an unaligned offset is read without a misaligned
// access.
template <typename T>
T at(const unsigned char* raw, std::size_t offset) {
  T v;
  std::memcpy(&v, raw + offset, sizeof v);
  return v;
}

// Copies up to `cap - 1` bytes (length 0: up to the first NUL).
void copyString(char* out, std::size_t cap, const char* p, std::uint32_t length) {
  // A length of 0 means the source is NUL-terminated. cap must be at least 1; for example, cap 8
  // and length 20 copy 7 bytes, then a NUL.
  std::size_t n = length == 0 ? std::strlen(p) : length;
  if (n >= cap) n = cap - 1;
  std::memcpy(out, p, n);
  out[n] = '\0';
}

// Copies the text with its NUL into malloc memory and records the pointer so free_string accepts
// it.
char* handOut(State& s, const std::string& text) {
  char* p = static_cast<char*>(std::malloc(text.size() + 1));
  std::memcpy(p, text.c_str(), text.size() + 1);
  s.handedOut.insert(p);
  return p;
}

}  // namespace

extern "C" {

// Frees every outstanding string, then restores the values State starts with.
void fake_engine_reset() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  for (char* p : s.handedOut) std::free(p);
  s.handedOut.clear();
  s.version = 9;
  s.ner = 1;
  s.status = 0;
  s.echo = true;
  for (int i = 0; i < 4; ++i) {
    s.has[i] = false;
    s.strings[i].clear();
  }
  const std::uint32_t counters[6] = {0, 0, 0, 1, 1, 1};
  std::memcpy(s.counters, counters, sizeof counters);
  s.calls = s.frees = s.foreignFrees = s.unwipedFrees = 0;
  s.last = FakeEngineRequest{};
}

void fake_engine_set_version(std::uint32_t version) { std::lock_guard l(state().mutex); state().version = version; }
void fake_engine_set_ner(std::uint32_t answer) { std::lock_guard l(state().mutex); state().ner = answer; }
void fake_engine_set_status(std::int32_t status) { std::lock_guard l(state().mutex); state().status = status; }
void fake_engine_set_echo(bool echo) { std::lock_guard l(state().mutex); state().echo = echo; }

// A null argument leaves that field out of responses, while "" returns an empty string. Setting
// markdown turns echoing off.
void fake_engine_set_strings(const char* markdown, const char* source, const char* findings, const char* counts) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  const char* in[4] = {markdown, source, findings, counts};
  for (int i = 0; i < 4; ++i) {
    s.has[i] = in[i] != nullptr;
    s.strings[i] = in[i] ? in[i] : "";
  }
}

void fake_engine_set_counters(std::uint32_t original, std::uint32_t sanitized, std::uint32_t redactions,
                              std::uint32_t chunks, std::uint32_t ms, std::uint32_t pages) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  const std::uint32_t c[6] = {original, sanitized, redactions, chunks, ms, pages};
  std::memcpy(s.counters, c, sizeof c);
}

int fake_engine_calls() { std::lock_guard l(state().mutex); return state().calls; }
int fake_engine_frees() { std::lock_guard l(state().mutex); return state().frees; }
int fake_engine_foreign_frees() { std::lock_guard l(state().mutex); return state().foreignFrees; }
int fake_engine_unwiped_frees() { std::lock_guard l(state().mutex); return state().unwipedFrees; }
// Counts strings handed out and not yet passed to free_string.
int fake_engine_outstanding() {
  std::lock_guard l(state().mutex);
  return static_cast<int>(state().handedOut.size());
}
FakeEngineRequest fake_engine_last_request() { std::lock_guard l(state().mutex); return state().last; }

// Stores the raw request, copies of its strings and the calling thread in last before building the
// response.
__attribute__((visibility("default"))) SanitizeResponseFfi sanitize_document(const SanitizeRequestFfi* request) {
  State& s = state();
  std::lock_guard lock(s.mutex);
  ++s.calls;
  FakeEngineRequest rec{};
  std::memcpy(rec.raw, request, sizeof rec.raw);
  rec.thread_id = static_cast<unsigned long>(pthread_self());
  const auto text = at<const char*>(rec.raw, 0x10);
  const auto bytes = at<const unsigned char*>(rec.raw, 0x20);
  const auto pattern = at<const char*>(rec.raw, 0x38);
  const auto allowlist = at<const char*>(rec.raw, 0x50);
  // The assignment sets the presence flag, and the if then tests it.
  if ((rec.text_present = text != nullptr)) copyString(rec.text, sizeof rec.text, text, at<std::uint32_t>(rec.raw, 0x18));
  if ((rec.bytes_present = bytes != nullptr)) {
    std::size_t n = at<std::uint32_t>(rec.raw, 0x28);
    // Copies at most the size of rec.bytes.
    std::memcpy(rec.bytes, bytes, n < sizeof rec.bytes ? n : sizeof rec.bytes);
  }
  if ((rec.pattern_present = pattern != nullptr))
    copyString(rec.pattern, sizeof rec.pattern, pattern, at<std::uint32_t>(rec.raw, 0x40));
  if ((rec.allowlist_present = allowlist != nullptr))
    copyString(rec.allowlist, sizeof rec.allowlist, allowlist, at<std::uint32_t>(rec.raw, 0x58));
  s.last = rec;

  SanitizeResponseFfi r{};
  // Always 9 here, whatever fake_engine_set_version set.
  r.abiVersion = 9;
  r.status = s.status;
  // A nonzero status returns no strings, hands nothing out and leaves every counter at zero.
  if (s.status != 0) return r;
  // Echo applies only when it is on and no markdown was set. The text is copied back, or else the
  // bytes by their length. For example, echo on and text "hi" give markdown "hi".
  const bool echo = s.echo && !s.has[0];
  if (echo && rec.text_present) r.markdown = handOut(s, rec.text);
  else if (echo && rec.bytes_present) r.markdown = handOut(s, std::string(reinterpret_cast<const char*>(bytes), at<std::uint32_t>(rec.raw, 0x28)));
  else if (s.has[0]) r.markdown = handOut(s, s.strings[0]);
  if (s.has[1]) r.sourceText = handOut(s, s.strings[1]);
  if (s.has[2]) r.findingsJson = handOut(s, s.strings[2]);
  if (s.has[3]) r.countsJson = handOut(s, s.strings[3]);
  r.originalTokens = s.counters[0];
  r.sanitizedTokens = s.counters[1];
  r.redactions = s.counters[2];
  r.chunkCount = s.counters[3];
  r.executionMs = s.counters[4];
  r.pageCount = s.counters[5];
  return r;
}

#ifndef FAKE_WITHOUT_FREE
// Null is ignored and not counted. A pointer this code handed out counts as a free, and also as
// unwiped if its first byte is not NUL, then it is freed. Any other pointer counts as foreign and
// is left alone.
__attribute__((visibility("default"))) void free_string(char* p) {
  if (p == nullptr) return;
  State& s = state();
  std::lock_guard lock(s.mutex);
  if (s.handedOut.erase(p) == 1) {
    ++s.frees;
    if (p[0] != '\0') ++s.unwipedFrees;
    std::free(p);
  } else {
    ++s.foreignFrees;
  }
}
#endif

__attribute__((visibility("default"))) std::uint32_t pellorin_abi_version() {
  std::lock_guard l(state().mutex);
  return state().version;
}

#ifndef FAKE_WITHOUT_NER
__attribute__((visibility("default"))) std::uint32_t pellorin_ml_ner_available() {
  std::lock_guard l(state().mutex);
  return state().ner;
}
#endif

}  // extern "C"
