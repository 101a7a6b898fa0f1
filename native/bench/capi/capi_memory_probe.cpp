// Peak memory of one sanitize_document call over a large generated text,
// through the C interface and with the options the app sends for a text
// document (its default settings), so request decoding, the findings and
// counts JSON and the returned strings are all in the figure.
//
//   build/release/bin/capi_memory_probe [--chunk] [--tokenizer N] [--unbroken] [MiB...]   # default 1 20 100
//
// --chunk turns automatic chunking on (budget 32000), which the app sends
// when the user asks for parts; --tokenizer picks the token counter (the
// app's default is 255, the character estimate; 0, 1 and 2 are the
// vocabularies). The result's source text, the text's echo, is one of the
// returned strings, as for every caller.
// --unbroken takes out of the text every character the scans may cut it
// after (commas, semicolons, quotes, brackets, ...), as in exports and
// generated prose made of words, numbers and full stops: such a text is
// scanned as one piece, however long.
//
// For each size, in a fresh process each (the probe re-runs itself): one
// small call first, so the once-per-process caches are built and not
// counted, then the peak resident size is reset and the call is made. The
// figure is the peak above the resident size just before the call (the
// caller's text and the caches), as MiB and as a multiple of the text size;
// it includes the result strings the call returns, whose own size is
// printed beside it (the floor: the call cannot peak below what it returns).
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "pellorin/pellorin_native.h"
#include "pellorin_common/pii_categories.h"
#include "pii_corpus.h"

namespace {

// VmRSS or VmHWM of this process, in KiB.
long status_kib(std::string_view field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.starts_with(field) && line.size() > field.size() && line[field.size()] == ':')
      return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
  return -1;
}

// Makes VmHWM start again from the current resident size.
bool reset_peak() {
  std::ofstream out("/proc/self/clear_refs");
  out << "5";
  out.flush();
  return static_cast<bool>(out);
}

SanitizeRequestFfi app_request(const std::string& text, bool chunk, std::uint8_t tokenizer) {
  SanitizeRequestFfi r{};
  r.abiVersion = PELLORIN_ABI_VERSION;
  r.text = text.c_str();
  r.textLength = static_cast<std::uint32_t>(text.size());
  r.stripHeadersFooters = 1;
  r.scrubPii = 1;
  r.normalizeLayout = 1;
  r.wrapXml = 0;
  r.tokenizer = tokenizer;
  r.autoChunk = chunk ? 1 : 0;
  r.chunkBudget = 32000;
  r.pseudonymize = 0;
  r.deepScan = 0;
  r.piiMask = pellorin::common::kDefaultPiiMask;
  return r;
}

void release(SanitizeResponseFfi& r) {
  for (char* s : {r.markdown, r.sourceText, r.findingsJson, r.countsJson}) free_string(s);
}

// The text of `bytes` the probe sanitizes; see --unbroken above.
std::string make_text(std::size_t bytes, bool unbroken) {
  std::string text = pellorin_bench::make_pii_corpus(bytes);
  if (unbroken)
    std::erase_if(text, [](char c) { return std::string_view("!\"$&'*,/;<=>?[\\]^`{|}~").contains(c); });
  return text;
}

int measure(std::size_t mib, bool chunk, std::uint8_t tokenizer, bool unbroken) {
  {
    const std::string warm = make_text(64 << 10, unbroken);
    const SanitizeRequestFfi req = app_request(warm, chunk, tokenizer);
    SanitizeResponseFfi r = sanitize_document(&req);
    release(r);
  }
  const std::string text = make_text(mib << 20, unbroken);
  const SanitizeRequestFfi req = app_request(text, chunk, tokenizer);
  if (!reset_peak()) {
    std::fprintf(stderr, "cannot reset the peak resident size (/proc/self/clear_refs)\n");
    return 1;
  }
  const long before = status_kib("VmRSS");
  const auto start = std::chrono::steady_clock::now();
  SanitizeResponseFfi r = sanitize_document(&req);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const long peak = status_kib("VmHWM");
  if (r.status != PELLORIN_STATUS_OK) {
    std::fprintf(stderr, "sanitize failed: status %d\n", r.status);
    return 1;
  }
  const double above = static_cast<double>(peak - before) / 1024.0;
  std::size_t results = 0;
  for (const char* s : {r.markdown, r.sourceText, r.findingsJson, r.countsJson}) results += std::strlen(s);
  const double results_mib = static_cast<double>(results) / (1 << 20);
  std::printf(
      "%4zu MiB%s%s, tokenizer %3u: %8u replacements, %6.2f s, peak above the input %6.1f MiB = %.2fx the text "
      "(the returned strings: %.2fx)\n",
      mib, chunk ? " chunked" : "", unbroken ? " unbroken" : "", tokenizer, r.redactions, seconds, above, above / static_cast<double>(mib),
      results_mib / static_cast<double>(mib));
  std::fflush(stdout);
  release(r);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool chunk = false;
  bool unbroken = false;
  std::vector<std::size_t> sizes;
  bool child = false;
  std::string tokenizer = "255";
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--chunk") == 0)
      chunk = true;
    else if (std::strcmp(argv[i], "--unbroken") == 0)
      unbroken = true;
    else if (std::strcmp(argv[i], "--tokenizer") == 0 && i + 1 < argc)
      tokenizer = argv[++i];
    else if (std::strcmp(argv[i], "--one") == 0)
      child = true;
    else
      sizes.push_back(std::strtoul(argv[i], nullptr, 10));
  }
  if (sizes.empty()) sizes = {1, 20, 100};
  if (child) return measure(sizes.front(), chunk, static_cast<std::uint8_t>(std::stoul(tokenizer)), unbroken);

  int failures = 0;
  for (const std::size_t mib : sizes) {
    const pid_t pid = fork();
    if (pid == 0) {
      const std::string size = std::to_string(mib);
      std::vector<char*> args{argv[0], const_cast<char*>("--one"), const_cast<char*>(size.c_str())};
      if (chunk) args.push_back(const_cast<char*>("--chunk"));
      if (unbroken) args.push_back(const_cast<char*>("--unbroken"));
      args.push_back(const_cast<char*>("--tokenizer"));
      args.push_back(tokenizer.data());
      args.push_back(nullptr);
      execv("/proc/self/exe", args.data());
      std::_Exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failures;
  }
  return failures == 0 ? 0 : 1;
}
