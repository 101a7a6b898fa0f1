/*
 * Checks the static pattern catalogue against the mask constants and the fallback sanitizer. Each
 * entry with a bit must own exactly one bit, and together those bits must cover the default mask
 * plus the partial-masking bit. Every runnable example is fed through stubRedactPii so that the
 * shown result matches real output.
 */
#include <QSet>

#include <bit>

#include <gtest/gtest.h>

#include "core/fallback/ffi_stub.h"
#include "shared/models/pattern_catalog.h"
#include "shared/models/sanitize_config.h"
#include "support/qt_printers.h"

namespace pellorin {
namespace {

// Bits are required for maskBit and strategy entries and only for them. Ids must be unique, and
// every example must hold the ' → ' arrow that the example test splits on.
TEST(PatternCatalogTest, BitsCoverTheDefaultMaskPlusPartialMasking) {
  const QList<PatternCatalogEntry>& all = patternCatalog();
  std::uint32_t covered = 0;
  QSet<QString> ids;
  for (const PatternCatalogEntry& e : all) {
    EXPECT_FALSE(ids.contains(e.id)) << e.id.toStdString();
    ids.insert(e.id);
    EXPECT_TRUE(e.example.contains(QStringLiteral(" → "))) << e.id.toStdString();
    const bool needsBit = e.kind == PatternEntryKind::maskBit || e.kind == PatternEntryKind::strategy;
    EXPECT_EQ(e.bit.has_value(), needsBit) << e.id.toStdString();
    if (!e.bit) continue;
    EXPECT_EQ(std::popcount(*e.bit), 1) << e.id.toStdString();
    EXPECT_EQ(covered & *e.bit, 0u) << "bit used twice: " << e.id.toStdString();
    covered |= *e.bit;
  }
  EXPECT_EQ(covered, kDefaultPiiMask | kPartialMaskBit);
  EXPECT_EQ(covered & 256u, 0u) << "the combined UK/IL bit has no entry of its own";
}

// Pins category sizes and order: 17 government and health entries running from ssn to icd10, and
// exactly three AI and custom entries.
TEST(PatternCatalogTest, CategoriesListTheirEntriesInOrder) {
  QStringList government, aiAndCustom;
  for (const PatternCatalogEntry& e : patternCatalog()) {
    if (e.category == PatternCategory::governmentHealth) government.append(e.id);
    if (e.category == PatternCategory::aiAndCustom) aiAndCustom.append(e.id);
  }
  EXPECT_EQ(government.size(), 17);
  EXPECT_EQ(government.front(), QStringLiteral("ssn"));
  EXPECT_EQ(government.back(), QStringLiteral("icd10"));
  EXPECT_EQ(aiAndCustom, (QStringList{QStringLiteral("deep_scan"), QStringLiteral("custom_rules"),
                                      QStringLiteral("suggest_pattern")}));
}

// Each example is what the sanitizer really makes of its sample: the
// catalogue must not promise what the detectors do not do.
TEST(PatternCatalogTest, ExamplesAreWhatTheFallbackProduces) {
  // The arrow with its spaces is three characters, so the expected result starts at arrow + 3. The
  // card, fin_account and ssn samples are shown partly masked, so those runs add the
  // partial-masking bit.
  for (const PatternCatalogEntry& e : patternCatalog()) {
    if (!e.bit || e.example.contains(u'…')) continue;  // samples cut short cannot be run
    SCOPED_TRACE(e.id.toStdString());
    const qsizetype arrow = e.example.indexOf(QStringLiteral(" → "));
    const QString sample = e.example.left(arrow);
    const QString result = e.example.mid(arrow + 3);
    std::uint32_t mask = *e.bit;
    if (e.kind == PatternEntryKind::strategy) mask |= 32u;  // partial masking shown on an SSN
    if (e.id == u"card" || e.id == u"fin_account" || e.id == u"ssn") mask |= kPartialMaskBit;
    const StubRedaction r = stubRedactPii(sample, SanitizeConfig{}.copyWith({.piiMask = mask}));
    EXPECT_EQ(r.text, result);
  }
}

}  // namespace
}  // namespace pellorin
