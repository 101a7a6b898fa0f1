// The pattern catalogue: the constant list of what Pellorin can find, as
// the pattern library shows it. Data only; the detectors live in the engine
// and in the fallback sanitizer. An entry's `bit` is the piiMask bit of
// SanitizeConfig that switches its detector.
//
// The samples on the left of each example are invented; the right side is
// what the sanitizer makes of them (the tests hold the fallback to it), so
// a label such as "NPI" that the detector leaves in place shows there too.
#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace pellorin {

enum class PatternEntryKind { maskBit, strategy, deepScan, customRulesLink, suggestPatternLink };

enum class PatternCategory { contactOnline, financial, governmentHealth, legalRecords, secrets, aiAndCustom };

// "Contact & Online" and so on; screens show them in capitals.
[[nodiscard]] QString title(PatternCategory category);

struct PatternCatalogEntry {
  QString id;
  std::optional<std::uint32_t> bit;  // the mask bit value; none for names and the links
  PatternEntryKind kind;
  PatternCategory category;
  QString title;
  QString description;
  QString example;  // "sample → result"

  bool operator==(const PatternCatalogEntry&) const = default;
};

// The 31 entries in display order. Built once; safe to read from any thread.
[[nodiscard]] const QList<PatternCatalogEntry>& patternCatalog();

}  // namespace pellorin
