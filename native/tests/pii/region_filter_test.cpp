// The fast scans against the slow reference: every filtered search must
// find exactly the matches of a plain search over the whole text, and the
// digit index must stay what a fresh build of the edited text gives.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pii/detect_pii.h"
#include "pii/digit_clusters.h"
#include "pii/pii_catalog.h"
#include "pii/redaction_scans.h"
#include "pii/region_filter.h"
#include "pii/start_filter.h"
#include "same_detection.h"

namespace pellorin {
namespace {

// Texts made of fragments that sit close to what the patterns look for:
// numbers of every shape, labels, key prefixes, separators, non-ASCII
// digits, spaces and letters (Kelvin sign, long s), placeholders.
class FragmentText {
 public:
  explicit FragmentText(std::uint64_t seed) : s_(seed) {}

  std::string make(std::size_t fragments) {
    static const char* const kPieces[] = {
        "4111 1111 1111 1111", "4111-1111-1111-1111", "123456782", "123-456-782", "943 476 5919", "130 692 544",
        "1234 5678 9018", "86095742719", "1 84 12 76 451 089 46", "RSSMRA85T10A562S", "12345678Z", "X1234567L",
        "37118629", "900101-1234567", "1234567893", "AB1234563", "12345-678-90", "E11.9", "J45.909", "U07.1",
        "(555) 123-4567", "+44 20 7946 0958", "+972-52-123-4567", "+91 98765 43210", "555-12-3456", "192.168.1.25",
        "10.0.0.1", "fe80::1", "2001:db8::ff00:42:8329", "::1", "10:45", "DE89 3704 0044 0532 0130 00",
        "GB82 WEST 1234 5698 7654 32", "AB 12 34 56 C", "MRN: 12345678", "Medical Record # ab-123456",
        "chart no. 998877", "patient id A1B2C3", "Case No. 1:21-cv-01234", "21-cr-123", "Account #: 1234 5678 9012",
        "acct 99887766", "AKIAIOSFODNN7EXAMPLE", "ghp_abcdefghijklmnopqrstuvwxyz0123456789", "sk-abcdefghijklmnopqrstuvwx",
        "sk-ant-api03-abcdefghijklmnopqrstuvwxyz", "proj-abcdefghijklmnopqrstuv", "xoxb-1234567890-abc",
        "rk_test_abcdefghij0123456789", "SG.abcdefghij_k.lmnopqrstu-v", "eyJhbGciOiJ.eyJzdWIiOiJ.abcdefgh",
        "AIzaSyA-abcdefghijklmnopqrstuvwxyz01234", "a@x.io", "first.last+tag@mail.example.co.uk", "[EMAIL_1]",
        "[IP_12]", "\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669", "\u00a0", "\u2003", "\u212a", "\u017f",
        "\u00e9t\u00e9", "\uE000", "\uE001", "\u0663", "-", ".", ":", "::", "#", "+", "(", ")", "_", "@", ",", ";",
        "\n", "\t", "  ", ", ", "; ", "!", "\"", "   ", " : # ", "no.", "NO", "number", " . ", "#", "::", "the", "Docket", "MED REC", "ACCOUNT", "No.", "number", "AB", "XY", "QQ", "Z",
        "ca\u017fe", "DOC\u212aET", "because", "cause #", "case:", "accounts", "acctg", "chart", "Patient ID:",
        "12-cv", "1:2", "\u0661\u0662-cv-123", "12-\u212av-1234",
        // Key forms whose fixed text stands around a "_", "-" or "." (and
        // words that look like them), joined to separators on both sides.
        "ghs_abcdefghijklmnopqrstuvwxyz0123456789", "github_pat_11ABCDEFG0123456789_abcdefghij",
        "sk-proj-abcdefghij_klmnopqrst-uv", "proj-abcdefghij-klmnopqrstu", "pk_live_abcdefghij0123456789",
        "sk_test_abcdefghij0123456789AB", "xoxp-123456789-abc", "xoxs-1234567890", "xoxz-1234567890-abc",
        "SG.abc-def_ghij.klmnopqrst_u", "eyJhb-c_iOiJ.eyJzdWIiOiJ.abc-defgh", "eyJ", ".eyJ", "ASIAABCDEFGHIJ012345",
        "task-force-abcdefghijklmnop", "ask-abcdefghijklmnopqrstuvwx", "desk_abcdefghijklmnopqrstuvwxyz", "e.g.",
        "sk-", "sk_", "proj-", "_", "gh", "ghp", "github", "SG", "xox",
        // Phone numbers of every grouping, with ASCII and non-ASCII spaces,
        // and number ranges that only look like them.
        "12 345 67", "06 12 34 56 78", "06 12345678", "020 79460958", "98765-43210", "03-123-4567", "12.345.6789",
        "12\u00a0345\u00a067", "06\u202f12\u202f34\u202f56\u202f78", "1998-2002", "2006-2008 ", "1234-5678",
        "0612 34 5678", "06 1234 5678", "12 34567", "0123 456 78", "12-34-56", "(12)345678",
        // Insurance numbers with ASCII and non-ASCII spaces after the letters.
        "CE 123456D", "JG\u300012\u300034\u300056\u3000A", "AB\u00a0123456C", "TW\u205f12 34 56 B",
        // National numbers with some of their separators left out.
        "943 4765919", "943476 5919", "130 692544", "130692 544", "123-456789", "1234 56789018", "12345678 9018",
        "900101 1234567", "9001011234567", "123 456 789", "123\u00a0456\u00a0789", "943\u2009476\u20095919",
    };
    std::string out;
    for (std::size_t i = 0; i < fragments; ++i) {
      switch (next() % 5) {
        case 0: out += random_digits(); break;
        case 1: out += random_upper(); break;
        default: out += kPieces[next() % std::size(kPieces)]; break;
      }
      static const char* const kJoins[] = {"", " ", " ", "-", ".", ":", "\n", "/", "x"};
      out += kJoins[next() % std::size(kJoins)];
    }
    return out;
  }

