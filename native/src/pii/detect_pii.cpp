#include "pii/detect_pii.h"

#include "pii/placeholder_protection.h"
#include "pii/redaction_scans.h"

namespace pellorin {
namespace {

ScanResult run_scan(std::string& text, const CatalogEntry& entry, const DetectionContext& context,
                    NameFinder find_names) {
  switch (entry.scan) {
    case ScanKind::Plain:
      return redact_matches(text, force_regex(entry.kind), entry.kind, context);
    case ScanKind::Validated:
      if (entry.kind == PiiKind::Iban) return redact_iban_matches(text, context);
      return redact_validated_matches(text, force_regex(entry.kind), entry.kind, entry.validator, context);
    case ScanKind::Labelled:
      return redact_labeled_matches(text, force_regex(entry.kind), entry.kind, entry.validator, context);
    case ScanKind::Names: {
      const std::vector<NerSpan> spans = find_names(text);
      return redact_name_spans(text, spans, context);
    }
  }
  return ScanOutcome{};
}

void append(std::vector<PiiFinding>& to, std::vector<PiiFinding>&& from) {
  to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

}  // namespace

Expected<DetectionResult> run_detectors_with(std::string text, const CategoryFlags& flags,
                                             const DetectionContext& context, NameFinder find_names) {
  DetectionResult result;
  for (const CatalogEntry& entry : kRunOrder) {
    if (entry.kind == PiiKind::Custom || !flags.on(entry.kind)) continue;
    auto scanned = run_scan(text, entry, context, find_names);
    if (!scanned) {
      return engine_error(EngineErrorKind::Internal,
                          std::string(code_of(entry.kind)) + " search failed: " + scanned.error());
    }
    result.counters[counter_index(entry.kind)] = scanned->count;
    append(result.findings, std::move(scanned->findings));
  }
  result.text = std::move(text);
  return result;
}

Expected<DetectionResult> run_detectors(std::string text, const CategoryFlags& flags,
                                        const DetectionContext& context) {
  return run_detectors_with(std::move(text), flags, context, &ner_detect_names);
}

Expected<DetectionResult> detect_pii(std::string text, const CategoryFlags& flags,
                                     const std::optional<std::string>& custom_pattern,
                                     const DetectionContext& context) {
  // The custom pattern is compiled before any work, so an invalid one costs
  // nothing and leaves nothing behind.
  std::optional<Regex> custom;
  if (custom_pattern) {
    auto compiled = Regex::compile(*custom_pattern, Regex::Limits::Bounded);
    if (!compiled) return engine_error(EngineErrorKind::InvalidPiiRegex, std::move(compiled.error()));
    custom.emplace(std::move(*compiled));
  }

  const Placeholders placeholders = protect_allowlisted(text, context.allowlist);
  auto detected = run_detectors(std::move(text), flags, context);
  if (!detected) return detected;

  if (custom) {
    auto scanned = redact_matches(detected->text, *custom, PiiKind::Custom, context);
    if (!scanned) {
      return engine_error(EngineErrorKind::InvalidPiiRegex, "custom pattern hit a search limit: " + scanned.error());
    }
    detected->counters[counter_index(PiiKind::Custom)] = scanned->count;
    append(detected->findings, std::move(scanned->findings));
  }

  restore_placeholders(detected->text, placeholders);
  return detected;
}

}  // namespace pellorin
