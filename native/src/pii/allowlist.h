// Allowlist: values the user keeps although a detector matches them.
//
//   const Allowlist list = parse_allowlist(options.allowlist);
//   if (is_allowlisted(list, value)) ... keep it ...
//
// Two kinds of entry: exact values, compared trimmed and ASCII-lower-cased,
// and e-mail domains written "@domain", which accept any value ending in
// "@domain" (not a sub-domain: "@mail.example.com" does not end with
// "@example.com").
//
// Thread safety: an Allowlist is an immutable value once parsed.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace pellorin {

struct Allowlist {
  std::vector<std::string> domains;         // "@" + lower-cased domain, in order, repeats kept
  std::vector<std::string> exact;           // first spelling of each distinct value, in order
  std::unordered_set<std::string> exact_keys;  // lower-cased exact values

  [[nodiscard]] bool empty() const noexcept { return domains.empty() && exact.empty(); }
};

// `entries` are already split at line ends and trimmed by the caller; they
// are trimmed again here, so any list may be passed.
[[nodiscard]] Allowlist parse_allowlist(const std::vector<std::string>& entries);

[[nodiscard]] bool is_allowlisted(const Allowlist& list, std::string_view value);

}  // namespace pellorin
