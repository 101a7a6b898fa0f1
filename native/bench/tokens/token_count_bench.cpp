// Times our token counters on a corpus file and on texts that defeat naive
// encoders, and prints one line per case: name, megabytes per second.
//
// Usage: token_count_bench CORPUS [REPEATS]
// The corpus is a file written by native/tests/tokens/make_corpus.py; each
// of its documents is counted separately, as the engine counts texts.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tokens/count_tokens.h"

namespace {

std::vector<std::string> read_corpus(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> docs;
  std::string len;
  while (std::getline(in, len)) {
    std::string doc(std::stoul(len), '\0');
    in.read(doc.data(), static_cast<std::streamsize>(doc.size()));
    docs.push_back(std::move(doc));
  }
  return docs;
}

// Best of `repeats` runs, in MB/s (10^6 bytes).
double time_counts(const std::vector<std::string>& docs, std::uint8_t code, int repeats, std::uint64_t& tokens) {
  std::size_t bytes = 0;
  for (const auto& d : docs) bytes += d.size();
  double best = 1e100;
  for (int r = 0; r < repeats; ++r) {
    tokens = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (const auto& d : docs) {
      auto n = pellorin::count_tokens(d, code);
      if (!n) {
        std::cerr << "count failed: " << n.error().message << "\n";
        std::exit(1);
      }
      tokens += *n;
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    best = std::min(best, s);
  }
  return static_cast<double>(bytes) / 1e6 / best;
}

std::string repeat(std::string_view unit, std::size_t bytes) {
  std::string s;
  s.reserve(bytes + unit.size());
  while (s.size() < bytes) s += unit;
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: token_count_bench CORPUS [REPEATS]\n";
    return 2;
  }
  const int repeats = argc > 2 ? std::atoi(argv[2]) : 3;
  const auto corpus = read_corpus(argv[1]);
  struct Code {
    const char* name;
    std::uint8_t code;
  };
  const Code codes[] = {{"cl100k_base", 0}, {"o200k_base", 1}, {"claude", 2}};
  for (const Code& c : codes) {
    std::uint64_t tokens = 0;
    (void)pellorin::count_tokens("warm up", c.code);  // builds the vocabulary outside the timing
    const double mbps = time_counts(corpus, c.code, repeats, tokens);
    std::printf("ours %s corpus %.2f MB/s %llu tokens\n", c.name, mbps, static_cast<unsigned long long>(tokens));
  }
  const std::size_t mb = 1000 * 1000;
  const std::pair<const char*, std::string> hard[] = {
      {"one_letter_1MB", repeat("a", mb)},
      {"one_space_1MB", repeat(" ", mb)},
      {"spaces_then_word_1MB", repeat(" ", mb) + "x"},
      {"newlines_1MB", repeat("\n", mb)},
      {"digits_1MB", repeat("7", mb)},
      {"one_word_1MB", repeat("Supercalifragilistic", mb)},
      {"cjk_1MB", repeat("\xe4\xb8\xad", mb)},
      {"emoji_1MB", repeat("\xf0\x9f\x98\x80", mb)},
      {"punctuation_1MB", repeat("-", mb)},
      {"letter_mark_1MB", repeat("e\xcc\x81", mb)},
  };
  for (const Code& c : codes) {
    for (const auto& [name, text] : hard) {
      std::uint64_t tokens = 0;
      const double mbps = time_counts({text}, c.code, 1, tokens);
      std::printf("ours %s %s %.2f MB/s %llu tokens\n", c.name, name, mbps, static_cast<unsigned long long>(tokens));
    }
  }
  return 0;
}