 private:
  std::uint64_t next() {
    std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  std::string random_digits() {
    std::string d;
    const std::size_t n = 1 + next() % 18;
    for (std::size_t i = 0; i < n; ++i) d.push_back(static_cast<char>('0' + next() % 10));
    return d;
  }
  std::string random_upper() {
    std::string d;
    const std::size_t n = 1 + next() % 7;
    for (std::size_t i = 0; i < n; ++i) d.push_back(static_cast<char>('A' + next() % 26));
    return d;
  }
  std::uint64_t s_;
};

// Texts made of numbers and little else, as spreadsheets, exports and
// logs are: digit groups of every length joined by the separators the
// patterns take (and some they do not), long runs of one digit and a space,
// hex groups with colons, ledger rows, a few non-ASCII digits and spaces.
// Where a page holds nothing but numbers, the region filters see one long
// region, and only the start tests keep the patterns from running at every
// byte.
class DenseNumbers {
 public:
  explicit DenseNumbers(std::uint64_t seed) : s_(seed) {}

  std::string make(std::size_t bytes) {
    std::string out;
    while (out.size() < bytes) {
      switch (next() % 6) {
        case 0: {  // "1 1 1 ..." or "7-7-7-..."
          const char digit = static_cast<char>('0' + next() % 10);
          const char* sep = next() % 2 == 0 ? " " : "-";
          for (std::size_t i = 0, n = 10 + next() % 60; i < n; ++i) {
            out.push_back(digit);
            out += sep;
          }
          break;
        }
        case 1: {  // hex groups
          for (std::size_t i = 0, n = 2 + next() % 12; i < n; ++i) {
            for (std::size_t k = 0, m = 1 + next() % 4; k < m; ++k) out.push_back("0123456789abcdefABCDEF"[next() % 22]);
            out += next() % 6 == 0 ? "::" : ":";
          }
          out += "1 ";
          break;
        }
        case 2: {  // a ledger row
          out += "2024-0" + std::to_string(1 + next() % 9) + "-1" + std::to_string(next() % 10) + "  ";
          out += digits(6 + next() % 5) + "  " + std::to_string(next() % 100000) + "." + digits(2) + "  ";
          out += std::to_string(next() % 1000) + "\n";
          break;
        }
        default: {  // digit groups of any length with any separator
          for (std::size_t i = 0, n = 1 + next() % 10; i < n; ++i) {
            out += digits(1 + next() % 13);
            static const char* const kSeps[] = {" ", " ", "-", "-", ".", "\n", "  ", ", ", "+", "(", ")", "/", ":",
                                                "x", "\u00a0", "\u0663", "\u2009", "A", "\t"};
            out += kSeps[next() % std::size(kSeps)];
          }
          break;
        }
      }
    }
    return out;
  }

