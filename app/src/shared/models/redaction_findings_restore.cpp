#include "shared/models/redaction_findings_restore.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace pellorin {
namespace {

// The code point that starts at i, or the one that ends just before i.
char32_t codePointAt(const QString& s, qsizetype i) {
  const QChar c = s.at(i);
  if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate())
    return QChar::surrogateToUcs4(c, s.at(i + 1));
  return c.unicode();
}
char32_t codePointBefore(const QString& s, qsizetype i) {
  const QChar c = s.at(i - 1);
  if (c.isLowSurrogate() && i >= 2 && s.at(i - 2).isHighSurrogate())
    return QChar::surrogateToUcs4(s.at(i - 2), c);
  return c.unicode();
}
bool isWordChar(char32_t cp) { return QChar::isLetterOrNumber(cp); }

struct Candidate {
  QString replacement;
  QString original;
};

}  // namespace

QString restoreIn(const QList<RedactionFinding>& findings, const QString& text) {
  // The order in which the categories ran: the findings come category by
  // category, in run order.
  QHash<QString, qsizetype> runRank;
  for (const RedactionFinding& f : findings)
    if (!runRank.contains(f.kind)) runRank.insert(f.kind, runRank.size());

  // replacement -> its original and the rank of its category, or nullopt
  // when it stands for several originals.
  struct Source {
    QString original;
    qsizetype rank;
  };
  QHash<QString, std::optional<Source>> byReplacement;
  for (const RedactionFinding& f : findings) {
    if (f.replacement.isEmpty()) continue;
    const qsizetype rank = runRank.value(f.kind);
    auto it = byReplacement.find(f.replacement);
    if (it == byReplacement.end())
      byReplacement.insert(f.replacement, Source{f.original, rank});
    else if (it->has_value() && (*it)->original != f.original)
      *it = std::nullopt;
    else if (it->has_value())
      (*it)->rank = std::min((*it)->rank, rank);
  }
  // A category that ran later saw the earlier ones' replacements in the
  // text, and may have replaced one again (a custom rule over "[EMAIL_1]");
  // such an original goes back through the chain to the first one. Only an
  // earlier category can have produced it: within one scan, an original
  // equal to another value's replacement was in the document itself.
  const auto resolve = [&](QString original, qsizetype rank) {
    for (;;) {
      const auto it = byReplacement.constFind(original);
      if (it == byReplacement.cend() || !it->has_value() || (*it)->rank >= rank) return original;
      rank = (*it)->rank;
      original = (*it)->original;
    }
  };
  // Candidates grouped by their first UTF-16 unit, longest first.
  QHash<char16_t, QList<Candidate>> byFirst;
  for (auto it = byReplacement.cbegin(); it != byReplacement.cend(); ++it)
    if (it->has_value()) byFirst[it.key().front().unicode()].append({it.key(), resolve((*it)->original, (*it)->rank)});
  for (QList<Candidate>& list : byFirst)
    std::stable_sort(list.begin(), list.end(), [](const Candidate& a, const Candidate& b) {
      return a.replacement.size() > b.replacement.size();
    });
  if (byFirst.isEmpty()) return text;

  QString out;
  out.reserve(text.size());
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n) {
    const auto bucket = byFirst.constFind(text.at(i).unicode());
    const Candidate* hit = nullptr;
    if (bucket != byFirst.cend()) {
      for (const Candidate& c : *bucket) {
        const qsizetype len = c.replacement.size();
        if (len > n - i || QStringView(text).sliced(i, len) != c.replacement) continue;
        // A replacement that begins (ends) with a letter or digit must not
        // continue a run of them in the surrounding text.
        if (i > 0 && isWordChar(codePointAt(c.replacement, 0)) && isWordChar(codePointBefore(text, i))) continue;
        if (i + len < n && isWordChar(codePointBefore(c.replacement, len)) && isWordChar(codePointAt(text, i + len)))
          continue;
        hit = &c;
        break;
      }
    }
    if (hit != nullptr) {
      out += hit->original;
      i += hit->replacement.size();
    } else {
      out += text.at(i);
      ++i;
    }
  }
  return out;
}

}  // namespace pellorin
