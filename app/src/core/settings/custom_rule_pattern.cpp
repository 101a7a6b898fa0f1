/*
 * Checks a custom redaction pattern with PCRE2, finds its matches in a sample and words the errors
 * of the joined rule pattern. checkCustomRulePattern compiles the pattern alone, then wrapped in a
 * group, then as "(other)|(this)" with each other enabled rule, and finally inside the full joined
 * pattern; it returns the first failure in words. findCustomRuleMatches runs a pattern over UTF-8
 * under the common user-pattern limits and reports UTF-16 spans, which previewCustomRule replaces
 * with numbered markers. joinedCustomPatternError and customRuleClashMessage work on a whole
 * SanitizeConfig, and the latter names the rule that breaks the join.
 */
#include "core/settings/custom_rule_pattern.h"

#include <QByteArray>
#include <QStringView>

#include <cstdint>
#include <expected>
#include <string>

#include "core/settings/pattern_error_words.h"
#include "pellorin_common/user_pattern_search.h"

namespace pellorin {
namespace {

using common::Pcre2CodePtr;

// When PCRE2 cannot word the code, the bare number is used. Otherwise n is the message length, so
// only that part of the buffer is read.
QString pcre2Message(int code) {
  PCRE2_UCHAR buf[256];
  const int n = pcre2_get_error_message(code, buf, sizeof buf);
  if (n < 0) return QStringLiteral("pcre2 error %1").arg(code);
  return QString::fromUtf8(reinterpret_cast<const char*>(buf), n);
}

// Why PCRE2 refused a pattern: its error code and the byte it stopped at.
struct CompileError {
  int code = 0;
  PCRE2_SIZE offset = 0;

  [[nodiscard]] QString pcre2Text() const { return pcre2Message(code) + QStringLiteral(" at offset %1").arg(offset); }
};

// PCRE2_UTF is always set, and PCRE2_UCP is the default extra option. A failed JIT compile is
// ignored, because PCRE2 then matches with its interpreter.
std::expected<Pcre2CodePtr, CompileError> compileCode(const QByteArray& pattern, std::uint32_t options = PCRE2_UCP) {
  int err = 0;
  PCRE2_SIZE offset = 0;
  Pcre2CodePtr code(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.constData()), pattern.size(),
                                  PCRE2_UTF | options, &err, &offset, nullptr));
  if (!code) return std::unexpected(CompileError{err, offset});
  (void)pcre2_jit_compile(code.get(), PCRE2_JIT_COMPLETE);
  return code;
}

std::expected<Pcre2CodePtr, QString> compile(const QByteArray& pattern, std::uint32_t options = PCRE2_UCP) {
  auto code = compileCode(pattern, options);
  if (!code) return std::unexpected(code.error().pcre2Text());
  return std::move(*code);
}

std::optional<CompileError> compileError(const QString& pattern) {
  auto code = compileCode(pattern.toUtf8());
  if (code) return std::nullopt;
  return code.error();
}

// "(a)|(b)": how SanitizeConfig::customPiiRegex joins two rules.
QString joinedPair(const QString& first, const QString& second) {
  return QLatin1Char('(') + first + QStringLiteral(")|(") + second + QLatin1Char(')');
}

// The sentence for two rules that compile alone but not once joined.
QString clashInWords(const QString& pattern, const QString& otherPattern, const CompileError& error,
                     const QString& joined) {
  // For a duplicate group name, the first name of the other pattern that this one also uses is
  // given: both holding (?<id>...) gives both name a group "id". Otherwise the generic wording is
  // used, with its offset into the joined text.
  if (error.code == PCRE2_ERROR_DUPLICATE_SUBPATTERN_NAME) {
    const QStringList own = namedGroups(pattern);
    for (const QString& name : namedGroups(otherPattern)) {
      if (own.contains(name)) return QStringLiteral("both name a group \"%1\"").arg(name);
    }
  }
  return patternErrorInWords(error.code, error.offset, joined);
}

// Length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
std::size_t sequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// Turns rising UTF-8 byte offsets of one text into UTF-16 offsets, walking
// the text once.
class Utf16Offsets {
 public:
  explicit Utf16Offsets(const QByteArray& utf8) : utf8_(utf8) {}

