#include "core/fallback/ffi_stub.h"

#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <bitset>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "core/fallback/ecma_regex.h"
#include "core/fallback/stub_chunker.h"
#include "core/fallback/stub_detectors.h"
#include "core/fallback/stub_line_breaks.h"
#include "core/fallback/stub_pseudonyms.h"
#include "core/settings/custom_rule_pattern.h"
#include "pellorin_common/card_layout.h"
#include "pellorin_common/part_tag.h"
#include "pellorin_common/pii_categories.h"
#include "shared/text/valid_utf16.h"

namespace pellorin {
namespace {

constexpr char16_t kFirstPlaceholder = 0xE000;

// Stand-ins for allowlisted text while the detectors run: one private-use
// character per distinct protected text. Code points the text already
// holds are skipped, or putting the originals back would also rewrite the
// document's own characters.
class GuardTable {
 public:
  explicit GuardTable(const QString& text) {
    for (QChar c : text) {
      const char16_t u = c.unicode();
      if (u >= kFirstPlaceholder && u < kFirstPlaceholder + kMaxPlaceholders) present_.set(u - kFirstPlaceholder);
    }
  }

  // The placeholder of `original`, or none once the private-use area is
  // used up (the text then stays unprotected, as in the engine).
  std::optional<QChar> placeholderFor(const QString& original) {
    if (const auto it = byText_.constFind(original); it != byText_.cend()) return *it;
    while (next_ < kMaxPlaceholders && present_.test(static_cast<std::size_t>(next_))) ++next_;
    if (next_ >= kMaxPlaceholders) return std::nullopt;
    const QChar p(static_cast<char16_t>(kFirstPlaceholder + next_++));
    byText_.insert(original, p);
    entries_.append({p, original});
    return p;
  }

  bool isEmpty() const { return entries_.isEmpty(); }

  QString restore(QString text) const {
    for (const auto& [placeholder, original] : entries_) text.replace(placeholder, original);
    return text;
  }

 private:
  std::bitset<kMaxPlaceholders> present_;
  int next_ = 0;
  QHash<QString, QChar> byText_;
  QList<std::pair<QChar, QString>> entries_;
};

const auto kMatchOptions = QRegularExpression::DontCheckSubjectStringMatchOption;

// Calls f(start, end) for every non-empty match, left to right, without
// overlap. f returns where the search goes on (normally `end`). An empty
// match replaces nothing: a user pattern such as "x*" would otherwise put a
// token between every two characters.
template <typename F>
void forEachMatch(const QRegularExpression& re, const QString& text, F&& f) {
  qsizetype pos = 0;
  while (pos <= text.size()) {
    const QRegularExpressionMatch m = re.match(text, pos, QRegularExpression::NormalMatch, kMatchOptions);
    if (!m.hasMatch()) return;
    const qsizetype s = m.capturedStart(), e = m.capturedEnd();
    if (e == s) {
      pos = s + ((s + 1 < text.size() && text.at(s).isHighSurrogate() && text.at(s + 1).isLowSurrogate()) ? 2 : 1);
      continue;
    }
    pos = f(m);
  }
}

QString replaceAllInsensitive(const QString& text, const QString& literal, GuardTable& guards) {
  const QRegularExpression re(QRegularExpression::escape(literal), QRegularExpression::CaseInsensitiveOption);
  QString out;
  qsizetype copied = 0;
  forEachMatch(re, text, [&](const QRegularExpressionMatch& m) {
    const qsizetype s = m.capturedStart(), e = m.capturedEnd();
    if (const auto p = guards.placeholderFor(m.captured())) {
      out += QStringView(text).sliced(copied, s - copied);
      out += *p;
      copied = e;
    }
    return e;
  });
  if (copied == 0) return text;
  out += QStringView(text).sliced(copied);
  return out;
}

QString asciiLower(QString s) {
  for (QChar& c : s)
    if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + (u'a' - u'A'));
  return s;
}

// The allowlist as the engine applies it to every match: the value trimmed
// and with ASCII letters lower-cased equals an exact entry, or ends with an
// "@domain" entry. The placeholders hide most allowlisted text before the
// detectors run, but not all of it (the private-use area runs out; domains
// are hidden only while EMAIL runs), so each match is asked as well.
class AllowlistCheck {
 public:
  explicit AllowlistCheck(const QStringList& entries) {
    for (const QString& entry : entries) {
      QString key = asciiLower(withValidSurrogates(entry).trimmed());
      if (key.isEmpty()) continue;
      if (key.front() == u'@') {
        if (key.size() > 1) domains_.append(std::move(key));
      } else {
        exact_.insert(std::move(key));
      }
    }
  }

