#include "pdf/pdfium_loader.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

namespace pellorin {
namespace {

namespace fs = std::filesystem;

struct LibraryCloser {
  void operator()(void* handle) const noexcept {
    if (handle != nullptr) ::dlclose(handle);
  }
};
using LibraryHandle = std::unique_ptr<void, LibraryCloser>;

std::string loader_error(const char* fallback) {
  const char* e = ::dlerror();
  return e != nullptr ? std::string(e) : std::string(fallback);
}

template <typename Fn>
bool bind_one(void* handle, const char* name, Fn& slot, std::string& error) {
  ::dlerror();
  void* sym = ::dlsym(handle, name);
  if (sym == nullptr) {
    error = loader_error((std::string("undefined symbol: ") + name).c_str());
    return false;
  }
  slot = reinterpret_cast<Fn>(sym);
  return true;
}

// Opens `path` and binds every function; on failure `error` holds the
// loader's text and nothing stays open.
std::unique_ptr<PdfiumLibrary> try_open(const std::string& path, std::string& error) {
  // RTLD_NOW: a library whose own dependencies are missing fails here, not
  // in the middle of a document.
  LibraryHandle handle(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL));
  if (!handle) {
    error = loader_error("cannot open shared object");
    return nullptr;
  }
  pdfium::Functions fn{};
  void* h = handle.get();
  const bool all = bind_one(h, "FPDF_InitLibrary", fn.init_library, error) &&
                   bind_one(h, "FPDF_LoadMemDocument64", fn.load_mem_document64, error) &&
                   bind_one(h, "FPDF_GetLastError", fn.get_last_error, error) &&
                   bind_one(h, "FPDF_GetPageCount", fn.get_page_count, error) &&
                   bind_one(h, "FPDF_LoadPage", fn.load_page, error) &&
                   bind_one(h, "FPDF_GetPageHeightF", fn.get_page_height_f, error) &&
                   bind_one(h, "FPDFText_LoadPage", fn.text_load_page, error) &&
                   bind_one(h, "FPDFText_CountChars", fn.text_count_chars, error) &&
                   bind_one(h, "FPDFText_GetUnicode", fn.text_get_unicode, error) &&
                   bind_one(h, "FPDFText_GetLooseCharBox", fn.text_get_loose_char_box, error) &&
                   bind_one(h, "FPDFText_ClosePage", fn.text_close_page, error) &&
                   bind_one(h, "FPDF_ClosePage", fn.close_page, error) &&
                   bind_one(h, "FPDF_CloseDocument", fn.close_document, error);
  if (!all) return nullptr;
  // PDFium must be initialised before any other call, once.
  fn.init_library();
  return std::make_unique<PdfiumLibrary>(handle.release(), path, fn);
}

// The folder of the object file that holds this code: the engine library,
// or the executable when the engine is linked statically.
std::optional<fs::path> engine_folder() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&pdfium_search_paths), &info) == 0 || info.dli_fname == nullptr ||
      info.dli_fname[0] == '\0')
    return std::nullopt;
  std::error_code ec;
  const fs::path file = fs::canonical(info.dli_fname, ec);
  if (ec) return std::nullopt;
  return file.parent_path();
}

std::optional<fs::path> executable_folder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || !exe.has_parent_path()) return std::nullopt;
  return exe.parent_path();
}

}  // namespace

PdfiumLibrary::PdfiumLibrary(void* handle, std::string path, const pdfium::Functions& fn) noexcept
    : handle_(handle), path_(std::move(path)), fn_(fn) {}

PdfiumLibrary::~PdfiumLibrary() { LibraryCloser{}(handle_); }

PdfiumState PdfiumState::bound_to(std::unique_ptr<PdfiumLibrary> library) {
  PdfiumState b;
  b.library_ = std::move(library);
  return b;
}

PdfiumState PdfiumState::failed(std::string why) {
  PdfiumState b;
  b.failure_ = std::move(why);
  return b;
}

std::vector<std::string> pdfium_search_paths() {
  std::vector<std::string> paths;
  // Trying one path twice cannot change its answer; only the first stays.
  const auto add = [&paths](std::string path) {
    if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(std::move(path));
  };
  // The run-path: the engine's is $ORIGIN, its own folder.
  if (const auto e = engine_folder()) add((*e / kPdfiumLibraryName).string());
  if (const auto d = executable_folder()) {
    // The program's library folder, then its parent's (an installed tree:
    // bin/ and lib/ side by side), then the program's folder itself.
    add((*d / "lib" / kPdfiumLibraryName).string());
    add((*d / "lib" / kPdfiumBareName).string());
    if (d->has_parent_path() && d->parent_path() != *d) {
      add((d->parent_path() / "lib" / kPdfiumLibraryName).string());
      add((d->parent_path() / "lib" / kPdfiumBareName).string());
    }
    add((*d / kPdfiumLibraryName).string());
    add((*d / kPdfiumBareName).string());
  }
  // Bare names: the loader searches the system's library folders for them,
  // never the working directory.
  add(kPdfiumLibraryName);
  add(kPdfiumBareName);
  return paths;
}

PdfiumState pdfium_bind(std::span<const std::string> candidates, const std::string& system_name) {
  std::string last = "no search location succeeded";
  for (const std::string& path : candidates) {
    std::string error;
    if (auto lib = try_open(path, error)) return PdfiumState::bound_to(std::move(lib));
    last = path + ": " + error;
  }
  std::string system_error;
  if (auto lib = try_open(system_name, system_error)) return PdfiumState::bound_to(std::move(lib));
  return PdfiumState::failed("pdfium binary not loadable (" + last + "); system lookup also failed: " +
                               system_error);
}

const PdfiumState& pdfium_state() {
  // Never destroyed: the library stays open and initialised until exit,
  // whatever order static destructors run in.
  static const PdfiumState* const state = [] {
    const std::vector<std::string> paths = pdfium_search_paths();
    return new PdfiumState(pdfium_bind(paths, kPdfiumLibraryName));
  }();
  return *state;
}

}  // namespace pellorin
