#include "shared/models/text_encoding.h"

#include <QSet>

#include <gtest/gtest.h>

#include "support/qt_printers.h"
#include "support/utf16_bytes.h"

namespace pellorin {
namespace {

using testing::utf16;

const QString kLetter = QStringLiteral("Chère Hélène Dupré,\r\nVoici la facture n° 12 : 1 250 € — « réglée ».\r\n");

// One row per encoding a text file may come in: what it is taken for and
// the UTF-8 that the rest of the application gets.
TEST(TextEncoding, EveryEncodingOfAFileComesOutAsTheSameUtf8) {
  const QByteArray utf8 = kLetter.toUtf8();
  const QByteArray cp1252 =
      "Ch\xE8re H\xE9l\xE8ne Dupr\xE9,\r\nVoici la facture n\xB0 12 : 1 250 \x80 \x97 \xAB r\xE9gl\xE9" "e \xBB.\r\n";
  struct Row {
    const char* what;
    QByteArray bytes;
    TextEncoding encoding;
    std::optional<QByteArray> utf8;  // none: use the bytes as they are
  };
  const Row rows[] = {
      {"UTF-8", utf8, TextEncoding::utf8, std::nullopt},
      {"UTF-8 with its byte-order mark", "\xEF\xBB\xBF" + utf8, TextEncoding::utf8, std::nullopt},
      {"Windows-1252", cp1252, TextEncoding::windows1252, utf8},
      {"Latin-1", "Fran\xE7ois M\xFCller, 12 rue de l'\xC9glise\n", TextEncoding::windows1252,
       QStringLiteral("François Müller, 12 rue de l'Église\n").toUtf8()},
      {"UTF-16 LE with a mark", utf16(kLetter, true, true), TextEncoding::utf16le, utf8},
      {"UTF-16 BE with a mark", utf16(kLetter, false, true), TextEncoding::utf16be, utf8},
      {"UTF-16 LE without a mark", utf16(kLetter, true, false), TextEncoding::utf16le, utf8},
      {"UTF-16 BE without a mark", utf16(kLetter, false, false), TextEncoding::utf16be, utf8},
      // Pasted together: the UTF-8 stays UTF-8, the stray byte is read alone.
      {"UTF-8 with one legacy byte", "Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln, caf\xE9\n", TextEncoding::windows1252,
       QStringLiteral("Grüße aus Köln, café\n").toUtf8()},
      // Mostly legacy: a pair that happens to be UTF-8 is read as two letters.
      {"Windows-1252 with a chance UTF-8 pair", "\xC3\xA9t\xE9 \xE0 l'\xEEle", TextEncoding::windows1252,
       QStringLiteral("Ã©té à l'île").toUtf8()},
      {"empty", "", TextEncoding::utf8, std::nullopt},
      {"an odd length is never UTF-16", QByteArray("H\0i\0!", 5), TextEncoding::utf8, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(detectTextEncoding(row.bytes), row.encoding);
    EXPECT_EQ(textAsUtf8(row.bytes), row.utf8);
  }
}

// No byte of a legacy file is lost: every byte value reads as a character
// of its own, the five that Windows-1252 leaves unassigned included.
TEST(TextEncoding, EveryLegacyByteBecomesACharacterOfItsOwn) {
  QSet<char32_t> seen;
  for (int b = 1; b < 256; ++b) {
    const QByteArray bytes = QByteArray("a") + static_cast<char>(b) + "\xFF";  // 0xFF: never UTF-8
    const std::optional<QByteArray> utf8 = textAsUtf8(bytes);
    ASSERT_TRUE(utf8.has_value()) << b;
    const QList<uint> points = QString::fromUtf8(*utf8).toUcs4();
    ASSERT_EQ(points.size(), 3) << b;
    EXPECT_EQ(points.last(), 0xFFu) << "ÿ";
    seen.insert(points[1]);
  }
  EXPECT_EQ(seen.size(), 255);
  struct Row {
    unsigned char byte;
    char32_t character;
  };
  for (const Row row : {Row{0x80, U'€'}, Row{0x81, 0x81}, Row{0x8D, 0x8D}, Row{0x92, U'’'}, Row{0x9C, U'œ'},
                        Row{0x9F, U'Ÿ'}, Row{0xA0, 0xA0}, Row{0xE9, U'é'}}) {
    const QByteArray bytes = QByteArray("\xFF") + static_cast<char>(row.byte);
    EXPECT_EQ(QString::fromUtf8(*textAsUtf8(bytes)).toUcs4().last(), static_cast<uint>(row.character)) << row.byte;
  }
}

TEST(TextEncoding, Utf16WithoutAMarkOnlyWhenItsZeroBytesSaySo) {
  QByteArray numbers;
  for (int i = 0; i < 200; ++i) numbers += QByteArray::fromRawData("\x01\0\x02\0\0\0", 6);
  struct Row {
    const char* what;
    QByteArray bytes;
    std::optional<TextEncoding> encoding;
  };
  const Row rows[] = {
      {"little-endian text", utf16(QStringLiteral("Invoice 2024\n"), true, false), TextEncoding::utf16le},
      {"big-endian text", utf16(QStringLiteral("Invoice 2024\n"), false, false), TextEncoding::utf16be},
      {"zeros on both sides", numbers, std::nullopt},
      {"UTF-8 text", QByteArray("Invoice 2024\n"), std::nullopt},
      {"Greek without zeros", utf16(QStringLiteral("Ελλάδα"), true, false), std::nullopt},
  };
  for (const Row& row : rows) EXPECT_EQ(utf16WithoutMark(row.bytes), row.encoding) << row.what;
}

}  // namespace
}  // namespace pellorin