  bool keeps(const QString& value) const {
    if (exact_.isEmpty() && domains_.isEmpty()) return false;
    const QString key = asciiLower(value.trimmed());
    if (exact_.contains(key)) return true;
    return std::any_of(domains_.cbegin(), domains_.cend(), [&](const QString& d) { return key.endsWith(d); });
  }

 private:
  QSet<QString> exact_;
  QStringList domains_;
};

// The distinct values of one category and their replacements.
class CategoryTable {
 public:
  CategoryTable(QString code, const SanitizeConfig& config, char16_t partialMaskChar)
      : code_(std::move(code)), config_(config), partialMaskChar_(partialMaskChar) {}

  QString replacementFor(const QString& value) {
    ++count_;
    if (const auto it = indexOf_.constFind(value); it != indexOf_.cend()) return findings_[*it].replacement;
    const auto n = static_cast<std::int64_t>(findings_.size()) + 1;
    const QString replacement = makeReplacement(value, n);
    indexOf_.insert(value, findings_.size());
    findings_.append({code_, n, value, replacement});
    return replacement;
  }

  const QString& code() const { return code_; }
  std::int64_t count() const { return count_; }
  const QList<RedactionFinding>& findings() const { return findings_; }

 private:
  QString makeReplacement(const QString& value, std::int64_t n) const {
    if (partialMaskChar_ != 0 && (config_.piiMask & kPartialMaskBit) != 0) {
      qsizetype digits = 0;
      for (QChar c : value) digits += (c >= u'0' && c <= u'9') ? 1 : 0;
      if (digits > 4) {
        QString masked = value;
        qsizetype toMask = digits - 4;
        for (qsizetype i = 0; i < masked.size() && toMask > 0; ++i) {
          if (masked.at(i) >= u'0' && masked.at(i) <= u'9') {
            masked[i] = QChar(partialMaskChar_);
            --toMask;
          }
        }
        return masked;
      }
    }
    if (config_.pseudonymize) {
      const auto i = static_cast<std::uint32_t>(std::min<std::int64_t>(n - 1, UINT32_MAX));
      std::optional<QString> p;
      if (code_ == u"EMAIL") p = stub::fakeEmail(i);
      else if (code_ == u"PHONE") p = stub::fakePhone(i);
      else if (code_ == u"IP") p = stub::fakeIpv4(i);
      else if (code_ == u"IPV6") p = stub::fakeIpv6(i);
      if (p) return *p;
    }
    return u'[' + code_ + u'_' + QString::number(n) + u']';
  }

