// The findings and counts JSON, byte for byte.
#include <gtest/gtest.h>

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
