// The category flags and what the stored patterns match.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pii/pii_catalog.h"

namespace pellorin {
namespace {

std::vector<PiiKind> enabled(const CategoryFlags& f) {
  std::vector<PiiKind> out;
  for (const CatalogEntry& e : kRunOrder)
    if (f.on(e.kind)) out.push_back(e.kind);
  return out;
}

TEST(CategoryFlags, MaskBits) {
  struct Case {
    const char* name;
    std::uint32_t mask;
    bool deep;
    std::vector<PiiKind> want;
    bool partial;
  };
  std::vector<PiiKind> default_on;
  for (const CatalogEntry& e : kRunOrder)
    if (e.kind != PiiKind::Name && e.kind != PiiKind::Custom) default_on.push_back(e.kind);
  const Case cases[] = {
      {"bit 8 enables both", 1u << 8, false, {PiiKind::IlNationalId, PiiKind::UkNino}, false},
      {"bit 17 alone", 1u << 17, false, {PiiKind::UkNino}, false},
      {"bit 18 alone", 1u << 18, false, {PiiKind::IlNationalId}, false},
      {"bit 16 is partial masking only", 1u << 16, false, {}, true},
      {"bits 29-31 mean nothing", 0xE0000000u, false, {}, false},
      {"deep scan is NAME", 0, true, {PiiKind::Name}, false},
      {"the app's default mask", 0x1FFEFEFFu, false, default_on, false},
      {"email and phone", 0b11, false, {PiiKind::Email, PiiKind::Phone}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CategoryFlags f = category_flags(c.mask, c.deep);
    EXPECT_EQ(enabled(f), c.want);
    EXPECT_EQ(f.partial_mask, c.partial);
  }
}

// All matches of a kind's pattern: group 1 for the labelled kinds, else the
// whole match.
std::vector<std::string> matches(PiiKind kind, std::string_view text) {
  const Regex& re = force_regex(kind);
  std::vector<std::string> out;
  auto ok = re.for_each_match(text, [&](const RegexMatch& m) {
    const auto g = re.capture_count() > 0 ? m.group(1) : std::optional<std::pair<std::size_t, std::size_t>>{};
    const auto [b, e] = g ? *g : std::pair{m.start(), m.end()};
    out.emplace_back(text.substr(b, e - b));
  });
  EXPECT_TRUE(ok.has_value());
  return out;
}

TEST(CatalogPatterns, MatchWhatTheyDescribe) {
  struct Case {
    PiiKind kind;
    std::string text;
    std::vector<std::string> want;
  };
  const std::string a36(36, 'a');
  const Case cases[] = {
      {PiiKind::Card, "card 4111 1111 1111 1111 ok", {"4111 1111 1111 1111"}},
      {PiiKind::Card, "4111-1111-1111-1111", {"4111-1111-1111-1111"}},
      {PiiKind::Ipv6, "meet at 10:45 or 23:59:59", {}},
      {PiiKind::Ipv6, "host fe80::1 and 2001:db8:0:0:0:0:2:1", {"fe80::1", "2001:db8:0:0:0:0:2:1"}},
      {PiiKind::Phone, "call+44 20 7946 0958 now", {"+44 20 7946 0958"}},  // no \b before "+"
      {PiiKind::Phone, "(555) 123-4567", {"(555) 123-4567"}},
      {PiiKind::Ip, "from 192.168.1.25, not 999.1.1.1", {"192.168.1.25"}},
      {PiiKind::IlNationalId, "id 123-456-782 or 123456782", {"123-456-782", "123456782"}},
      {PiiKind::UkNino, "AB 12 34 56 C and QQ123456C", {"AB 12 34 56 C"}},
      {PiiKind::Iban, "IBAN DE89 3704 0044 0532 0130 00.", {"DE89 3704 0044 0532 0130 00"}},
      {PiiKind::Icd10, "codes E11.9, J45.909 and U07.1", {"E11.9", "J45.909"}},
      {PiiKind::Ndc, "NDC 12345-678-90", {"12345-678-90"}},
      {PiiKind::Ssn, "SSN 123-45-6789", {"123-45-6789"}},
      {PiiKind::Email, "write to first.last+tag@mail.example.co.uk.", {"first.last+tag@mail.example.co.uk"}},
      {PiiKind::Mrn, "MRN: 12345678 and Medical Record # ab-123456", {"12345678", "ab-123456"}},
      {PiiKind::Docket, "Case No. 1:21-cv-01234-ABC and 21-cr-123", {"1:21-cv-01234-ABC", "21-cr-123"}},
      {PiiKind::FinAccount, "Account #: 1234 5678 9012", {"1234 5678 9012"}},
      {PiiKind::Secret, "key AKIAIOSFODNN7EXAMPLE and AKIAIOSFODNN7EXAMPL", {"AKIAIOSFODNN7EXAMPLE"}},
      {PiiKind::Secret, "ghp_" + a36, {"ghp_" + a36}},
      {PiiKind::Secret, "github_pat_11ABCDEFG0123456789abc_xyz", {"github_pat_11ABCDEFG0123456789abc_xyz"}},
      {PiiKind::Secret, "sk-ant-api03-abcdefghijklmnopqrstuvwxyz", {"sk-ant-api03-abcdefghijklmnopqrstuvwxyz"}},
      {PiiKind::Secret, "sk-abcdefghijklmnopqrstuvwx", {"sk-abcdefghijklmnopqrstuvwx"}},
      {PiiKind::Secret, "proj-abcdefghijklmnopqrstuv", {"proj-abcdefghijklmnopqrstuv"}},
      {PiiKind::Secret, "AIzaSyA-abcdefghijklmnopqrstuvwxyz01234", {"AIzaSyA-abcdefghijklmnopqrstuvwxyz01234"}},
      {PiiKind::Secret, "xoxb-1234567890-abc", {"xoxb-1234567890-abc"}},
      {PiiKind::Secret, "rk_test_abcdefghij0123456789", {"rk_test_abcdefghij0123456789"}},
      {PiiKind::Secret, "SG.abcdefghij_k.lmnopqrstu-v", {"SG.abcdefghij_k.lmnopqrstu-v"}},
      {PiiKind::Secret, "eyJhbGciOiJ.eyJzdWIiOiJ.abcdefgh", {"eyJhbGciOiJ.eyJzdWIiOiJ.abcdefgh"}},
      {PiiKind::Secret, "task-force-management-team-plan", {}},  // no word boundary before "sk-"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(code_of(c.kind)) + ": " + c.text);
    EXPECT_EQ(matches(c.kind, c.text), c.want);
  }
}

}  // namespace
}  // namespace pellorin
