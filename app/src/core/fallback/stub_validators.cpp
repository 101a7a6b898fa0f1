#include "core/fallback/stub_validators.h"

#include <QList>
#include <QString>
#include <QVarLengthArray>

#include <array>

namespace pellorin::stub {
namespace {

using Digits = QVarLengthArray<int, 32>;

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isUpperAscii(QChar c) { return c >= u'A' && c <= u'Z'; }

Digits digitsOf(QStringView text) {
  Digits d;
  for (QChar c : text)
    if (isAsciiDigit(c)) d.append(c.unicode() - u'0');
  return d;
}

bool luhnDigits(const Digits& d) {
  if (d.isEmpty()) return false;
  int sum = 0;
  for (qsizetype i = d.size() - 1, k = 0; i >= 0; --i, ++k) {
    int v = d[i];
    if (k % 2 == 1) {
      v *= 2;
      if (v > 9) v -= 9;
    }
    sum += v;
  }
  return sum % 10 == 0;
}

}  // namespace

bool luhn(QStringView text) { return luhnDigits(digitsOf(text)); }

bool iban(QStringView text) {
  QString s;
  for (QChar c : text)
    if (!c.isSpace()) s += c;
  if (s.size() < 15 || s.size() > 34) return false;
  const QString rotated = s.mid(4) + s.left(4);
  int remainder = 0;
  const auto feed = [&remainder](int digit) { remainder = (remainder * 10 + digit) % 97; };
  for (QChar c : rotated) {
    if (isAsciiDigit(c)) {
      feed(c.unicode() - u'0');
    } else if (isUpperAscii(c)) {
      const int v = c.unicode() - u'A' + 10;
      feed(v / 10);
      feed(v % 10);
    } else {
      return false;
    }
  }
  return remainder == 1;
}

bool ipv6Plausible(QStringView text) {
  if (text.contains(u"::")) return true;
  const auto groups = text.split(u':');
  if (groups.size() >= 5) return true;
  for (QStringView g : groups)
    for (QChar c : g)
      if ((c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')) return true;
  return false;
}

bool israeliId(QStringView text) {
  const Digits d = digitsOf(text);
  if (d.size() != 9) return false;
  int sum = 0;
  for (int i = 0; i < 8; ++i) {
    int v = d[i] * (i % 2 == 0 ? 1 : 2);
    sum += v / 10 + v % 10;
  }
  return (10 - sum % 10) % 10 == d[8];
}

bool nhsNumber(QStringView text) {
  const Digits d = digitsOf(text);
  if (d.size() != 10) return false;
  int sum = 0;
  for (int i = 0; i < 9; ++i) sum += d[i] * (10 - i);
  const int check = (11 - sum % 11) % 11;
  return check != 10 && check == d[9];
}

bool canadianSin(QStringView text) {
  const Digits d = digitsOf(text);
  if (d.size() != 9 || d[0] == 0 || d[0] == 8) return false;
  return luhnDigits(d);
}

bool myNumber(QStringView text) {
  static constexpr std::array<int, 11> kWeights = {6, 5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
  const Digits d = digitsOf(text);
  if (d.size() != 12) return false;
  int sum = 0;
  for (int i = 0; i < 11; ++i) sum += d[i] * kWeights[i];
  const int r = sum % 11;
  return (r <= 1 ? 0 : 11 - r) == d[11];
}

bool steuerId(QStringView text) {
  const Digits d = digitsOf(text);
  if (d.size() != 11 || d[0] == 0) return false;
  int p = 10;
  for (int i = 0; i < 10; ++i) {
    int s = (p + d[i]) % 10;
    if (s == 0) s = 10;
    p = (2 * s) % 11;
  }
  int check = 11 - p;
  if (check == 10) check = 0;
  return check == d[10];
}

bool nir(QStringView text) {
  const Digits d = digitsOf(text);
  if (d.size() != 15 || (d[0] != 1 && d[0] != 2)) return false;
  int r = 0;
  for (int i = 0; i < 13; ++i) r = (r * 10 + d[i]) % 97;
  return 97 - r == d[13] * 10 + d[14];
}

bool codiceFiscale(QStringView text) {
  static constexpr std::array<int, 36> kOdd = {1,  0,  5,  7,  9,  13, 15, 17, 19, 21, 1,  0,
                                               5,  7,  9,  13, 15, 17, 19, 21, 2,  4,  18, 20,
                                               11, 3,  6,  8,  12, 14, 16, 10, 22, 25, 24, 23};
  if (text.size() != 16) return false;
  int sum = 0;
  for (int i = 0; i < 15; ++i) {
    const QChar c = text[i];
    int value;
    if (isAsciiDigit(c)) {
      value = c.unicode() - u'0';
    } else if (isUpperAscii(c)) {
      value = c.unicode() - u'A' + 10;
    } else {
      return false;
    }
    if (i % 2 == 0) {
      sum += kOdd[value];
    } else {
      sum += isUpperAscii(c) ? value - 10 : value;
    }
  }
  return text[15] == QChar(u'A' + sum % 26);
}

bool dniNie(QStringView text) {
  static constexpr char16_t kLetters[] = u"TRWAGMYFPDXBNJZSQVHLCKE";
  if (text.size() != 9) return false;
  long number = 0;
  for (int i = 0; i < 8; ++i) {
    const QChar c = text[i];
    int v;
    if (isAsciiDigit(c)) v = c.unicode() - u'0';
    else if (c == u'X') v = 0;
    else if (c == u'Y') v = 1;
    else if (c == u'Z') v = 2;
    else return false;
    number = number * 10 + v;
  }
  return text[8] == QChar(kLetters[number % 23]);
}

bool tfn(QStringView text) {
  static constexpr std::array<int, 9> kWeights = {1, 4, 3, 7, 5, 8, 6, 9, 10};
  Digits d = digitsOf(text);
  if (d.size() == 8) d.insert(d.cbegin(), 0);
  if (d.size() != 9) return false;
  bool allSame = true;
  for (int v : d) allSame = allSame && v == d[0];
  if (allSame) return false;
  int sum = 0;
  for (int i = 0; i < 9; ++i) sum += d[i] * kWeights[i];
  return sum % 11 == 0;
}

bool bsn(QStringView text) {
  const Digits d = digitsOf(text);
  if (d.size() != 9) return false;
  int sum = 0;
  for (int i = 0; i < 8; ++i) sum += d[i] * (9 - i);
  return sum % 11 == d[8];
}

bool rrnDate(QStringView text) {
  const Digits d = digitsOf(text);
  if (d.size() != 13) return false;
  const int month = d[2] * 10 + d[3];
  const int day = d[4] * 10 + d[5];
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

bool hasDigit(QStringView text) {
  for (QChar c : text)
    if (isAsciiDigit(c)) return true;
  return false;
}

bool npi(QStringView text) {
  if (text.size() != 10) return false;
  for (QChar c : text)
    if (!isAsciiDigit(c)) return false;
  return luhn(QString(QStringLiteral("80840") + text.toString()));
}

bool dea(QStringView text) {
  static constexpr QStringView kFirst = u"ABCDEFGHJKLMNPRSTUWX";
  if (text.size() != 9) return false;
  if (!isUpperAscii(text[0]) || !isUpperAscii(text[1]) || !kFirst.contains(text[0])) return false;
  const Digits d = digitsOf(text.mid(2));
  if (d.size() != 7) return false;
  return (d[0] + d[2] + d[4] + 2 * (d[1] + d[3] + d[5])) % 10 == d[6];
}

}  // namespace pellorin::stub
