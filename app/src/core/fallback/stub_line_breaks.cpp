/*
 * Finds values cut by line breaks, for the four categories that joiningOf knows. brokenValues
 * walks the newlines. At each break whose neighbouring characters fit the category, chainFrom
 * gathers up to four pieces into a Chain. valuesOfChain then runs the detector's pattern over the
 * joined text, keeps the matches that span a join and pass accept, and maps them back to text
 * offsets.
 */
#include "core/fallback/stub_line_breaks.h"

#include "pellorin_common/card_layout.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace pellorin::stub {
namespace {

enum Chars : unsigned {
  kUpper = 1,
  kLower = 2,
  kDigit = 4,
  kSpace = 8,
  kDash = 16,
  kKeyMark = 32,   // '_' '.'
  kMailMark = 64,  // '%' '+' '@'
};

unsigned classOf(QChar ch) {
  const char16_t c = ch.unicode();
  if (c >= u'A' && c <= u'Z') return kUpper;
  if (c >= u'a' && c <= u'z') return kLower;
  if (c >= u'0' && c <= u'9') return kDigit;
  switch (c) {
    case u' ': return kSpace;
    case u'-': return kDash;
    case u'_': case u'.': return kKeyMark;
    case u'%': case u'+': case u'@': return kMailMark;
    default: return 0;
  }
}

bool is(QChar c, unsigned classes) { return (classOf(c) & classes) != 0; }

bool wordLike(QChar c) { return c.unicode() >= 0x80 || c == u'_' || is(c, kUpper | kLower | kDigit); }

// piece lists the characters a piece may hold; before and after list what may stand directly
// before and directly after the break.
struct Joining {
  unsigned piece, before, after;
  bool separated;  // joined with a space (else with nothing)
};

constexpr unsigned kMailChars = kUpper | kLower | kDigit | kDash | kKeyMark | kMailMark;
constexpr unsigned kKeyChars = kUpper | kLower | kDigit | kDash | kKeyMark;
constexpr qsizetype kMaxPiece = 72;
constexpr qsizetype kMaxPieces = 4;
constexpr qsizetype kShortestKey = 15;

std::optional<Joining> joiningOf(std::string_view code) {
  if (code == "IBAN") return Joining{kUpper | kDigit | kSpace, kUpper | kDigit, kUpper | kDigit, true};
  if (code == "CARD") return Joining{kDigit | kSpace | kDash, kDigit | kDash, kDigit, true};
  if (code == "EMAIL") return Joining{kMailChars, kMailChars, kKeyChars, false};
  if (code == "SECRET") return Joining{kKeyChars, kKeyChars, kKeyChars, false};
  return std::nullopt;
}

bool padding(QChar c) { return c == u' ' || c == u'\t' || c == u'\r'; }

// Padding before the newline (a carriage return included) and blanks after it are skipped. The
// break fails if either side then reaches the edge of the text or a character outside its class,
// so an empty line never joins.
bool breakAt(const QString& t, qsizetype nl, const Joining& j, qsizetype& before, qsizetype& after) {
  qsizetype a = nl;
  while (a > 0 && padding(t.at(a - 1))) --a;
  qsizetype b = nl + 1;
  while (b < t.size() && (t.at(b) == u' ' || t.at(b) == u'\t')) ++b;
  if (a == 0 || b >= t.size() || !is(t.at(a - 1), j.before) || !is(t.at(b), j.after)) return false;
  before = a;
  after = b;
  return true;
}

bool asciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// A piece that starts on the decimals or a later digit group of a number
// ("6120.82" before a break) or ends right before them belongs to that
// number: the lines of a table's rows end and start with numbers.
bool numberGoesOnBefore(const QString& t, qsizetype begin) {
  // For "6120.82" cut before "82", begin sits on the 8 with "." and 0 before it, so the piece
  // counts as part of the number.
  return begin >= 2 && begin < t.size() && asciiDigit(t.at(begin)) &&
         (t.at(begin - 1) == u'.' || t.at(begin - 1) == u',') && asciiDigit(t.at(begin - 2));
}
bool numberGoesOnAfter(const QString& t, qsizetype end) {
  return end >= 1 && end + 1 < t.size() && asciiDigit(t.at(end - 1)) && (t.at(end) == u'.' || t.at(end) == u',') &&
         asciiDigit(t.at(end + 1));
}

struct Chain {
  QString joined;
  std::array<qsizetype, kMaxPieces> atJoined{}, atText{}, length{};
  qsizetype pieces = 0;
  bool openBefore = false, openAfter = false, lastSharesLine = false;

