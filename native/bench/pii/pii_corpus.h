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
#include <string_view>

namespace pellorin_bench {

[[nodiscard]] std::string make_pii_corpus(std::size_t bytes, std::uint64_t seed = 42);

// `bytes` of `prose` (repeated as often as needed) with one personal value
// put in at a word break about every `every` bytes: e-mail addresses,
// phone numbers, cards, IBANs, IPv4 addresses, NHS numbers, SSNs, access
// tokens and account numbers, in turn. Check-digit values are valid, so
// each one is a real replacement. Deterministic for a given prose and seed.
[[nodiscard]] std::string mix_pii(std::string_view prose, std::size_t bytes, std::size_t every = 250,
                                  std::uint64_t seed = 42);

}  // namespace pellorin_bench