  QString code_;
  const SanitizeConfig& config_;
  char16_t partialMaskChar_;
  std::int64_t count_ = 0;
  QHash<QString, qsizetype> indexOf_;
  QList<RedactionFinding> findings_;
};

// The end of the longest match any single branch gives at `start`, at
// least `end` and at most `limit` (where the next match of the whole
// pattern begins, so a lengthened value never reaches into it).
qsizetype longestBranchEnd(const QString& text, qsizetype start, qsizetype end, qsizetype limit,
                           std::span<const QRegularExpression> branches) {
  qsizetype best = end;
  for (const QRegularExpression& branch : branches) {
    const QRegularExpressionMatch m = branch.match(text, start, QRegularExpression::NormalMatch,
                                                   kMatchOptions | QRegularExpression::AnchorAtOffsetMatchOption);
    if (m.hasMatch() && m.capturedEnd() > best && m.capturedEnd() <= limit) best = m.capturedEnd();
  }
  return best;
}

// A card number inside a CARD match that failed its check (or holds both
// spaces and dashes: two numbers side by side), as the engine finds it:
// "Card 2 4012 8888 8888 1881" matches from the "2", "10000 3782 822463
// 10005" from the amount before the card. From a later group start (not
// while every group before it has four digits: a row of such figures), the
// number that follows, as far as its digits go (past the match's end,
// which stops at the first 13 digits that end a word), of 13 to 19 digits,
// grouped like a card and passing the check; the first such.
std::optional<std::pair<qsizetype, qsizetype>> cardAfterOtherNumber(const QString& text, qsizetype s, qsizetype e,
                                                                    bool (*test)(QStringView)) {
  const auto digit = [&](qsizetype p) { return text.at(p) >= u'0' && text.at(p) <= u'9'; };
  const auto separator = [&](qsizetype p) { return text.at(p) == u' ' || text.at(p) == u'-'; };
  bool onlyFours = true;
  qsizetype g = s;
  for (;;) {
    const qsizetype group = g;
    while (g < e && digit(g)) ++g;
    onlyFours = onlyFours && g - group == 4;
    while (g < e && separator(g)) ++g;
    if (g >= e || !digit(g)) return std::nullopt;
    if (onlyFours) continue;
    const qsizetype start = g;
    qsizetype p = start;
    int digits = 0;
    for (;;) {
      while (p < text.size() && digit(p)) {
        ++digits;
        ++p;
      }
      qsizetype q = p;
      while (q < text.size() && separator(q)) ++q;
      if (q == text.size() || !digit(q) || digits > 19) break;
      p = q;
    }
    // Where a word ends, as the engine sees it: anything beyond ASCII may
    // be a letter.
    const bool wordEnd = p == text.size() || (text.at(p).unicode() < 0x80 && !text.at(p).isLetterOrNumber() &&
                                              text.at(p) != u'_');
    if (digits < 13 || digits > 19 || !wordEnd) continue;
    const QStringView card = QStringView(text).sliced(start, p - start);
    if (!test(card) || !common::card_layout(card, std::span<const qsizetype>{})) continue;
    return std::pair{start, p};
  }
}

// One scan of one category over the working text.
QString redact(const QString& text, const QRegularExpression& re, const stub::Detector* d, const AllowlistCheck& allow,
               CategoryTable& table) {
  const stub::RedactMode mode = d ? d->mode : stub::RedactMode::plain;
  QString out;
  qsizetype copied = 0;
  // Values that line breaks cut give way to a replaced match they overlap
  // (that match was whole on one line); all are numbered in text order.
  QList<stub::BrokenValue> broken;
  if (d != nullptr) {
    broken = stub::brokenValues(text, *d);
    broken.removeIf([&](const stub::BrokenValue& v) { return allow.keeps(v.value); });
  }
  qsizetype nextBroken = 0;
  const auto emit = [&](qsizetype from, qsizetype to, const QString& value, bool keepBreak) {
    out += QStringView(text).sliced(copied, from - copied);
    out += table.replacementFor(value);
    if (keepBreak) out += u'\n';
    copied = to;
  };
  const auto put = [&](qsizetype from, qsizetype to, const QString& value) {
    for (; nextBroken < broken.size() && broken[nextBroken].begin < to; ++nextBroken) {
      const stub::BrokenValue& v = broken[nextBroken];
      if (v.end <= from) emit(v.begin, v.end, v.value, v.keepBreak);
    }
    emit(from, to, value, false);
  };
  const auto finish = [&] {
    for (; nextBroken < broken.size(); ++nextBroken) {
      const stub::BrokenValue& v = broken[nextBroken];
      emit(v.begin, v.end, v.value, v.keepBreak);
    }
    if (copied == 0 && out.isEmpty()) return text;
    out += QStringView(text).sliced(copied);
    return out;
  };
  if (d != nullptr && !d->branches.empty()) {
    // The search goes on from each match's own end; only then is every
    // match lengthened, up to the start of the next one.
    QList<std::pair<qsizetype, qsizetype>> spans;
    forEachMatch(re, text, [&](const QRegularExpressionMatch& m) {
      spans.append({m.capturedStart(), m.capturedEnd()});
      return m.capturedEnd();
    });
    for (qsizetype i = 0; i < spans.size(); ++i) {
      const auto [s, matchEnd] = spans[i];
      const qsizetype limit = i + 1 < spans.size() ? spans[i + 1].first : text.size();
      const qsizetype e = longestBranchEnd(text, s, matchEnd, limit, d->branches);
      const QString value = text.sliced(s, e - s);
      if (allow.keeps(value) || (mode == stub::RedactMode::checked && !d->test(value))) continue;
      put(s, e, value);
    }
    return finish();
  }
  forEachMatch(re, text, [&](const QRegularExpressionMatch& m) -> qsizetype {
    const qsizetype s = m.capturedStart(), e = m.capturedEnd();
    if (mode == stub::RedactMode::labelled) {
      const qsizetype vs = m.capturedStart(1), ve = m.capturedEnd(1);
      if (vs < 0 || ve <= vs) return e;
      const QString value = m.captured(1);
      if (allow.keeps(value) || (d->test && !d->test(value))) return e;
      put(vs, ve, value);
      return e;
    }
    const QString value = m.captured();
    // As the engine: card digits that go on after a decimal point are
    // figures of a table row ("176-29-8433 64800.1"), not a card.
    if (std::string_view(d->code) == "CARD" && e + 1 < text.size() && text.at(e) == u'.' && text.at(e + 1) >= u'0' &&
        text.at(e + 1) <= u'9')
      return e;
    // As the engine: a digit identifier holds no TAB and is no figure's
    // integer part.
    if (d != nullptr && common::is_digit_identifier(d->code) &&
        (value.contains(u'\t') ||
         (e + 1 < text.size() && text.at(e) == u'.' && text.at(e + 1) >= u'0' && text.at(e + 1) <= u'9')))
      return e;
    if (allow.keeps(value)) return e;
    const bool mixed = value.contains(u' ') && value.contains(u'-');
    if (std::string_view(d->code) == "CARD" && (mixed || !d->test(value))) {
      if (const auto card = cardAfterOtherNumber(text, s, e, d->test)) {
        const QString number = text.sliced(card->first, card->second - card->first);
        if (allow.keeps(number)) return e;
        put(card->first, card->second, number);
        return card->second;
      }
      if (!d->test(value)) return e;
    }
    if (mode == stub::RedactMode::checked && !d->test(value)) {
      if (!d->retryShorterPrefixes) return e;
      // Longest prefix first that ends before a blank inside the match and
      // that the pattern matches whole; the rest goes back to the scan.
      for (qsizetype k = e - 1; k > s; --k) {
        if (text.at(k) != u' ' || text.at(k - 1) == u' ') continue;
        const QString prefix = text.sliced(s, k - s);
        if (!d->anchoredRegex->match(prefix, 0, QRegularExpression::NormalMatch, kMatchOptions).hasMatch()) continue;
        if (!d->test(prefix)) continue;
        if (allow.keeps(prefix)) return e;
        put(s, k, prefix);
        return k;
      }
      return e;
    }
    put(s, e, value);
    return e;
  });
  return finish();
}

// Replaces the given matches (empty ones never count, as in every other
// scan), keeping allowlisted values.
QString redactSpans(const QString& text, const QList<std::pair<qsizetype, qsizetype>>& spans,
                    const AllowlistCheck& allow, CategoryTable& table) {
  QString out;
  qsizetype copied = 0;
  for (const auto& [s, e] : spans) {
    if (e == s) continue;
    const QString value = text.sliced(s, e - s);
    if (allow.keeps(value)) continue;
    out += QStringView(text).sliced(copied, s - copied);
    out += table.replacementFor(value);
    copied = e;
  }
  if (copied == 0) return text;
  out += QStringView(text).sliced(copied);
  return out;
}

void addCategory(StubRedaction& r, const CategoryTable& table) {
  r.count += table.count();
  if (table.count() > 0) r.counts.emplace_back(table.code(), table.count());
  r.findings.append(table.findings());
}

}  // namespace

