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
    const DocumentText utf8 = DocumentText::fromValidUtf8(QByteArray("\xEF\xBB\xBF") + text.toUtf8(), 3);
    EXPECT_TRUE(utf8.isUtf8());
    EXPECT_FALSE(utf16.isUtf8());
    EXPECT_EQ(utf8.size(), text.size());
    EXPECT_EQ(utf8.isEmpty(), text.isEmpty());
    EXPECT_EQ(utf8.toString(), text);
    EXPECT_EQ(utf8, utf16);
    EXPECT_EQ(QByteArray(utf8.utf8().data(), utf8.utf8().size()), text.toUtf8());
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
  EXPECT_FALSE(DocumentText(QStringLiteral("a")) == DocumentText::fromValidUtf8("b"));
  EXPECT_EQ(DocumentText::fromValidUtf8("bc"), DocumentText::fromValidUtf8("abc", 1));
}

TEST(DocumentTextTest, AUtf8TextSharesTheBytesItWasGiven) {
  const QByteArray file("\xEF\xBB\xBFtext of a file");
  const DocumentText text = DocumentText::fromValidUtf8(file, 3);
  EXPECT_EQ(text.utf8().data(), file.constData() + 3);
  const DocumentText copy = text;
  EXPECT_EQ(copy.utf8().data(), file.constData() + 3);
}

}  // namespace
}  // namespace pellorin
