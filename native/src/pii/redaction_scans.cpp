#include "pii/redaction_scans.h"

#include <unicode/uchar.h>

#include "core/utf8.h"
#include "pii/pii_catalog.h"

namespace pellorin {
namespace {

// Builds the scan's output only once something is replaced; until then the
// input text stands as it is.
class TextRebuilder {
 public:
  explicit TextRebuilder(const std::string& source) : source_(source) {}

  void replace(std::size_t begin, std::size_t end, std::string_view replacement) {
    if (!started_) {
      out_.reserve(source_.size() + source_.size() / 8 + 64);
      started_ = true;
    }
    out_.append(source_, copied_, begin - copied_);
    out_.append(replacement);
    copied_ = end;
  }

  // Moves the result into `text` (the source), when anything changed.
  void finish(std::string& text) {
    if (!started_) return;
    out_.append(source_, copied_);
    text.swap(out_);
  }

 private:
  const std::string& source_;
  std::string out_;
  std::size_t copied_ = 0;
  bool started_ = false;
};

std::string_view slice(const std::string& text, std::size_t begin, std::size_t end) {
  return std::string_view(text).substr(begin, end - begin);
}

// The common walk: `decide` looks at one match and either replaces a range
// through the rebuilder or leaves the match alone.
template <typename Decide>
ScanResult walk(std::string& text, const Regex& pattern, PiiKind kind, const DetectionContext& context,
                Decide&& decide) {
  Redactor redactor(kind, context);
  TextRebuilder rebuilder(text);
  auto walked = pattern.for_each_match(text, [&](const RegexMatch& m) {
    if (m.start() == m.end()) return;
    decide(m, redactor, rebuilder);
  });
  if (!walked) return std::unexpected(std::move(walked.error()));
  rebuilder.finish(text);
  ScanOutcome out;
  out.count = redactor.occurrences();
  out.findings = collect_findings(std::move(redactor));
  return out;
}

bool is_name_letter(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  return c >= 0xAA && u_isUAlphabetic(static_cast<UChar32>(c));
}

}  // namespace

ScanResult redact_matches(std::string& text, const Regex& pattern, PiiKind kind, const DetectionContext& context) {
  return walk(text, pattern, kind, context, [&](const RegexMatch& m, Redactor& r, TextRebuilder& out) {
    const std::string_view value = slice(text, m.start(), m.end());
    if (r.allowlisted(value)) return;
    out.replace(m.start(), m.end(), replacement_for(r, value));
  });
}

ScanResult redact_validated_matches(std::string& text, const Regex& pattern, PiiKind kind, Validator validator,
                                    const DetectionContext& context) {
  return walk(text, pattern, kind, context, [&](const RegexMatch& m, Redactor& r, TextRebuilder& out) {
    const std::string_view value = slice(text, m.start(), m.end());
    if (r.allowlisted(value) || !validator(value)) return;
    out.replace(m.start(), m.end(), replacement_for(r, value));
  });
}

ScanResult redact_iban_matches(std::string& text, const DetectionContext& context) {
  const Regex& whole = force_iban_whole_regex();
  std::string search_error;
  auto result = walk(text, force_regex(PiiKind::Iban), PiiKind::Iban, context,
                     [&](const RegexMatch& m, Redactor& r, TextRebuilder& out) {
    std::string_view value = slice(text, m.start(), m.end());
    if (r.allowlisted(value)) return;
    if (!validate_iban(value)) {
      // Every character of a match is a word character except the single
      // spaces between groups, so a shorter match can only end before one
      // of those spaces.
      bool found = false;
      for (std::size_t end = m.end() - 1; end > m.start() && !found; --end) {
        if (text[end] != ' ') continue;
        auto again = whole.search(std::string_view(text).substr(0, end), m.start());
        if (!again) {
          search_error = std::move(again.error());
          return;
        }
        if (!*again) continue;
        const std::string_view prefix = slice(text, m.start(), end);
        if (validate_iban(prefix)) {
          value = prefix;
          found = true;
        }
      }
      if (!found || r.allowlisted(value)) return;
    }
    out.replace(m.start(), m.start() + value.size(), replacement_for(r, value));
  });
  if (result && !search_error.empty()) return std::unexpected(std::move(search_error));
  return result;
}

ScanResult redact_labeled_matches(std::string& text, const Regex& pattern, PiiKind kind, Validator validator,
                                  const DetectionContext& context) {
  return walk(text, pattern, kind, context, [&](const RegexMatch& m, Redactor& r, TextRebuilder& out) {
    const auto group = m.group(1);
    if (!group) return;
    const std::string_view value = slice(text, group->first, group->second);
    if (r.allowlisted(value) || (validator != nullptr && !validator(value))) return;
    out.replace(group->first, group->second, replacement_for(r, value));
  });
}

bool plausible_name(std::string_view value) {
  if (utf8::count_chars(utf8::trim(value)) < 2) return false;
  std::size_t pos = 0;
  while (pos < value.size())
    if (is_name_letter(utf8::next(value, pos))) return true;
  return false;
}

ScanOutcome redact_name_spans(std::string& text, std::span<const NerSpan> spans, const DetectionContext& context) {
  Redactor redactor(PiiKind::Name, context);
  TextRebuilder rebuilder(text);
  std::size_t cursor = 0;
  for (const NerSpan& span : spans) {
    if (span.start < cursor || span.end > text.size() || span.end < span.start) continue;
    if (!utf8::is_boundary(text, span.start) || !utf8::is_boundary(text, span.end)) continue;
    const std::string_view value = slice(text, span.start, span.end);
    if (!plausible_name(value) || redactor.allowlisted(value)) continue;
    rebuilder.replace(span.start, span.end, replacement_for(redactor, value));
    cursor = span.end;
  }
  rebuilder.finish(text);
  ScanOutcome out;
  out.count = redactor.occurrences();
  out.findings = collect_findings(std::move(redactor));
  return out;
}

}  // namespace pellorin
