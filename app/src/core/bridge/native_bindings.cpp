#include "core/bridge/native_bindings.h"

#include <dlfcn.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/bridge/ffi_log.h"

namespace pellorin {
namespace {

struct DlCloser {
  void operator()(void* handle) const {
    if (handle != nullptr) ::dlclose(handle);
  }
};

template <typename Fn>
Fn symbol(void* handle, const char* name) {
  return reinterpret_cast<Fn>(::dlsym(handle, name));
}

std::optional<NativeBindings> fromHandle(void* handle, std::shared_ptr<void> owner, QString origin) {
  NativeBindings b;
  b.sanitizeDocument = symbol<NativeBindings::SanitizeDocumentFn>(handle, "sanitize_document");
  b.abiVersion = symbol<NativeBindings::AbiVersionFn>(handle, "pellorin_abi_version");
  b.freeString = symbol<NativeBindings::FreeStringFn>(handle, "free_string");
  if (b.sanitizeDocument == nullptr || b.abiVersion == nullptr || b.freeString == nullptr) return std::nullopt;
  b.nerAvailable = symbol<NativeBindings::NerAvailableFn>(handle, "pellorin_ml_ner_available");
  b.library = std::move(owner);
  b.origin = std::move(origin);
  return b;
}

// All exports must come from the one image that holds sanitize_document: a
// global lookup of each name on its own could pair the engine with another
// library's free_string (a common name) and free engine memory with it.
std::optional<NativeBindings> fromProcess() {
  void* entry = ::dlsym(RTLD_DEFAULT, "sanitize_document");
  if (entry == nullptr) return std::nullopt;
  Dl_info info{};
  if (::dladdr(entry, &info) == 0 || info.dli_fname == nullptr) return std::nullopt;
  std::shared_ptr<void> image(::dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD), DlCloser{});
  if (!image) {
    // The main program is not known by its file name; its handle is the
    // global scope, where its own symbols come first.
    image.reset(::dlopen(nullptr, RTLD_NOW), DlCloser{});
  }
  if (!image) return std::nullopt;
  auto b = fromHandle(image.get(), image, QStringLiteral("process symbols"));
  if (b && reinterpret_cast<void*>(b->sanitizeDocument) != entry) return std::nullopt;
  return b;
}

std::optional<QString> executableFolder() {
  const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
  if (exe.isEmpty()) return std::nullopt;
  return QFileInfo(exe).absolutePath();
}

}  // namespace

NativeBindings::LookupPlan NativeBindings::defaultPlan() {
  LookupPlan plan;
  if (const auto folder = executableFolder())
    plan.libraryPath = QDir::cleanPath(*folder + QStringLiteral("/../lib/libpellorin_native.so"));
  return plan;
}

NativeBindings::LookupPlan NativeBindings::libraryOnly(const QString& absolutePath) {
  return {.searchProcess = false, .searchExecutable = false, .libraryPath = absolutePath};
}

std::optional<NativeBindings> NativeBindings::load(const LookupPlan& plan) {
  if (plan.searchProcess) {
    if (auto b = fromProcess()) return b;
  }
  if (plan.searchExecutable) {
    std::shared_ptr<void> self(::dlopen(nullptr, RTLD_NOW), DlCloser{});
    if (self) {
      if (auto b = fromHandle(self.get(), self, QStringLiteral("main executable"))) return b;
    }
  }
  if (plan.libraryPath && QDir::isAbsolutePath(*plan.libraryPath)) {
    const QByteArray path = QFile::encodeName(*plan.libraryPath);
    std::shared_ptr<void> lib(::dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE), DlCloser{});
    if (!lib) {
      qCDebug(lcFfi) << "dlopen failed:" << ::dlerror();
      return std::nullopt;
    }
    if (auto b = fromHandle(lib.get(), lib, *plan.libraryPath)) return b;
    qCDebug(lcFfi) << "library lacks a required export:" << *plan.libraryPath;
  }
  return std::nullopt;
}

}  // namespace pellorin
