#include "machine_prose.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "core/utf8.h"

namespace pellorin_bench {
namespace {

namespace fs = std::filesystem;

void add_file(const fs::path& path, std::string& out) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return;
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (text.empty() || !pellorin::utf8::is_valid(text)) return;
  if (!out.empty()) out += "\n\n";
  out += text;
}

}  // namespace

std::string read_machine_prose() {
  std::vector<fs::path> files;
  std::error_code ec;
  // With an error_code, a missing directory yields an empty loop instead of an exception.
  for (const auto& e : fs::directory_iterator("/usr/share/common-licenses", ec)) files.push_back(e.path());
  for (const auto& e : fs::directory_iterator("/usr/share/doc", ec)) files.push_back(e.path() / "copyright");
  // Directory iteration order is unspecified, so sorting keeps the text the same from run to run.
  std::sort(files.begin(), files.end());
  std::string out;
  for (const fs::path& f : files) add_file(f, out);
  return out;
}

}  // namespace pellorin_bench