  // Byte offsets must not fall. For "aé😀" (1, 2 and 4 bytes), at(3) is 2 and at(7) is 4, since a
  // four-byte character takes two UTF-16 units.
  qsizetype at(std::size_t byte) {
    while (byte_ < byte && byte_ < static_cast<std::size_t>(utf8_.size())) {
      const std::size_t n = sequenceLength(static_cast<unsigned char>(utf8_[static_cast<qsizetype>(byte_)]));
      units_ += n == 4 ? 2 : 1;
      byte_ += n;
    }
    return units_;
  }

 private:
  const QByteArray& utf8_;
  std::size_t byte_ = 0;
  qsizetype units_ = 0;
};

}  // namespace

CustomPatternCheck checkCustomRulePattern(const QString& pattern, const QList<CustomPiiRule>& otherRules) {
  const QString trimmed = pattern.trimmed();
  if (trimmed.isEmpty()) return {false, QStringLiteral("Pattern cannot be empty")};
  if (const auto alone = compileError(trimmed)) {
    return {false, patternErrorInWords(alone->code, alone->offset, trimmed)};
  }
  // Catches patterns that compile alone but swallow a closing parenthesis. "a\Qb" compiles, but in
  // "(a\Qb)" the ")" is literal, so the group never closes.
  if (compileError(QLatin1Char('(') + trimmed + QLatin1Char(')'))) {
    return {false, QStringLiteral("Cannot be combined with other rules: it runs on past its own end, as \\Q "
                                  "without \\E or a # comment in (?x) mode do.")};
  }
  // Every sanitize call joins the enabled rules into one pattern, so a rule
  // that compiles alone can still make that pattern fail (two groups of one
  // name). The clash is named here, while the user can still change it.
  QList<CustomPiiRule> joined;
  // Each enabled, non-blank rule joins `joined` before its pair is tried, even one that fails
  // alone.
  for (const CustomPiiRule& other : otherRules) {
    const QString otherPattern = other.pattern.trimmed();
    if (!other.enabled || otherPattern.isEmpty()) continue;
    joined.append(other);
    const QString pair = joinedPair(otherPattern, trimmed);
    if (const auto clash = compileError(pair)) {
      // Rules that already clash among themselves are not this pattern's doing.
      if (compileError(otherPattern)) continue;
      return {false, QStringLiteral("This pattern clashes with the rule \"%1\": %2. Rules are joined into one "
                                    "pattern, so change one of them.")
                         .arg(other.name, clashInWords(trimmed, otherPattern, *clash, pair))};
    }
  }
  // Every pair can pass while the whole join fails. This step runs only when the other rules join
  // cleanly, so a failure here comes from this pattern.
  if (!joined.isEmpty()) {
    SanitizeConfig without;
    without.customRules = joined;
    SanitizeConfig with = without;
    with.customRules.append({QString(), QString(), trimmed, true});
    if (!joinedCustomPatternError(without)) {
      // value_or turns a missing joined pattern into "", which compiles, so the dereference below
      // runs only when a pattern exists.
      if (const auto all = compileError(with.customPiiRegex().value_or(QString()))) {
        return {false, QStringLiteral("This pattern cannot be joined with the other rules: ") +
                           patternErrorInWords(all->code, all->offset, *with.customPiiRegex())};
      }
    }
  }
  return {true, {}};
}

