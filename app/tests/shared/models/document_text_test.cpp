/*
 * Checks DocumentText, which holds text either as UTF-16 in a QString or as validated UTF-8 bytes
 * read from a byte offset. Both forms must answer size, equality, conversions, part and head
 * alike. part takes byte offsets on UTF-8 text and unit offsets on UTF-16, while size is counted
 * in UTF-16 units in both. A UTF-8 text points into the byte array it was built from instead of
 * copying it, and fromUtf8 is the checked entry that refuses malformed input.
 */
#include "shared/models/document_text.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/qt_printers.h"

namespace pellorin {
namespace {

// The same text held as UTF-16 and as UTF-8 (after a byte-order mark, to
// show the start is honoured) must answer alike.
TEST(DocumentTextTest, Utf8AndUtf16FormsAnswerAlike) {
  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
  // The cases cover empty text, ASCII with CRLF, mixed scripts with surrogate pairs, surrogate
  // pairs only, and a long run of two-byte characters, so byte and unit offsets drift far apart.
  const QString texts[] = {
      QString(),
      QStringLiteral("plain ascii\r\n"),
      QStringLiteral("Gr\u00FC\u00DFe \u4E2D\u6587 ") + emoji + emoji + QStringLiteral(" end"),
      emoji.repeated(5),
      QString(70'000, QChar(0x00E9)) + emoji,  // two-byte characters past any small slice
  };
  for (const QString& text : texts) {
    SCOPED_TRACE(text.left(20).toStdString());
    const DocumentText utf16(text);
    // The offset 3 is the length of the byte-order mark, so the text starts after it.
    const DocumentText utf8 = DocumentText::fromValidUtf8(QByteArray("\xEF\xBB\xBF") + text.toUtf8(), 3);
    EXPECT_TRUE(utf8.isUtf8());
    EXPECT_FALSE(utf16.isUtf8());
    EXPECT_EQ(utf8.size(), text.size());
    EXPECT_EQ(utf8.isEmpty(), text.isEmpty());
    EXPECT_EQ(utf8.toString(), text);
    EXPECT_EQ(utf8, utf16);
    EXPECT_EQ(QByteArray(utf8.utf8().data(), utf8.utf8().size()), text.toUtf8());
    EXPECT_EQ(utf8.toUtf8(), text.toUtf8());
    EXPECT_EQ(utf16.toUtf8(), text.toUtf8());
    // A part cut between characters: bytes for UTF-8, units for UTF-16.
    qsizetype from = text.size() / 3;
    qsizetype to = text.size() - text.size() / 4;
    if (from > 0 && text.at(from).isLowSurrogate()) ++from;
    if (to > 0 && to < text.size() && text.at(to).isLowSurrogate()) ++to;
    const QString expected = text.mid(from, to - from);
    // The UTF-8 part is addressed in bytes, so the unit offsets are turned into byte offsets by
    // encoding the prefixes.
    const qsizetype byteFrom = text.left(from).toUtf8().size();
    const DocumentText part = utf8.part(byteFrom, text.left(to).toUtf8().size() - byteFrom);
    EXPECT_EQ(part.toString(), expected);
    EXPECT_EQ(part.size(), expected.size());
    EXPECT_EQ(part.toUtf8(), expected.toUtf8());
    EXPECT_EQ(part.head(1), expected.left(part.head(1).size()));
    EXPECT_EQ(utf16.part(from, to - from).toString(), expected);
    // head(count) returns a prefix of at least count units, or the whole text when it is shorter,
    // and never ends on a high surrogate. It may therefore return more than count, but never less.
    for (const qsizetype count : {qsizetype(0), qsizetype(1), qsizetype(2), qsizetype(5), qsizetype(65'536)}) {
      SCOPED_TRACE(count);
      const QString head = utf8.head(count);
      EXPECT_EQ(text.left(head.size()), head);
      EXPECT_GE(head.size(), std::min(count, text.size()));
      if (!head.isEmpty()) {
        EXPECT_FALSE(head.back().isHighSurrogate()) << "never half a character";
      }
      EXPECT_EQ(text.left(utf16.head(count).size()), utf16.head(count));
      EXPECT_GE(utf16.head(count).size(), std::min(count, text.size()));
    }
  }
  // Equality compares content across forms: different text is unequal, and an offset of 1 into abc
  // equals bc.
  EXPECT_FALSE(DocumentText(QStringLiteral("a")) == DocumentText::fromValidUtf8("b"));
  EXPECT_EQ(DocumentText::fromValidUtf8("bc"), DocumentText::fromValidUtf8("abc", 1));
}

TEST(DocumentTextTest, AUtf8TextSharesTheBytesItWasGiven) {
  const QByteArray file("\xEF\xBB\xBFtext of a file");
  const DocumentText text = DocumentText::fromValidUtf8(file, 3);
  // The pointer equals the source buffer plus the 3-byte offset, so building the text copied
  // nothing. A copy and a part both point into the same buffer, the part at offset 3 + 5 = 8.
  EXPECT_EQ(text.utf8().data(), file.constData() + 3);
  const DocumentText copy = text;
  EXPECT_EQ(copy.utf8().data(), file.constData() + 3);
  EXPECT_EQ(text.part(5, 2).utf8().data(), file.constData() + 8);

  // Written out whole (Save), all the bytes are handed on as they are.
  const QByteArray result("sanitized \xC3\xA9");
  // A whole text built with no offset hands back the very same buffer from toUtf8.
  EXPECT_EQ(DocumentText::fromValidUtf8(result).toUtf8().constData(), result.constData());
}

// Text from outside is taken only when a strict decoder would take it.
TEST(DocumentTextTest, FromUtf8TakesOnlyValidUtf8) {
  // Each row pairs input bytes with the expected text, where nullopt means fromUtf8 must refuse.
  // Unlike fromValidUtf8 with offset 3, fromUtf8 keeps a leading byte-order mark as a character.
  const struct {
    const char* name;
    QByteArray bytes;
    std::optional<QString> text;  // none: refused
  } cases[] = {
      {"empty", QByteArray(""), QString()},
      {"accents, emoji and right-to-left", QByteArray("\xC3\xA9 \xF0\x9F\x98\x80 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"),
       QStringLiteral("\u00E9 \U0001F600 \u05E9\u05DC\u05D5\u05DD")},
      {"byte-order mark kept as a character", QByteArray("\xEF\xBB\xBFx"), QStringLiteral("\uFEFFx")},
      {"lone continuation byte", QByteArray("a\x80"), std::nullopt},
      {"cut-off sequence", QByteArray("a\xE2\x82"), std::nullopt},
      {"overlong slash", QByteArray("\xC0\xAF"), std::nullopt},
      {"surrogate half", QByteArray("\xED\xA0\x80"), std::nullopt},
      {"beyond U+10FFFF", QByteArray("\xF4\x90\x80\x80"), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<DocumentText> text = DocumentText::fromUtf8(c.bytes);
    ASSERT_EQ(text.has_value(), c.text.has_value());
    // A refused input has nothing more to check. An accepted one must be held as UTF-8 and decode
    // to the expected text and length.
    if (!text) continue;
    EXPECT_TRUE(text->isUtf8());
    EXPECT_EQ(text->toString(), *c.text);
    EXPECT_EQ(text->size(), c.text->size());
  }
}

}  // namespace
}  // namespace pellorin
