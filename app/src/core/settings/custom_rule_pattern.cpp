#include "core/settings/custom_rule_pattern.h"

#include <QByteArray>

#include <cstdint>
#include <expected>
#include <memory>
#include <string>

#include "pellorin_common/pcre2_handles.h"

namespace pellorin {
namespace {

// The engine's bounds and handles for user patterns, so the tester refuses
// exactly what a sanitize call would stop on.
using common::kUserPatternDepthLimit;
using common::kUserPatternHeapLimitKiB;
using common::kUserPatternJitStack;
using common::kUserPatternMatchLimit;
using CodePtr = common::Pcre2CodePtr;

QString pcre2Message(int code) {
  PCRE2_UCHAR buf[256];
  const int n = pcre2_get_error_message(code, buf, sizeof buf);
  if (n < 0) return QStringLiteral("pcre2 error %1").arg(code);
  return QString::fromUtf8(reinterpret_cast<const char*>(buf), n);
}

std::expected<CodePtr, QString> compile(const QByteArray& pattern) {
  int err = 0;
  PCRE2_SIZE offset = 0;
  CodePtr code(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.constData()), pattern.size(),
                             PCRE2_UTF | PCRE2_UCP, &err, &offset, nullptr));
  if (!code) return std::unexpected(pcre2Message(err) + QStringLiteral(" at offset %1").arg(offset));
  (void)pcre2_jit_compile(code.get(), PCRE2_JIT_COMPLETE);
  return code;
}

// Length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
std::size_t sequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

CustomPatternCheck checkCustomRulePattern(const QString& pattern) {
  const QString trimmed = pattern.trimmed();
  if (trimmed.isEmpty()) return {false, QStringLiteral("Pattern cannot be empty")};
  const QByteArray utf8 = trimmed.toUtf8();
  if (auto alone = compile(utf8); !alone) return {false, alone.error()};
  if (auto joined = compile("(" + utf8 + ")"); !joined) {
    return {false, QStringLiteral("Cannot be combined with other rules: ") + joined.error()};
  }
  return {true, {}};
}

CustomRulePreview previewCustomRule(const QString& pattern, const QString& sample) {
  CustomRulePreview preview{0, sample, {}};
  if (!checkCustomRulePattern(pattern).valid) return preview;
  auto code = compile(pattern.trimmed().toUtf8());
  if (!code) return preview;

  common::Pcre2MatchDataPtr data(pcre2_match_data_create_from_pattern(code->get(), nullptr));
  common::Pcre2MatchContextPtr context(pcre2_match_context_create(nullptr));
  common::Pcre2JitStackPtr stack(pcre2_jit_stack_create(32 * 1024, kUserPatternJitStack, nullptr));
  if (!data || !context) return preview;
  if (stack) pcre2_jit_stack_assign(context.get(), nullptr, stack.get());
  pcre2_set_match_limit(context.get(), kUserPatternMatchLimit);
  pcre2_set_depth_limit(context.get(), kUserPatternDepthLimit);
  pcre2_set_heap_limit(context.get(), kUserPatternHeapLimitKiB);

  const QByteArray subject = sample.toUtf8();
  const auto* bytes = reinterpret_cast<PCRE2_SPTR>(subject.constData());
  const auto size = static_cast<std::size_t>(subject.size());
  QByteArray out;
  std::size_t copied = 0;  // subject bytes already in `out`
  std::size_t from = 0;
  std::optional<std::size_t> lastEnd;
  int count = 0;
  while (from <= size) {
    const int rc = pcre2_match(code->get(), bytes, size, from, 0, data.get(), context.get());
    if (rc == PCRE2_ERROR_NOMATCH) break;
    if (rc < 0) {
      preview.limitError = QStringLiteral("This pattern hit a search limit on the sample text (") + pcre2Message(rc) +
                           QStringLiteral("); the engine would refuse it.");
      return preview;
    }
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data.get());
    const std::size_t start = ov[0], end = ov[1];
    if (start == end && lastEnd && *lastEnd == end) {
      // An empty match glued to the previous one: step over a character.
      if (start >= size) break;
      from = start + sequenceLength(static_cast<unsigned char>(subject[static_cast<qsizetype>(start)]));
      continue;
    }
    ++count;
    out.append(subject.constData() + copied, static_cast<qsizetype>(start - copied));
    out.append("[CUSTOM_" + QByteArray::number(count) + "]");
    copied = end;
    lastEnd = end;
    from = end;
  }
  out.append(subject.constData() + copied, static_cast<qsizetype>(size - copied));
  preview.matches = count;
  preview.redacted = QString::fromUtf8(out);
  return preview;
}

std::optional<QString> joinedCustomPatternError(const SanitizeConfig& config) {
  const std::optional<QString> joined = config.customPiiRegex();
  if (!joined) return std::nullopt;
  if (auto code = compile(joined->toUtf8()); !code) return code.error();
  return std::nullopt;
}

}  // namespace pellorin
