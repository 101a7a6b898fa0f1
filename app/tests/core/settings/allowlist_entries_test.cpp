/*
 * Tests the pure helpers that add to and remove from an allowlist of names and "@" domains held as
 * a QStringList.
 */
#include "core/settings/allowlist_entries.h"

#include <gtest/gtest.h>

namespace pellorin {
namespace {

TEST(AllowlistEntries, AddsTrimmedNewEntriesAtTheEnd) {
  const QStringList start{QStringLiteral("Acme Corp"), QStringLiteral("@example.com")};
  struct Row {
    const char* what;
    QString answer;
    QStringList expected;
  };
  const Row rows[] = {
      {"new value", QStringLiteral("Jane Doe"), start + QStringList{QStringLiteral("Jane Doe")}},
      {"domain with spaces", QStringLiteral("  @corp.example  "), start + QStringList{QStringLiteral("@corp.example")}},
      {"other letter case is another entry", QStringLiteral("acme corp"), start + QStringList{QStringLiteral("acme corp")}},
      {"present", QStringLiteral("Acme Corp"), start},
      {"present once trimmed", QStringLiteral(" @example.com\t"), start},
      {"only spaces", QStringLiteral("   "), start},
      {"empty", QString(), start},
      {"line feed inside", QStringLiteral("Jane\nDoe"), start},
      {"carriage return inside", QStringLiteral("Jane\r\nDoe"), start},
      {"line separator inside", QStringLiteral("Jane\u2028Doe"), start},
      {"trailing line feed is trimmed", QStringLiteral("Jane Doe\n"), start + QStringList{QStringLiteral("Jane Doe")}},
  };
  // The answer is trimmed, then appended at the end unless it is empty, already present with the
  // same letter case, or still holds a line break inside. "Jane Doe\n" trims to "Jane Doe" and so
  // is added.
  for (const Row& row : rows) EXPECT_EQ(allowlistWithEntry(start, row.answer), row.expected) << row.what;
}

TEST(AllowlistEntries, RemovesEveryEqualEntryAndTellsDomainsApart) {
  const QStringList list{QStringLiteral("a"), QStringLiteral("@b.example"), QStringLiteral("a")};
  // Removal matches letter case exactly and drops every copy: both "a" entries go, while "A"
  // removes nothing.
  EXPECT_EQ(allowlistWithout(list, QStringLiteral("a")), QStringList{QStringLiteral("@b.example")});
  EXPECT_EQ(allowlistWithout(list, QStringLiteral("A")), list);
  // An entry counts as a domain only when it begins with "@"; an "@" later in the text does not
  // make one.
  EXPECT_TRUE(isDomainEntry(QStringLiteral("@b.example")));
  EXPECT_FALSE(isDomainEntry(QStringLiteral("jane@b.example")));
}

}  // namespace
}  // namespace pellorin