  // Picks the last piece that starts at or before p. A p that falls on an added space maps to the
  // end of the piece before it.
  qsizetype textOffset(qsizetype p) const {
    qsizetype i = pieces - 1;
    while (i > 0 && p < atJoined[i]) --i;
    return atText[i] + (p - atJoined[i]);
  }
  // True when [s, e) starts before the end of one piece and ends after the start of the next, that
  // is, when it spans a join.
  bool crosses(qsizetype s, qsizetype e) const {
    for (qsizetype i = 1; i < pieces; ++i)
      if (s < atJoined[i - 1] + length[i - 1] && e > atJoined[i]) return true;
    return false;
  }
  void dropLast() {
    --pieces;
    joined.truncate(atJoined[pieces - 1] + length[pieces - 1]);
    openAfter = false;
    lastSharesLine = false;
  }
};

void chainFrom(const QString& t, qsizetype nl, qsizetype a, qsizetype b, const Joining& j, Chain& c, qsizetype& lastNl) {
  qsizetype begin = a;
  while (begin > 0 && a - begin < kMaxPiece && is(t.at(begin - 1), j.piece)) --begin;
  c.joined = t.sliced(begin, a - begin);
  c.pieces = 1;
  c.atJoined[0] = 0;
  c.atText[0] = begin;
  c.length[0] = a - begin;
  // The chain is open before when the 72-character limit cut the first piece short, or when it
  // touches a word or a number; accept then refuses matches that start at the chain's start.
  c.openBefore = (begin > 0 && (wordLike(t.at(begin - 1)) || is(t.at(begin - 1), j.piece))) ||
                 numberGoesOnBefore(t, begin);
  lastNl = nl;
  for (;;) {
    qsizetype end = b;
    while (end < t.size() && end - b < kMaxPiece && is(t.at(end), j.piece)) ++end;
    qsizetype nl2 = end;
    while (nl2 < t.size() && padding(t.at(nl2))) ++nl2;
    // A piece that ends its line drops its trailing spaces, so it ends where breakAt's a2 will
    // land and the a2 == end test below can hold.
    if (nl2 < t.size() && t.at(nl2) == u'\n')
      while (end > b && t.at(end - 1) == u' ') --end;
    if (j.separated && (c.joined.isEmpty() || !is(c.joined.back(), kSpace | kDash))) c.joined += u' ';
    c.atJoined[c.pieces] = c.joined.size();
    c.atText[c.pieces] = b;
    c.length[c.pieces] = end - b;
    ++c.pieces;
    c.joined += QStringView(t).sliced(b, end - b);
    qsizetype a2 = 0, b2 = 0;
    // The chain continues only while it has fewer than four pieces and only when this piece runs
    // to the end of its line; lastNl records the last break used.
    if (c.pieces < kMaxPieces && nl2 < t.size() && t.at(nl2) == u'\n' && breakAt(t, nl2, j, a2, b2) && a2 == end) {
      lastNl = nl2;
      b = b2;
      continue;
    }
    c.openAfter = (end < t.size() && (wordLike(t.at(end)) || is(t.at(end), j.piece))) || numberGoesOnAfter(t, end);
    c.lastSharesLine = nl2 < t.size() && t.at(nl2) != u'\n';
    return;
  }
}

qsizetype digits(QStringView s) {
  return std::count_if(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Whether the detector takes [s, e) of the chain; an IBAN whose check
// fails may give a shorter prefix (e moves).
bool accept(const Detector& d, std::string_view code, const Chain& c, qsizetype s, qsizetype& e) {
  const QString& joined = c.joined;
  // A match that touches an open end of the chain may be part of a longer token, so it is refused.
  if ((s == 0 && c.openBefore) || (e == joined.size() && c.openAfter)) return false;
  const QStringView value = QStringView(joined).sliced(s, e - s);
  if (code == "IBAN") {
    if (d.test(value)) return true;
    qsizetype firstJoin = 0;
    for (qsizetype i = 1; i < c.pieces && firstJoin == 0; ++i)
      if (c.atJoined[i] > s) firstJoin = c.atJoined[i];
    // Tries shorter prefixes ending before a space, longest first, but only past the first join so
    // that the prefix still spans a break. A prefix must match the whole pattern and pass the
    // check.
    for (qsizetype k = e - 1; k > s && k > firstJoin; --k) {
      if (joined.at(k) != u' ') continue;
      const QString prefix = joined.sliced(s, k - s);
      if (!d.anchoredRegex->match(prefix).hasMatch() || !d.test(prefix)) continue;
      e = k;
      return true;
    }
    return false;
  }
  if (code == "CARD") {
    // Every digit of the chain must lie inside the value, so stray numbers beside a card refuse
    // it.
    if (digits(joined) != digits(value) || !d.test(value)) return false;
    std::array<qsizetype, kMaxPieces> joins{};
    std::size_t n = 0;
    for (qsizetype i = 1; i < c.pieces; ++i)
      if (c.atJoined[i] > s && c.atJoined[i] <= e) joins[n++] = c.atJoined[i] - 1 - s;
    return common::card_layout(value, std::span<const qsizetype>(joins.data(), n));
  }
  return true;
}

void valuesOfChain(const QString& t, const Detector& d, std::string_view code, const Chain& c,
                   QList<BrokenValue>& out) {
  qsizetype pos = 0;
  while (pos < c.joined.size()) {
    const QRegularExpressionMatch m = d.regex->match(c.joined, pos);
    if (!m.hasMatch()) return;
    const qsizetype s = m.capturedStart();
    qsizetype e = m.capturedEnd();
    pos = e > s ? e : s + 1;
    // Empty matches, and matches inside a single piece, are not broken values.
    if (e == s || !c.crosses(s, e)) continue;
    // The crossing is checked again because accept may have shortened e to before the join.
    if (!accept(d, code, c, s, e) || !c.crosses(s, e)) continue;
    BrokenValue v{c.textOffset(s), c.textOffset(e), c.joined.sliced(s, e - s), false};
    qsizetype after = v.end;
    while (after < t.size() && padding(t.at(after))) ++after;
    // The break is kept only when blanks and then other text follow the value on its line.
    v.keepBreak = after > v.end && after < t.size() && t.at(after) != u'\n';
    // A chain cut at its longest may begin with the last piece of the one
    // before; a value that piece already belongs to keeps it.
    if (!out.isEmpty() && v.begin < out.back().end) continue;
    out.append(std::move(v));
  }
}

}  // namespace

QList<BrokenValue> brokenValues(const QString& text, const Detector& d) {
  QList<BrokenValue> out;
  const std::string_view code(d.code);
  const std::optional<Joining> j = joiningOf(code);
  if (!j) return out;
  Chain c;
  QList<BrokenValue> longer;
  qsizetype nextFree = 0;
  for (qsizetype nl = text.indexOf(u'\n'); nl >= 0; nl = text.indexOf(u'\n', nl + 1)) {
    qsizetype a = 0, b = 0;
    if (nl < nextFree || !breakAt(text, nl, *j, a, b)) continue;
    qsizetype lastNl = nl;
    chainFrom(text, nl, a, b, *j, c, lastNl);
    nextFree = lastNl + 1;
    // Quick rejections: a chain without "@" holds no address, and a chain under 15 characters
    // holds no key.
    if (code == "EMAIL" && !c.joined.contains(u'@')) continue;
    if (code == "SECRET" && c.joined.size() < kShortestKey) continue;
    // A chain of only two pieces, or one whose last piece ends its line, is scanned as it stands.
    if (!c.lastSharesLine || c.pieces < 3) {
      valuesOfChain(text, d, code, c, out);
      continue;
    }
    // Otherwise the chain is scanned twice, whole and without its last piece. Values from the
    // shorter chain win; a value from the longer chain is added only where it overlaps none of
    // them and not the value just before them.
    longer.clear();
    valuesOfChain(text, d, code, c, longer);
    const qsizetype first = out.size();
    c.dropLast();
    valuesOfChain(text, d, code, c, out);
    for (BrokenValue& v : longer) {
      bool overlaps = false;
      for (qsizetype i = first > 0 ? first - 1 : 0; i < out.size() && !overlaps; ++i)
        overlaps = v.begin < out[i].end && out[i].begin < v.end;
      if (!overlaps) out.append(std::move(v));
    }
    // Only the values added for this chain are sorted, which restores begin order after the merge.
    std::sort(out.begin() + first, out.end(), [](const BrokenValue& x, const BrokenValue& y) { return x.begin < y.begin; });
  }
  return out;
}

}  // namespace pellorin::stub
