// Parsing the allowlist and asking it about values.
#include <gtest/gtest.h>

#include "pii/allowlist.h"

namespace pellorin {
namespace {

TEST(Allowlist, ParseKeepsFirstSpellingDomainsAndDropsEmptyOnes) {
  const Allowlist list = parse_allowlist({" Acme Corp ", "ACME CORP", "@Example.COM", "@", "\t", "Jane", "@example.com"});
  EXPECT_EQ(list.exact, (std::vector<std::string>{"Acme Corp", "Jane"}));
  EXPECT_EQ(list.exact_keys, (std::unordered_set<std::string>{"acme corp", "jane"}));
  EXPECT_EQ(list.domains, (std::vector<std::string>{"@example.com", "@example.com"}));
}

TEST(Allowlist, Lookups) {
  const Allowlist list = parse_allowlist({"Acme Corp", "@example.com", "Zo\u00eb"});
  const std::pair<const char*, bool> cases[] = {
      {"Acme Corp", true},
      {"aCmE cOrP", true},
      {"  Acme Corp \n", true},  // trimmed first
      {"Acme Corporation", false},
      {"bob@example.com", true},
      {"Bob@EXAMPLE.com", true},
      {"bob@mail.example.com", false},  // a sub-domain does not end with "@example.com"
      {"bob@badexample.com", false},
      {"zo\u00eb", true},
      {"ZO\u00cb", false},  // only ASCII letters are compared without case
      {"", false},
  };
  for (const auto& [value, want] : cases) {
    SCOPED_TRACE(value);
    EXPECT_EQ(is_allowlisted(list, value), want);
  }
  EXPECT_FALSE(is_allowlisted(parse_allowlist({}), "anything"));
  EXPECT_FALSE(is_allowlisted(parse_allowlist({"@"}), "a@"));
}

}  // namespace
}  // namespace pellorin