StubRedaction stubRedactPii(const QString& input, const SanitizeConfig& config) {
  StubRedaction result;

  // A custom pattern that does not compile fails the whole call; checking
  // it first spares the detectors' work.
  std::optional<QString> custom;
  if (const std::optional<QString> pattern = config.customPiiRegex()) {
    custom = withValidSurrogates(*pattern);
    if (!compileEcma(*custom).isValid()) {
      result.failure = SanitizeFailure::of(SanitizeErrorCode::invalidPiiRegex);
      return result;
    }
  }

  QString text = withValidSurrogates(input);
  GuardTable guards(text);
  const AllowlistCheck allow(config.allowlist);

  QStringList exact;
  QStringList domains;
  for (const QString& entry : config.allowlist) {
    const QString t = withValidSurrogates(entry).trimmed();
    if (t.isEmpty()) continue;
    if (t.startsWith(u'@')) domains.append(t.toLower());
    else exact.append(t);
  }
  std::stable_sort(exact.begin(), exact.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
  for (const QString& entry : exact) text = replaceAllInsensitive(text, entry, guards);

  if (!domains.isEmpty() && (config.piiMask & PELLORIN_PII_EMAIL) != 0) {
    QString out;
    qsizetype copied = 0;
    forEachMatch(stub::emailRegex(), text, [&](const QRegularExpressionMatch& m) {
      const qsizetype s = m.capturedStart(), e = m.capturedEnd();
      const QString lower = m.captured().toLower();
      const bool allowed = std::any_of(domains.cbegin(), domains.cend(), [&](const QString& d) { return lower.endsWith(d); });
      if (allowed) {
        if (const auto p = guards.placeholderFor(m.captured())) {
          out += QStringView(text).sliced(copied, s - copied);
          out += *p;
          copied = e;
        }
      }
      return e;
    });
    if (copied > 0) {
      out += QStringView(text).sliced(copied);
      text = std::move(out);
    }
  }

  for (const stub::Detector& d : stub::detectors()) {
    if ((config.piiMask & d.enableBits) == 0) continue;
    CategoryTable table(QString::fromLatin1(d.code), config, d.partialMaskChar);
    text = redact(text, *d.regex, &d, allow, table);
    addCategory(result, table);
  }

  if (custom) {
    // Searched as the engine searches a custom rule, under the same budget:
    // QRegularExpression bounds each start position only, so a pattern
    // such as "(a+)+$" would hold the call for minutes.
    const auto found = findCustomRuleMatches(ecmaToPcre(*custom), text, /*unicodeProperties=*/false);
    if (!found) {
      result.failure = SanitizeFailure::of(SanitizeErrorCode::invalidPiiRegex);
      return result;
    }
    if (!found->limitError.isEmpty()) {
      result.failure = SanitizeFailure::customRuleSearchLimit();
      return result;
    }
    CategoryTable table(QStringLiteral("CUSTOM"), config, 0);
    text = redactSpans(text, found->spans, allow, table);
    addCategory(result, table);
  }

  result.text = guards.restore(std::move(text));
  return result;
}

SanitizeResult stubSanitize(const QString& input, const SanitizeConfig& config) {
  QElapsedTimer timer;
  timer.start();

  QString text = input;
  if (config.normalizeLayout) {
    static const QRegularExpression kBlankRuns(QStringLiteral("\n{3,}"));
    text.replace(kBlankRuns, QStringLiteral("\n\n"));
  }
  if (config.wrapXml) text = QStringLiteral("<context>\n") + text + QStringLiteral("\n</context>\n");

  SanitizeSuccess s;
  if (config.scrubPii) {
    StubRedaction r = stubRedactPii(text, config);
    if (r.failure) return *r.failure;
    text = std::move(r.text);
    s.redactions = r.count;
    s.counts = std::move(r.counts);
    s.findings = std::move(r.findings);
  }

  const qsizetype length = text.size();
  s.chunkCount = 1;
  if (config.autoChunk && config.chunkBudget < length) {
    const QStringList parts = stub::autoChunk(text, config.chunkBudget);
    text = parts.join(QString::fromLatin1(common::kPartSeparator));
    s.chunkCount = parts.size();
  }

  s.markdown = std::move(text);
  s.sourceText = input;
  s.originalTokens = input.size();
  s.sanitizedTokens = length;
  s.executionMs = std::max<qint64>(1, timer.elapsed());
  s.pageCount = 1;
  return s;
}

}  // namespace pellorin
