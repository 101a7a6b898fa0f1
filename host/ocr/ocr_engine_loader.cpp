/*
 * Builds an OcrEngine that loads the recognition module only when needed and passes each job to
 * the module's C entry points. loadModule() runs its search once per process under std::call_once,
 * so concurrent first recognitions on pool threads wait for a single load. On any failure its
 * table stays null, and every later job returns an empty text.
 */
#include "ocr_engine_loader.h"

#include <QCoreApplication>
#include <QFile>

#include <dlfcn.h>

#include <mutex>
#include <vector>

#include "engine/ocr_engine_module.h"
#include "host_log.h"

namespace pellorin::host {
namespace {

constexpr char kModuleName[] = "libpellorin_ocr_engine.so";

struct EngineModule {
  decltype(&pellorin_ocr_recognize) recognize = nullptr;
  decltype(&pellorin_ocr_free_text) freeText = nullptr;
};

const EngineModule& loadModule() {
  static EngineModule module;
  static std::once_flag once;
  std::call_once(once, [] {
    const QString dir = QCoreApplication::applicationDirPath();
    const QStringList candidates{dir + QStringLiteral("/../lib/") + QLatin1StringView(kModuleName),
                                 dir + u'/' + QLatin1StringView(kModuleName), QLatin1StringView(kModuleName)};
    void* handle = nullptr;
    for (const QString& candidate : candidates) {
      // Only an existing file by path; the bare name goes to the system search.
      if (candidate.contains(u'/') && !QFile::exists(candidate)) continue;
      handle = ::dlopen(QFile::encodeName(candidate).constData(), RTLD_NOW | RTLD_LOCAL);
      if (handle) break;
      qCWarning(lcOcr) << "OCR engine not loaded from" << candidate << ::dlerror();
    }
    if (!handle) return;
    auto abi = reinterpret_cast<decltype(&pellorin_ocr_engine_abi)>(::dlsym(handle, "pellorin_ocr_engine_abi"));
    // A missing version symbol is treated like a mismatch, which leaves recognition off for the
    // rest of the process.
    if (!abi || abi() != PELLORIN_OCR_ENGINE_ABI) {
      qCWarning(lcOcr) << "OCR engine of another version; text recognition is off";
      return;
    }
    module.recognize = reinterpret_cast<decltype(module.recognize)>(::dlsym(handle, "pellorin_ocr_recognize"));
    module.freeText = reinterpret_cast<decltype(module.freeText)>(::dlsym(handle, "pellorin_ocr_free_text"));
    // Both entry points or neither: a text that could not be freed is never produced.
    if (!module.recognize || !module.freeText) module = {};
    // Never unloaded: Tesseract and its OpenMP runtime keep threads and
    // static state for the life of the process.
  });
  return module;
}

}  // namespace

OcrEngine moduleOcrEngine() {
  return [](const OcrJob& job, const int* cancel) -> QString {
    const EngineModule& module = loadModule();
    if (!module.recognize) return {};
    const QByteArray path = QFile::encodeName(job.path);
    // codes keeps each language's UTF-8 bytes alive for the whole call; languages holds pointers
    // into them, and is empty with size zero when the job names no languages.
    std::vector<QByteArray> codes;
    std::vector<const char*> languages;
    for (const QString& code : job.languages) codes.push_back(code.toUtf8());
    for (const QByteArray& code : codes) languages.push_back(code.constData());
    char* text = module.recognize(path.constData(), job.isPdf ? 1 : 0, languages.data(), languages.size(), cancel);
    if (!text) return {};
    // The result is copied before it is handed back to the module's own free function.
    const QString out = QString::fromUtf8(text);
    module.freeText(text);
    return out;
  };
}

}  // namespace pellorin::host
