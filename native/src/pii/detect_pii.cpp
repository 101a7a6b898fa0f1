#include "pii/detect_pii.h"

#include "pii/placeholder_protection.h"
#include "pii/redaction_scans.h"

namespace pellorin {
namespace {

ScanResult run_scan(WorkingText& w, const CatalogEntry& entry, const DetectionContext& context,
                    NameFinder find_names, bool prefilter) {
  const ScanAids aids = prefilter ? scan_aids(entry.kind) : ScanAids{};
  const RegionFilter* filter = aids.regions;
  // Most categories look for digits; from the first that does, the digit
  // index is built once and kept current by every scan.
  if (filter != nullptr && !w.digits && DigitClusterIndex::can_index(w.text) &&
      (filter->seed == RegionFilter::Seed::Digit || filter->seed == RegionFilter::Seed::DigitOrHigh)) {
    w.digits.emplace().build(w.text);
  }
  switch (entry.scan) {
    case ScanKind::Plain:
      return redact_matches(w, force_regex(entry.kind), entry.kind, context, aids);
    case ScanKind::Validated:
      if (entry.kind == PiiKind::Iban) return redact_iban_matches(w, context, aids);
      return redact_validated_matches(w, force_regex(entry.kind), entry.kind, entry.validator, context, aids);
    case ScanKind::Labelled:
      return redact_labeled_matches(w, force_regex(entry.kind), entry.kind, entry.validator, context, aids);
    case ScanKind::Names: {
      const std::vector<NerSpan> spans = find_names(w.text);
      return redact_name_spans(w, spans, context);
    }
  }
  return ScanOutcome{};
}

void append(std::vector<PiiFinding>& to, std::vector<PiiFinding>&& from) {
  to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

}  // namespace

Expected<DetectionResult> run_detectors_with(std::string text, const CategoryFlags& flags,
                                             const DetectionContext& context, NameFinder find_names, bool prefilter) {
  DetectionResult result;
  WorkingText w{std::move(text), {}, std::nullopt};
  for (const CatalogEntry& entry : kRunOrder) {
    if (entry.kind == PiiKind::Custom || !flags.on(entry.kind)) continue;
    auto scanned = run_scan(w, entry, context, find_names, prefilter);
    if (!scanned) {
      return engine_error(EngineErrorKind::Internal,
                          std::string(code_of(entry.kind)) + " search failed: " + scanned.error());
    }
    result.counters[counter_index(entry.kind)] = scanned->count;
    append(result.findings, std::move(scanned->findings));
  }
  result.text = std::move(w.text);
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
    WorkingText w{std::move(detected->text), {}, std::nullopt};
    auto scanned = redact_matches(w, *custom, PiiKind::Custom, context);
    detected->text = std::move(w.text);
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