std::expected<CustomRuleMatches, QString> findCustomRuleMatches(const QString& pcrePattern, const QString& subject,
                                                                bool unicodeProperties) {
  auto code = compile(pcrePattern.toUtf8(),
                      common::kUserPatternCompileOptions | (unicodeProperties ? PCRE2_UCP : 0u));
  if (!code) return std::unexpected(code.error());

  CustomRuleMatches found;
  const common::Pcre2MatchDataPtr data(pcre2_match_data_create_from_pattern(code->get(), nullptr));
  const common::Pcre2MatchContextPtr context(pcre2_match_context_create(nullptr));
  // The JIT stack starts at 32 KiB and can grow to the common limit. If it cannot be made, PCRE2's
  // default stack is used.
  const common::Pcre2JitStackPtr stack(pcre2_jit_stack_create(32 * 1024, common::kUserPatternJitStack, nullptr));
  if (!data || !context) {
    found.limitError = pcre2Message(PCRE2_ERROR_NOMEMORY);
    return found;
  }
  if (stack) pcre2_jit_stack_assign(context.get(), nullptr, stack.get());

  const QByteArray utf8 = subject.toUtf8();
  const auto* bytes = reinterpret_cast<PCRE2_SPTR>(utf8.constData());
  const auto size = static_cast<std::size_t>(utf8.size());
  // One budget, sized from the subject's byte count, covers the whole search and is applied again
  // before each match.
  common::UserPatternBudget budget(size);
  Utf16Offsets offsets(utf8);
  std::size_t from = 0;
  std::optional<std::size_t> lastEnd;
  while (from <= size) {
    common::apply_user_pattern_limits(context.get(), budget);
    // QString::toUtf8 writes well-formed UTF-8 only.
    const int rc = pcre2_match(code->get(), bytes, size, from, PCRE2_NO_UTF_CHECK, data.get(), context.get());
    if (rc == PCRE2_ERROR_NOMATCH) break;
    if (rc < 0) {
      // A callout error with the budget spent means the budget ran out, and it gets its own
      // message. Spans found so far are kept.
      found.limitError = rc == PCRE2_ERROR_CALLOUT && budget.spent()
                             ? QString::fromUtf8(common::kUserPatternBudgetMessage.data(),
                                                 static_cast<qsizetype>(common::kUserPatternBudgetMessage.size()))
                             : pcre2Message(rc);
      return found;
    }
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data.get());
    const std::size_t start = ov[0], end = ov[1];
    // Example: "a*" on "ab" finds [0,1), then an empty match at 1 right after it, which is skipped
    // by stepping to 2. The empty match at 2 is kept, and the repeat of it there ends the loop.
    if (start == end && lastEnd && *lastEnd == end) {
      // An empty match glued to the previous one: step over a character.
      if (start >= size) break;
      from = start + sequenceLength(static_cast<unsigned char>(utf8[static_cast<qsizetype>(start)]));
      continue;
    }
    const qsizetype first = offsets.at(start);
    found.spans.append({first, offsets.at(end)});
    lastEnd = end;
    from = end;
  }
  return found;
}

CustomRulePreview previewCustomRule(const QString& pattern, const QString& sample) {
  CustomRulePreview preview{0, sample, {}};
  // An invalid pattern, a compile failure or a hit limit leaves the sample unchanged with zero
  // matches.
  if (!checkCustomRulePattern(pattern).valid) return preview;
  const auto found = findCustomRuleMatches(pattern.trimmed(), sample, /*unicodeProperties=*/true);
  if (!found) return preview;
  if (!found->limitError.isEmpty()) {
    preview.limitError = QStringLiteral("This pattern hit a search limit on the sample text (") + found->limitError +
                         QStringLiteral("); the engine would refuse it.");
    return preview;
  }
  QString out;
  qsizetype copied = 0;
  int count = 0;
  // Spans rise and never overlap: "\d+" on "a12b3" gives "a[CUSTOM_1]b[CUSTOM_2]" and 2 matches.
  for (const auto& [start, end] : found->spans) {
    ++count;
    out += QStringView(sample).sliced(copied, start - copied);
    out += QStringLiteral("[CUSTOM_%1]").arg(count);
    copied = end;
  }
  out += QStringView(sample).sliced(copied);
  preview.matches = count;
  preview.redacted = out;
  return preview;
}

// Returns empty both when there is nothing to join and when the join compiles; otherwise returns
// the PCRE2 text with its offset.
std::optional<QString> joinedCustomPatternError(const SanitizeConfig& config) {
  const std::optional<QString> joined = config.customPiiRegex();
  if (!joined) return std::nullopt;
  if (auto code = compile(joined->toUtf8()); !code) return code.error();
  return std::nullopt;
}

std::optional<QString> customRuleClashMessage(const SanitizeConfig& next, const QString& ruleName) {
  const std::optional<QString> error = joinedCustomPatternError(next);
  if (!error) return std::nullopt;
  QString name = ruleName;
  // With no name given, rules are added one at a time, and the first enabled rule after which the
  // growing list no longer compiles is named. If none is found, the name stays empty.
  if (name.isEmpty()) {
    SanitizeConfig prefix = next;
    prefix.customRules.clear();
    for (const CustomPiiRule& rule : next.customRules) {
      prefix.customRules.append(rule);
      if (rule.enabled && joinedCustomPatternError(prefix)) {
        name = rule.name;
        break;
      }
    }
  }
  const QString joined = next.customPiiRegex().value_or(QString());
  const auto code = compileError(joined);
  const QString words = code ? patternErrorInWords(code->code, code->offset, joined) : *error;
  return QStringLiteral("Rule \"%1\" clashes with another rule: %2").arg(name, words);
}

}  // namespace pellorin