 private:
  std::uint64_t next() {
    std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  std::string digits(std::size_t n) {
    std::string d;
    for (std::size_t i = 0; i < n; ++i) d.push_back(static_cast<char>('0' + next() % 10));
    return d;
  }
  std::uint64_t s_;
};

using Spans = std::vector<std::pair<std::size_t, std::size_t>>;

Spans plain_matches(const Regex& re, std::string_view text) {
  Spans out;
  EXPECT_TRUE(re.for_each_match(text, [&](const RegexMatch& m) { out.emplace_back(m.start(), m.end()); }).has_value());
  return out;
}

Spans filtered_matches(const Regex& re, const RegionFilter& f, std::string_view text, const DigitClusterIndex* index,
                       const Regex* anchored = nullptr) {
  Spans out;
  EXPECT_TRUE(for_each_region_match(text, re, f, [&](const RegexMatch& m) { out.emplace_back(m.start(), m.end()); },
                                    index, anchored)
                  .has_value());
  return out;
}

TEST(RegionFilter, FindsExactlyThePlainMatches) {
  FragmentText gen(7);
  DenseNumbers dense(11);
  std::array<std::size_t, kPiiKindCount> seen{};  // the comparison must not be vacuous
  for (int round = 0; round < 80; ++round) {
    // Mostly near-misses among words; every fourth text numbers alone.
    const std::string text = round % 4 == 3 ? dense.make(6000) : gen.make(400);
    DigitClusterIndex index;
    index.build(text);
    for (const CatalogEntry& e : kRunOrder) {
      const RegionFilter* f = region_filter(e.kind);
      if (f == nullptr) continue;
      SCOPED_TRACE(std::string(code_of(e.kind)) + " round " + std::to_string(round));
      const Regex& re = force_regex(e.kind);
      const Spans want = plain_matches(re, text);
      seen[counter_index(e.kind)] += want.size();
      EXPECT_EQ(filtered_matches(re, *f, text, nullptr), want);
      EXPECT_EQ(filtered_matches(re, *f, text, &index), want);
      if (f->may_start != nullptr) {
        const Regex& anchored = force_anchored_regex(e.kind);
        EXPECT_EQ(filtered_matches(re, *f, text, nullptr, &anchored), want);
        EXPECT_EQ(filtered_matches(re, *f, text, &index, &anchored), want);
      }
    }
  }
  for (const CatalogEntry& e : kRunOrder) {
    if (region_filter(e.kind) != nullptr) {
      EXPECT_GT(seen[counter_index(e.kind)], 10u) << code_of(e.kind);
    }
  }
}

TEST(CatalogPatterns, EngineFormsMatchExactlyAsStored) {
  // MRN, DOCKET and FIN_ACCOUNT run with possessive separator runs; every
  // match and its group 1 must be the stored pattern's.
  FragmentText gen(29);
  for (const PiiKind kind : {PiiKind::Mrn, PiiKind::Docket, PiiKind::FinAccount}) {
    SCOPED_TRACE(code_of(kind));
    ASSERT_NE(engine_pattern_text(kind), pattern_text(kind));
    auto stored = Regex::compile(pattern_text(kind));
    ASSERT_TRUE(stored.has_value());
    const Regex& engine = force_regex(kind);
    std::size_t matches = 0;
    for (int round = 0; round < 60; ++round) {
      const std::string text = gen.make(300);
      std::vector<std::array<std::size_t, 4>> a, b;
      auto record = [&](std::vector<std::array<std::size_t, 4>>& out) {
        return [&out](const RegexMatch& m) {
          const auto g = m.group(1).value_or(std::pair<std::size_t, std::size_t>{0, 0});
          out.push_back({m.start(), m.end(), g.first, g.second});
        };
      };
      ASSERT_TRUE(stored->for_each_match(text, record(a)).has_value());
      ASSERT_TRUE(engine.for_each_match(text, record(b)).has_value());
      EXPECT_EQ(a, b) << text;
      matches += a.size();
    }
    EXPECT_GT(matches, 10u);
  }
}

TEST(AlternationScans, NoLongerBranchIsMissedWhereTheCheapTestSaysNone) {
  FragmentText gen(17);
  std::size_t lengthened = 0;
  for (int round = 0; round < 80; ++round) {
    const std::string text = gen.make(300);
    for (const PiiKind kind : {PiiKind::Ipv6, PiiKind::Phone}) {
      for (const auto& [start, end] : plain_matches(force_regex(kind), text)) {
        std::size_t longest = end;
        for (const Regex& branch : force_branch_regexes(kind)) {
          auto m = branch.search(text, start);
          ASSERT_TRUE(m.has_value());
          if (*m && (*m)->start() == start && (*m)->end() > longest) longest = (*m)->end();
        }
        if (longest > end) {
          ++lengthened;
          EXPECT_TRUE(may_run_longer(kind, text, end)) << code_of(kind) << ": " << text.substr(start, longest - start);
        }
      }
    }
  }
  EXPECT_GT(lengthened, 10u);
}

TEST(StartFilter, FindsExactlyThePlainMatches) {
  FragmentText gen(13);
  std::array<std::size_t, kPiiKindCount> seen{};
  for (int round = 0; round < 80; ++round) {
    const std::string text = gen.make(400);
    for (const PiiKind kind : {PiiKind::Mrn, PiiKind::Docket, PiiKind::FinAccount}) {
      SCOPED_TRACE(std::string(code_of(kind)) + " round " + std::to_string(round));
      ASSERT_TRUE(has_start_filter(kind));
      const Spans want = plain_matches(force_regex(kind), text);
      seen[counter_index(kind)] += want.size();
      Spans got;
      ASSERT_TRUE(for_each_anchored_match(text, force_anchored_regex(kind), kind, [&](const RegexMatch& m) {
                    got.emplace_back(m.start(), m.end());
                  }).has_value());
      EXPECT_EQ(got, want);
    }
  }
  for (const PiiKind kind : {PiiKind::Mrn, PiiKind::Docket, PiiKind::FinAccount})
    EXPECT_GT(seen[counter_index(kind)], 10u) << code_of(kind);
}

TEST(RegionFilter, MembersOfDigitOnlyFiltersAreClusterBytes) {
  for (const CatalogEntry& e : kRunOrder) {
    const RegionFilter* f = region_filter(e.kind);
    if (f == nullptr || !f->within_clusters) continue;
    SCOPED_TRACE(code_of(e.kind));
    for (int c = 0; c < 256; ++c) {
      if (f->member[static_cast<std::size_t>(c)]) {
        EXPECT_TRUE(DigitClusterIndex::is_cluster_byte(static_cast<unsigned char>(c))) << c;
      }
    }
  }
}

bool same_clusters(const std::vector<DigitCluster>& a, const std::vector<DigitCluster>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].begin != b[i].begin || a[i].end != b[i].end || a[i].digits != b[i].digits ||
        a[i].longest_run != b[i].longest_run || a[i].dots != b[i].dots || a[i].dashes != b[i].dashes ||
        a[i].run_lengths != b[i].run_lengths || a[i].opens != b[i].opens)
      return false;
  }
  return true;
}

TEST(DigitClusterIndex, EditsGiveWhatAFreshBuildGives) {
  FragmentText gen(11);
  static const char* const kReplacements[] = {"[SSN_1]", "", "7", " 8 ", "192.0.2.4", "+1-555-0100", "X", "-", "\u00e9"};
  std::uint64_t r = 3;
  auto rnd = [&r](std::uint64_t n) {
    r = r * 6364136223846793005ull + 1442695040888963407ull;
    return (r >> 33) % n;
  };
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    std::string text = gen.make(60);
    DigitClusterIndex index;
    index.build(text);
    for (int pass = 0; pass < 4; ++pass) {
      // Random non-overlapping edits on character boundaries.
      std::vector<TextEdit> edits;
      std::string out;
      std::size_t pos = 0;
      while (pos < text.size()) {
        // Sparse edits in odd rounds: an index is brought up to date
        // around them; dense edits have it made again.
        std::size_t b = pos + rnd(round % 2 == 0 ? 40 : 400);
        if (b >= text.size()) break;
        std::size_t e = b + 1 + rnd(12);
        if (e > text.size()) e = text.size();
        while (b < text.size() && (static_cast<unsigned char>(text[b]) & 0xC0) == 0x80) ++b;
        while (e < text.size() && (static_cast<unsigned char>(text[e]) & 0xC0) == 0x80) ++e;
        if (b >= e) break;
        out.append(text, pos, b - pos);
        const std::string rep = kReplacements[rnd(std::size(kReplacements))];
        edits.push_back({b, e, out.size(), out.size() + rep.size()});
        out += rep;
        pos = e;
      }
      out.append(text, pos);
      text = out;
      index.apply_edits(text, edits);
      DigitClusterIndex fresh;
      fresh.build(text);
      ASSERT_TRUE(same_clusters(index.clusters(), fresh.clusters()));
    }
  }
}

