// A generated English business text with personal data of every category
// spread through it, for the detection benchmarks.
//
// Deterministic for a given size and seed. Roughly one sentence in three
// carries a value; check-digit categories alternate between valid and
// invalid numbers, and the filler holds the usual decoys (dates, times,
// amounts, version numbers, order numbers) that the patterns must reject.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pellorin_bench {

[[nodiscard]] std::string make_pii_corpus(std::size_t bytes, std::uint64_t seed = 42);

}  // namespace pellorin_bench
