// Shared by the PDF reader's tests: fixture files and the scripted fake
// PDFium (fake_pdfium.cpp).
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "pdf/pdfium_loader.h"

namespace pellorin_test {

inline std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot read " << path;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string fixture_path(const std::string& name) { return std::string(PELLORIN_PDF_FIXTURES) + "/" + name; }
inline std::string fixture(const std::string& name) { return read_file(fixture_path(name)); }

// Reads one of the fake's counters from the instance a binding holds: the
// path opens the very same loaded library again.
inline int fake_counter(const std::string& library_path, const char* name) {
  void* h = dlopen(library_path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  if (h == nullptr) return -1;
  auto fn = reinterpret_cast<int (*)()>(dlsym(h, name));
  const int value = fn != nullptr ? fn() : -1;
  dlclose(h);
  return value;
}

// The fake bound once for the whole test program.
inline const pellorin::PdfiumState& fake_pdfium() {
  static const pellorin::PdfiumState* binding = [] {
    const std::string paths[] = {FAKE_PDFIUM_PATH};
    return new pellorin::PdfiumState(pellorin::pdfium_bind(paths, "libpellorin-test-no-such-pdfium.so"));
  }();
  return *binding;
}

}  // namespace pellorin_test