// Names for the comparison below: every "Ann Lee" (the model is not part
// of this test).
std::vector<NerSpan> find_ann(std::string_view text) {
  std::vector<NerSpan> out;
  for (std::size_t at = text.find("Ann Lee"); at != std::string_view::npos; at = text.find("Ann Lee", at + 1))
    out.push_back({at, at + 7, 0.99f, 0});
  return out;
}

TEST(Detectors, FastRunEqualsTheReferenceRun) {
  // Every category over texts dense with near-misses: with the prefilters
  // and in small blocks, against whole-text scans with the patterns alone.
  // Same text, findings and counts.
  FragmentText gen(23);
  const Allowlist none;
  for (const bool pseudonymize : {false, true}) {
    const DetectionContext ctx{none, pseudonymize, pseudonymize};
    const CategoryFlags flags = category_flags(0x1FFFFFFFu, pseudonymize);
    for (int round = 0; round < 25; ++round) {
      SCOPED_TRACE(round);
      const std::string text = gen.make(600) + ", Ann Lee; " + gen.make(100);
      auto fast = run_detectors_with(text, flags, ctx, find_ann, {true, round % 2 == 0 ? 64u : 1024u});
      auto slow = run_detectors_with(text, flags, ctx, find_ann, {false, 0});
      ASSERT_TRUE(fast.has_value());
      ASSERT_TRUE(slow.has_value());
      EXPECT_EQ(fast->text, slow->text);
      EXPECT_EQ(fast->counters, slow->counters);
      ASSERT_EQ(fast->findings.size(), slow->findings.size());
      for (std::size_t i = 0; i < fast->findings.size(); ++i) {
        EXPECT_EQ(fast->findings[i].kind, slow->findings[i].kind);
        EXPECT_EQ(fast->findings[i].original, slow->findings[i].original);
        EXPECT_EQ(fast->findings[i].replacement, slow->findings[i].replacement);
      }
    }
  }
}

