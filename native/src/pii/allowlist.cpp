/*
 * Builds an Allowlist from raw entries and tests values against it; both sides trim and
 * ASCII-lower-case, so matching ignores case and surrounding space.
 */
#include "pii/allowlist.h"

#include "core/utf8.h"

namespace pellorin {

Allowlist parse_allowlist(const std::vector<std::string>& entries) {
  Allowlist list;
  for (const std::string& entry : entries) {
    const std::string_view trimmed = utf8::trim(entry);
    std::string key = utf8::ascii_lower(trimmed);
    if (key.empty()) continue;
    if (key.front() == '@') {
      // A lone "@" names no domain and is dropped.
      if (key.size() > 1) list.domains.push_back(std::move(key));
      continue;
    }
    // Among duplicate keys, only the first spelling goes into exact.
    if (list.exact_keys.insert(std::move(key)).second) list.exact.emplace_back(trimmed);
  }
  return list;
}

bool is_allowlisted(const Allowlist& list, std::string_view value) {
  if (list.empty()) return false;
  const std::string key = utf8::ascii_lower(utf8::trim(value));
  if (list.exact_keys.contains(key)) return true;
  for (const std::string& domain : list.domains)
    if (key.ends_with(domain)) return true;
  return false;
}

}  // namespace pellorin
