// Wiping must never write into memory another holder still reads, nor into
// memory the holder does not own.
#include "shared/text/secure_wipe.h"

#include <gtest/gtest.h>

namespace pellorin {
namespace {

TEST(SecureWipe, LeavesEmptyAndSparesSharedAndBorrowedData) {
  QByteArray owned("secret document");
  wipe(owned);
  EXPECT_TRUE(owned.isEmpty());

  QByteArray kept("shared secret");
  QByteArray copy = kept;
  wipe(copy);
  EXPECT_TRUE(copy.isEmpty());
  EXPECT_EQ(kept, QByteArray("shared secret"));

  static const char kBorrowed[] = "read-only text";
  QByteArray raw = QByteArray::fromRawData(kBorrowed, sizeof kBorrowed - 1);
  wipe(raw);  // writing here would fault: the literal is read-only
  EXPECT_STREQ(kBorrowed, "read-only text");

  QString text = QStringLiteral("Jane Roe, 555-0100");
  text.detach();
  QString other = QStringLiteral("John Doe");
  QString sharedText = other;
  wipe(text);
  wipe(sharedText);
  EXPECT_TRUE(text.isEmpty());
  EXPECT_EQ(other, QStringLiteral("John Doe"));

  char engineString[] = "ann@example.com";
  wipeCString(engineString);
  EXPECT_EQ(std::string(engineString, sizeof engineString - 1), std::string(sizeof engineString - 1, '\0'));
  wipeCString(nullptr);
}

}  // namespace
}  // namespace pellorin
