// SanitizeConfig: the user's sanitize options, as one immutable value.
//
// Usage:
//   SanitizeConfig c;                                   // the defaults
//   SanitizeConfig d = c.copyWith({.pseudonymize = true, .chunkBudget = 8000});
//
// A change is always a new value made with copyWith() (an absent field keeps
// the current value) and put into the provider's state as a whole. The value
// holds only strings, numbers and lists, so a copy handed to a worker thread
// shares nothing mutable with the original.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <optional>

#include "pellorin_common/pii_categories.h"
#include "shared/models/custom_pii_rule.h"
#include "shared/models/tokenizer_type.h"

namespace pellorin {

// Every pattern category on (bits 0-28), except bit 8 (the combined UK/IL
// switch, which each has a bit of its own) and bit 16 (partial masking).
inline constexpr std::uint32_t kDefaultPiiMask = common::kDefaultPiiMask;  // 536805119 (0x1FFEFEFF)
inline constexpr std::uint32_t kPartialMaskBit = PELLORIN_PII_PARTIAL_MASK;  // bit 16
inline constexpr int kDefaultChunkBudget = 32000;

struct SanitizeConfig {
  bool stripHeadersFooters = true;
  bool scrubPii = true;
  bool normalizeLayout = true;
  bool wrapXml = false;
  TokenizerType tokenizer = TokenizerType::charCount;
  bool useCustomPii = true;
  QList<CustomPiiRule> customRules;
  bool autoChunk = false;
  int chunkBudget = kDefaultChunkBudget;
  bool pseudonymize = false;
  // Values never redacted; an entry that begins with "@" protects a domain.
  QStringList allowlist;
  bool deepScan = false;
  std::uint32_t piiMask = kDefaultPiiMask;

  // The fields copyWith() may change; leave a field out to keep it.
  struct Changes {
    std::optional<bool> stripHeadersFooters{};
    std::optional<bool> scrubPii{};
    std::optional<bool> normalizeLayout{};
    std::optional<bool> wrapXml{};
    std::optional<TokenizerType> tokenizer{};
    std::optional<bool> useCustomPii{};
    std::optional<QList<CustomPiiRule>> customRules{};
    std::optional<bool> autoChunk{};
    std::optional<int> chunkBudget{};
    std::optional<bool> pseudonymize{};
    std::optional<QStringList> allowlist{};
    std::optional<bool> deepScan{};
    std::optional<std::uint32_t> piiMask{};
  };
  [[nodiscard]] SanitizeConfig copyWith(const Changes& changes) const;

  // The one pattern the engine receives for the custom rules, or none: the
  // enabled rules' trimmed, non-empty patterns; one stands bare, several are
  // joined as "(a)|(b)". None when useCustomPii is off.
  [[nodiscard]] std::optional<QString> customPiiRegex() const;

  bool operator==(const SanitizeConfig&) const = default;

  // Diagnostic form. Allowlist entries are often values kept from a
  // document (the findings review adds them), so only their number is shown.
  [[nodiscard]] QString toString() const;
};

[[nodiscard]] std::size_t qHash(const SanitizeConfig& config, std::size_t seed = 0) noexcept;

}  // namespace pellorin
