// Findings and per-category counters: what PII detection reports.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pellorin {

// One distinct replaced value of one category.
struct PiiFinding {
  std::string kind;  // category code, e.g. "EMAIL"
  std::uint32_t index = 0;  // 1-based number of the value within its category
  std::string original;
  std::string replacement;
};

// Replaced occurrences per category, in counter order (see pii_catalog.h).
using CategoryCounters = std::array<std::uint32_t, 29>;

struct DetectionResult {
  std::string text;
  std::vector<PiiFinding> findings;
  CategoryCounters counters{};
};

}  // namespace pellorin