// Our own prose (fixtures/prose.txt) repeated to `bytes`, with one value
// put in at a word break about every 250 bytes: values of every category,
// valid and not, written as people write them.
std::string prose_with_values(std::size_t bytes, std::uint64_t seed) {
  std::ifstream in(std::string(PELLORIN_PII_FIXTURES) + "/prose.txt", std::ios::binary);
  const std::string prose((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_FALSE(prose.empty());
  static const char* const kValues[] = {
      "maria.garcia@northwind.example", "j.smith+news@fabrikam.co.uk", "(555) 123-4567", "+44 20 7946 0958",
      "020 7946 0958", "+972-52-123-4567", "4111 1111 1111 1111", "4111-1111-1111-1112", "DE89 3704 0044 0532 0130 00",
      "GB82 WEST 1234 5698 7654 32", "192.168.1.25", "10.0.0.256", "2001:db8::ff00:42:8329", "fe80::1", "943 476 5919",
      "943-476-5918", "078-05-1120", "123-45-678", "ghp_abcdefghijklmnopqrstuvwxyz0123456789",
      "sk_live_abcdefghij0123456789ABCD", "AKIAIOSFODNN7EXAMPLE", "account no. 1234567890", "Acct #: 9876 5432 10",
      "MRN: 12345678", "Case No. 1:21-cv-01234", "AB 12 34 56 C", "123456782", "130 692 544", "86095742719",
      "RSSMRA85T10A562S", "12345678Z", "1234567893", "AB1234563", "12345-678-90", "E11.9", "900101-1234567",
      "1 84 12 76 451 089 46", "1234 5678 9018", "37118629", "on 2023-04-05 at 10:45", "version 2.10.3", "Ann Lee",
      "sk-proj-abcdefghijklmnopqrstuv", "xoxb-1234567890-abcdef", "SG.abcdefghij_k.lmnopqrstu-v",
      "eyJhbGciOiJIUzI1.eyJzdWIiOiIx.abcdefgh-ij", "github_pat_11ABCDEFG0123456789_abcdefghij",
      "pk_test_abcdefghij0123456789ABCD", "AIzaSyA-abcdefghijklmnopqrstuvwxyz01234", "ASIAIOSFODNN7EXAMPLE",
      "well-known e.g. re-use", "Sec. 4.2-b",
  };
  std::uint64_t r = seed;
  auto rnd = [&r](std::uint64_t n) {
    r = r * 6364136223846793005ull + 1442695040888963407ull;
    return (r >> 33) % n;
  };
  std::string out;
  std::size_t pos = 0;
  while (out.size() < bytes) {
    const std::size_t space = prose.find(' ', std::min(prose.size(), pos + 125 + rnd(250)));
    if (space == std::string::npos) {
      out.append(prose, pos);
      out += "\n\n";
      pos = 0;
      continue;
    }
    out.append(prose, pos, space + 1 - pos);
    out += kValues[rnd(std::size(kValues))];
    out += rnd(4) == 0 ? ", " : " ";
    pos = space + 1;
  }
  return out;
}

TEST(Detectors, FastRunEqualsTheReferenceRunOverDenseNumbers) {
  // Pages of numbers, scanned with the start tests, in blocks and on
  // threads, against whole-text scans with the patterns alone.
  DenseNumbers gen(31);
  const Allowlist none;
  struct Case {
    std::size_t bytes;
    bool pseudonymize;
    std::size_t block_bytes;
    unsigned threads;
  };
  const Case cases[] = {
      {20000, false, 0, 1}, {20000, true, 1024, 1}, {60000, false, 4096, 4}, {60000, true, 256 * 1024, 0},
  };
  for (const Case& c : cases) {
    const std::string text = gen.make(c.bytes);
    SCOPED_TRACE("bytes " + std::to_string(text.size()) + " block " + std::to_string(c.block_bytes));
    const DetectionContext ctx{none, c.pseudonymize, false};
    const CategoryFlags flags = category_flags(0x1FFEFFFFu, false);
    auto fast = run_detectors_with(text, flags, ctx, find_ann, {true, c.block_bytes, c.threads});
    auto slow = run_detectors_with(text, flags, ctx, find_ann, {false, 0});
    ASSERT_TRUE(fast.has_value());
    ASSERT_TRUE(slow.has_value());
    expect_same_detection(*fast, *slow);
    EXPECT_GT(slow->findings.size(), 20u);  // not vacuous
  }
}

TEST(Detectors, FastRunEqualsTheReferenceRunOverProse) {
  // Ordinary prose with dense values, as documents are: in blocks of
  // several sizes (the default included), with and without pseudonyms
  // (which make the text grow), and with an allowlist.
  const Allowlist none;
  const Allowlist some = parse_allowlist({"maria.garcia@northwind.example", "@fabrikam.co.uk", "4111 1111 1111 1111"});
  const std::string small = prose_with_values(40 * 1024, 5);
  const std::string large = prose_with_values(600 * 1024, 9);  // above twice the default block
  // No character a block may end after: the whole text is one block.
  std::string unbroken = large;
  std::erase_if(unbroken, [](char c) { return std::string_view("!\"$&'*,/;<=>?[\\]^`{|}~").contains(c); });
  struct Case {
    const std::string* text;
    const Allowlist* allowlist;
    bool pseudonymize;
    std::size_t block_bytes;
    unsigned threads = 1;  // several: blocks go through the scans on several threads at once
  };
  const DetectorTuning defaults;
  const Case cases[] = {
      {&small, &none, false, 512},   {&small, &none, true, 1024},   {&small, &some, false, 4096},
      {&small, &some, true, 0},      {&large, &none, false, defaults.block_bytes},
      {&large, &none, true, defaults.block_bytes}, {&large, &some, false, 16 * 1024},
      {&small, &none, false, 512, 3},  {&small, &some, true, 1024, 8},  {&large, &none, false, 16 * 1024, 4},
      {&large, &some, true, 32 * 1024, 8}, {&large, &none, true, defaults.block_bytes, 0},
      {&unbroken, &none, false, defaults.block_bytes, 0}, {&unbroken, &some, true, 16 * 1024, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("bytes " + std::to_string(c.text->size()) + " block " + std::to_string(c.block_bytes) +
                 (c.pseudonymize ? " pseudonyms" : " tokens") + (c.allowlist == &some ? " allowlist" : "") + " threads " + std::to_string(c.threads));
    const DetectionContext ctx{*c.allowlist, c.pseudonymize, false};
    const CategoryFlags flags = category_flags(0x1FFEFFFFu, true);
    auto fast = run_detectors_with(*c.text, flags, ctx, find_ann, {true, c.block_bytes, c.threads});
    auto slow = run_detectors_with(*c.text, flags, ctx, find_ann, {false, 0});
    ASSERT_TRUE(fast.has_value());
    ASSERT_TRUE(slow.has_value());
    expect_same_detection(*fast, *slow);
    EXPECT_GT(slow->findings.size(), 20u);  // not vacuous
  }
}

}  // namespace
}  // namespace pellorin
