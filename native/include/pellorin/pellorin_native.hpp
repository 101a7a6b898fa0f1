// pellorin_native.hpp - C++ ownership of the engine's result record.
//
// Usage, with the engine linked:
//
//   pellorin::UniqueResponse r = pellorin::sanitize_owned(request);
//   if (r.status() == PELLORIN_STATUS_OK) std::cout << r.markdown();
//   // the four strings are released when r goes out of scope
//
// or with the exports bound at run time (dlopen):
//
//   pellorin::UniqueResponse r(bound_sanitize_document(&request), bound_free_string);
//
// A UniqueResponse owns the four strings of one result record and releases
// each exactly once, through the free_string it was given, when it is
// destroyed or reset: the one place where they are freed, whatever path
// the caller takes afterwards (early return, exception). It is move-only:
// a copy would release the strings a second time.
//
// Thread safety: a UniqueResponse belongs to one thread at a time, like any
// value; different responses may be used on different threads.
//
// Header-only, C++17 or later, no dependency beyond the C header.
#ifndef PELLORIN_NATIVE_HPP
#define PELLORIN_NATIVE_HPP

#include <cstdint>
#include <string_view>
#include <utility>

#include "pellorin/pellorin_native.h"

namespace pellorin {

// The engine's free_string, as linked or as bound from the library.
using FreeStringFn = void (*)(char*);

class UniqueResponse {
 public:
  // An empty response: status 0, no strings, nothing to release.
  UniqueResponse() noexcept = default;

  // Takes ownership of the strings of `record`. `free_string` must be the
  // free_string of the engine that made the record; it may be null only
  // when every string pointer is null (any failed call).
  UniqueResponse(const SanitizeResponseFfi& record, FreeStringFn free_string) noexcept
      : record_(record), free_(free_string) {}

  UniqueResponse(const UniqueResponse&) = delete;
  UniqueResponse& operator=(const UniqueResponse&) = delete;

  UniqueResponse(UniqueResponse&& other) noexcept : record_(other.record_), free_(other.free_) {
    other.record_ = SanitizeResponseFfi{};
  }
  UniqueResponse& operator=(UniqueResponse&& other) noexcept {
    if (this != &other) {
      reset();
      record_ = std::exchange(other.record_, SanitizeResponseFfi{});
      free_ = other.free_;
    }
    return *this;
  }

  ~UniqueResponse() { reset(); }

  // Releases the four strings now and leaves an empty response.
  void reset() noexcept {
    char* strings[] = {record_.markdown, record_.sourceText, record_.findingsJson, record_.countsJson};
    record_ = SanitizeResponseFfi{};
    for (char* s : strings)
      if (s != nullptr && free_ != nullptr) free_(s);
  }

  // The record as the engine returned it; its strings stay owned here and
  // are valid until this response is reset, assigned to or destroyed.
  [[nodiscard]] const SanitizeResponseFfi& record() const noexcept { return record_; }
  [[nodiscard]] std::int32_t status() const noexcept { return record_.status; }
  [[nodiscard]] bool ok() const noexcept { return record_.status == PELLORIN_STATUS_OK; }

  // The strings as views ("" for a null pointer), valid as record() is.
  [[nodiscard]] std::string_view markdown() const noexcept { return view(record_.markdown); }
  [[nodiscard]] std::string_view source_text() const noexcept { return view(record_.sourceText); }
  [[nodiscard]] std::string_view findings_json() const noexcept { return view(record_.findingsJson); }
  [[nodiscard]] std::string_view counts_json() const noexcept { return view(record_.countsJson); }

 private:
  static std::string_view view(const char* s) noexcept { return s != nullptr ? std::string_view(s) : std::string_view(); }

  SanitizeResponseFfi record_{};
  FreeStringFn free_ = nullptr;
};

// One sanitize call through the linked engine.
[[nodiscard]] inline UniqueResponse sanitize_owned(const SanitizeRequestFfi& request) {
  return UniqueResponse(sanitize_document(&request), &free_string);
}

}  // namespace pellorin

#endif  // PELLORIN_NATIVE_HPP
