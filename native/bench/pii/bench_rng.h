// A seeded random stream for the benchmarks' generated texts: splitmix64,
// so a corpus is the same on every platform and library version and two
// runs (or two libraries in one run) read the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pellorin_bench {

class BenchRng {
 public:
  explicit BenchRng(std::uint64_t seed) : s_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  std::size_t below(std::size_t n) { return static_cast<std::size_t>(next() % n); }
  char digit() { return static_cast<char>('0' + below(10)); }
  char upper() { return static_cast<char>('A' + below(26)); }
  char alnum() {
    static constexpr std::string_view kChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    return kChars[below(kChars.size())];
  }
  void append_digits(std::string& out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out.push_back(digit());
  }
  void append_hex(std::string& out, std::size_t n) {
    static constexpr std::string_view kHex = "0123456789abcdef";
    for (std::size_t i = 0; i < n; ++i) out.push_back(kHex[below(16)]);
  }
  std::string digits(std::size_t n) {
    std::string s;
    append_digits(s, n);
    return s;
  }

 private:
  std::uint64_t s_;
};

}  // namespace pellorin_bench
