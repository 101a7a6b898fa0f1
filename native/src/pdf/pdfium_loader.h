// PDFium loading: finds a PDFium shared library at run time, binds the
// functions the PDF reader calls and keeps the result for the life of the
// process. Without PDFium every other format still works; only PDF
// reading fails, with the reason kept here.
//
// Usage:
//   const PdfiumState& pdfium = pdfium_state();
//   if (!pdfium.bound()) return error(pdfium.failure());
//   std::lock_guard lock(pdfium.library().call_lock());
//   pdfium.library().fn().load_mem_document64(...);
//
// Candidate locations, in order (E: the folder of the library holding the
// engine, which is its run-path; D: the folder of the running executable,
// P: D's parent):
//   E/libpdfium.so,
//   D/lib/libpdfium.so, D/lib/pdfium, P/lib/libpdfium.so, P/lib/pdfium,
//   D/libpdfium.so, D/pdfium              (when D is known),
//   libpdfium.so, pdfium                  (bare: the system's library search),
// each path once, then the system lookup of "libpdfium.so". Locations
// relative to the working directory are never tried: a document folder
// must not be able to supply code.
//
// Thread safety: pdfium_state() binds once under a one-time initialiser;
// the state is read-only afterwards. PDFium itself is not thread-safe, so
// every call into a bound library happens under call_lock().
#pragma once

#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "pdf/pdfium_api.h"

namespace pellorin {

// The file name the system lookup asks for.
inline constexpr const char* kPdfiumLibraryName = "libpdfium.so";
// The library's plain name, the last candidate.
inline constexpr const char* kPdfiumBareName = "pdfium";

// An opened, bound and initialised PDFium. Never moved (it owns the lock
// that serialises calls into it).
class PdfiumLibrary {
 public:
  PdfiumLibrary(void* handle, std::string path, const pdfium::Functions& fn) noexcept;
  ~PdfiumLibrary();
  PdfiumLibrary(const PdfiumLibrary&) = delete;
  PdfiumLibrary& operator=(const PdfiumLibrary&) = delete;

  [[nodiscard]] const pdfium::Functions& fn() const noexcept { return fn_; }
  // The path it was opened from (the bare name after a system lookup).
  [[nodiscard]] const std::string& path() const noexcept { return path_; }
  [[nodiscard]] std::mutex& call_lock() const noexcept { return lock_; }

 private:
  void* handle_;
  std::string path_;
  pdfium::Functions fn_;
  mutable std::mutex lock_;
};

// The outcome of binding: a library, or the text saying why none was bound.
class PdfiumState {
 public:
  static PdfiumState bound_to(std::unique_ptr<PdfiumLibrary> library);
  static PdfiumState failed(std::string why);

  [[nodiscard]] bool bound() const noexcept { return library_ != nullptr; }
  [[nodiscard]] const PdfiumLibrary& library() const noexcept { return *library_; }
  [[nodiscard]] const std::string& failure() const noexcept { return failure_; }

 private:
  std::unique_ptr<PdfiumLibrary> library_;
  std::string failure_;
};

// The candidate paths above, for this process. Entries whose folder
// cannot be determined are left out; the bare names always end the list.
[[nodiscard]] std::vector<std::string> pdfium_search_paths();

// Tries each candidate in order, then the system lookup of `system_name`;
// the first library that opens and has every function wins and is
// initialised (FPDF_InitLibrary) once. The failure text names only the
// last candidate tried and the system lookup's error.
[[nodiscard]] PdfiumState pdfium_bind(std::span<const std::string> candidates, const std::string& system_name);

// The process-wide binding, made on first use from pdfium_search_paths()
// and kept (and the library kept open) until the process ends.
[[nodiscard]] const PdfiumState& pdfium_state();

}  // namespace pellorin
