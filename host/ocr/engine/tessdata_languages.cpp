/*
 * Lists the installed Tesseract language files once per process and builds the '+'-joined language
 * string from requested codes.
 */
#include "tessdata_languages.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace pellorin::ocr {

std::string tessdataFolder() {
  // An empty TESSDATA_PREFIX counts as unset.
  if (const char* prefix = std::getenv("TESSDATA_PREFIX"); prefix && *prefix) return prefix;
  return PELLORIN_TESSDATA_DIR;
}

const std::set<std::string>& installedLanguages() {
  // A function-local static: filled once, thread-safe by C++ rules; files added later are not
  // seen.
  static const std::set<std::string> installed = [] {
    std::set<std::string> found;
    std::error_code ec;
    // With an error_code nothing throws: a missing folder leaves the set empty.
    for (const auto& entry : std::filesystem::directory_iterator(tessdataFolder(), ec)) {
      const std::filesystem::path& p = entry.path();
      // stem() drops only the last extension, so "eng.traineddata" gives "eng".
      if (p.extension() == ".traineddata" && entry.is_regular_file(ec)) found.insert(p.stem().string());
    }
    return found;
  }();
  return installed;
}

std::string tesseractLanguages(const std::vector<std::string>& codes, const std::set<std::string>& installed) {
  std::vector<std::string> kept;
  for (const std::string& code : codes)
    if (installed.contains(code) && std::ranges::find(kept, code) == kept.end()) kept.push_back(code);
  std::string joined;
  for (const std::string& code : kept) joined += (joined.empty() ? "" : "+") + code;
  return joined;
}

}  // namespace pellorin::ocr
