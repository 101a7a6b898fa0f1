#include "core/bridge/native_bindings.h"

#include <dlfcn.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/logging/app_log.h"

namespace pellorin {
namespace {

struct DlCloser {
  void operator()(void* handle) const {
    if (handle != nullptr) ::dlclose(handle);
  }
};

// The base address of the loaded object that holds `address`, or null.
const void* imageOf(const void* address) {
  Dl_info info{};
  if (address == nullptr || ::dladdr(address, &info) == 0) return nullptr;
  return info.dli_fbase;
}

// `name` as `lookup` resolves it, but only when it lies in `image`. A handle
// resolves names through its object's dependencies as well, and the global
// scope through every object loaded globally, so a name may be found in
// another library than the engine; free_string is a common name, and the
// engine's memory released by another library's free_string is heap
// corruption.
template <typename Fn>
Fn symbolIn(void* lookup, const char* name, const void* image) {
  void* address = ::dlsym(lookup, name);
  return imageOf(address) == image ? reinterpret_cast<Fn>(address) : nullptr;
}

// All exports from the one image that holds sanitize_document as `lookup`
// finds it; none when a required export is missing there.
std::optional<NativeBindings> fromHandle(void* lookup, std::shared_ptr<void> owner, QString origin) {
  void* entry = ::dlsym(lookup, "sanitize_document");
  const void* image = imageOf(entry);
  if (image == nullptr) return std::nullopt;
  NativeBindings b;
  b.sanitizeDocument = reinterpret_cast<NativeBindings::SanitizeDocumentFn>(entry);
  b.abiVersion = symbolIn<NativeBindings::AbiVersionFn>(lookup, "pellorin_abi_version", image);
  b.freeString = symbolIn<NativeBindings::FreeStringFn>(lookup, "free_string", image);
  if (b.abiVersion == nullptr || b.freeString == nullptr) return std::nullopt;
  b.nerAvailable = symbolIn<NativeBindings::NerAvailableFn>(lookup, "pellorin_ml_ner_available", image);
  b.library = std::move(owner);
  b.origin = std::move(origin);
  return b;
}

// Steps 1 and 2: `scope` (RTLD_DEFAULT, or the main program's handle, which
// stands for the global scope) names the image that holds
// sanitize_document; the exports are then bound from that image's own
// handle, where its own definitions come first.
std::optional<NativeBindings> fromImageIn(void* scope, std::shared_ptr<void> scopeOwner, QString origin) {
  void* entry = ::dlsym(scope, "sanitize_document");
  if (entry == nullptr) return std::nullopt;
  Dl_info info{};
  if (::dladdr(entry, &info) == 0 || info.dli_fname == nullptr) return std::nullopt;
  std::shared_ptr<void> image(::dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD), DlCloser{});
  // The main program is not known by its file name; there the scope itself
  // is the lookup, and fromHandle still keeps to the one image.
  if (!image) return fromHandle(scope, std::move(scopeOwner), std::move(origin));
  return fromHandle(image.get(), image, std::move(origin));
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
    if (auto b = fromImageIn(RTLD_DEFAULT, nullptr, QStringLiteral("process symbols"))) return b;
  }
  if (plan.searchExecutable) {
    std::shared_ptr<void> self(::dlopen(nullptr, RTLD_NOW), DlCloser{});
    if (self) {
      if (auto b = fromImageIn(self.get(), self, QStringLiteral("main executable"))) return b;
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
