// A child program for the loader's tests: runs its steps in one fresh
// process, so the process-wide PDFium binding starts unmade.
//   pdf_probe (read FILE | copy SRC DST)...
// Each read prints one line: "ok PAGES TEXT" (line breaks as \n) or
// "error KIND MESSAGE".
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "pdf/pdf_extract.h"

int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    const std::string step = argv[i];
    if (step == "read") {
      std::ifstream in(argv[++i], std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      const auto doc = pellorin::pdf_extract(bytes.str());
      if (doc) {
        std::string text;
        for (const char c : doc->text) text += c == '\n' ? std::string("\\n") : std::string(1, c);
        std::printf("ok %u %s\n", doc->page_count, text.c_str());
      } else {
        std::printf("error %d %s\n", static_cast<int>(doc.error().kind), doc.error().message.c_str());
      }
    } else if (step == "copy" && i + 2 < argc) {
      std::filesystem::copy_file(argv[i + 1], argv[i + 2], std::filesystem::copy_options::overwrite_existing);
      i += 2;
    } else {
      std::fprintf(stderr, "pdf_probe: bad step %s\n", step.c_str());
      return 2;
    }
  }
  return 0;
}
