// The findings and counts JSON, byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "pii/findings_json.h"
#include "pii/pii_kind.h"

namespace pellorin {
namespace {

TEST(FindingsJson, StringEscapes) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "\"plain\""},
      {"tab\there \"quoted\"", "\"tab\\there \\\"quoted\\\"\""},
      {"a\\b", "\"a\\\\b\""},
      {"\b\f\n\r", "\"\\b\\f\\n\\r\""},
      {std::string("\x01\x1f", 2), "\"\\u0001\\u001f\""},
      {std::string("nul\0", 4), "\"nul\\u0000\""},
      {"/ \x7f", "\"/ \x7f\""},
      {"\u05e9\u05dc\u05d5\u05dd caf\u00e9 \uE000", "\"\u05e9\u05dc\u05d5\u05dd caf\u00e9 \uE000\""},
  };
  for (const auto& [in, want] : cases) {
    SCOPED_TRACE(want);
    std::string out;
    write_json_string(out, in);
    EXPECT_EQ(out, want);
  }
}

TEST(FindingsJson, ArrayOfFindingsInOrder) {
  EXPECT_EQ(findings_json({}), "[]");
  const std::vector<PiiFinding> findings = {
      {"EMAIL", 1, "a@x.io", "[EMAIL_1]"},
      {"EMAIL", 2, "b\t@x.io", "[EMAIL_2]"},
      {"SSN", 4294967295u, "123-45-6789", "XXX-XX-6789"},
  };
  EXPECT_EQ(findings_json(findings),
            "[{\"kind\":\"EMAIL\",\"index\":1,\"original\":\"a@x.io\",\"replacement\":\"[EMAIL_1]\"},"
            "{\"kind\":\"EMAIL\",\"index\":2,\"original\":\"b\\t@x.io\",\"replacement\":\"[EMAIL_2]\"},"
            "{\"kind\":\"SSN\",\"index\":4294967295,\"original\":\"123-45-6789\",\"replacement\":\"XXX-XX-6789\"}]");
}

// The list written whole against the same list written object by object
// with write_json_string, for lists short and long enough to be written in
// parts on several threads, whose values need every kind of escape.
TEST(FindingsJson, ListsOfAnyLengthMatchTheObjectByObjectText) {
  const std::string values[] = {"plain",        "tab\there \"quoted\"", "a\\b", "\b\f\n\r",
                                std::string("\x01\x1f\0", 3), "\u05e9 caf\u00e9", ""};
  for (const std::size_t n : {std::size_t{1}, std::size_t{7}, std::size_t{65535}, std::size_t{65536},
                              std::size_t{65537}, std::size_t{200003}}) {
    SCOPED_TRACE(n);
    std::vector<PiiFinding> findings;
    for (std::size_t i = 0; i < n; ++i) {
      const std::string& v = values[i % std::size(values)];
      findings.push_back({i % 3 == 0 ? "IPV6" : "PHONE", static_cast<std::uint32_t>(i * 2654435761u), v + std::to_string(i),
                          "[X_" + v + "]"});
    }
    std::string want = "[";
    for (const PiiFinding& f : findings) {
      if (want.size() > 1) want += ',';
      want += "{\"kind\":";
      write_json_string(want, f.kind);
      want += ",\"index\":" + std::to_string(f.index) + ",\"original\":";
      write_json_string(want, f.original);
      want += ",\"replacement\":";
      write_json_string(want, f.replacement);
      want += '}';
    }
    want += ']';
    const std::string got = findings_json(findings);
    ASSERT_EQ(got.size(), want.size());
    EXPECT_TRUE(got == want);  // not EXPECT_EQ: a mismatch would print megabytes
  }
}

TEST(FindingsJson, CountsInRunOrderSkippingZeros) {
  CategoryCounters c{};
  EXPECT_EQ(category_counts_json(c), "{}");
  c[counter_index(PiiKind::Ssn)] = 2;
  c[counter_index(PiiKind::Email)] = 3;
  c[counter_index(PiiKind::Custom)] = 1;
  c[counter_index(PiiKind::Secret)] = 4294967295u;
  c[counter_index(PiiKind::Name)] = 5;
  c[counter_index(PiiKind::FinAccount)] = 6;
  EXPECT_EQ(category_counts_json(c),
            "{\"SECRET\":4294967295,\"EMAIL\":3,\"NAME\":5,\"FIN_ACCOUNT\":6,\"SSN\":2,\"CUSTOM\":1}");
}

}  // namespace
}  // namespace pellorin
