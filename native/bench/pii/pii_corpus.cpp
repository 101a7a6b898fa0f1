#include "pii_corpus.h"

#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "bench_rng.h"
#include "pii/validators.h"

namespace pellorin_bench {
namespace {

using Rng = BenchRng;

constexpr std::array<std::string_view, 120> kWords{
    "the", "report", "quarter", "team", "review", "budget", "project", "customer", "meeting", "contract",
    "policy", "update", "schedule", "delivery", "service", "account", "department", "office", "manager",
    "analysis", "results", "growth", "market", "strategy", "plan", "risk", "compliance", "audit", "finance",
    "revenue", "cost", "supplier", "invoice", "payment", "agreement", "terms", "support", "request", "issue",
    "system", "network", "server", "backup", "security", "access", "training", "staff", "hiring", "process",
    "approved", "pending", "completed", "reviewed", "signed", "shared", "sent", "received", "noted", "agreed",
    "with", "for", "and", "from", "about", "after", "before", "during", "under", "within", "across", "between",
    "our", "their", "this", "that", "each", "every", "all", "several", "new", "current", "previous", "annual",
    "monthly", "weekly", "internal", "external", "regional", "global", "local", "senior", "junior", "final",
    "draft", "revised", "urgent", "routine", "standard", "special", "minor", "major", "early", "late", "is",
    "was", "will", "should", "could", "has", "have", "been", "be", "to", "of", "in", "on", "at", "by",
};

constexpr std::array<std::string_view, 12> kPeople{
    "maria.garcia", "john.smith", "wei.chen", "fatima.khan", "lars.nielsen", "ana.silva",
    "david.cohen", "emma.brown", "kenji.sato", "olga.petrova", "tom.oconnor", "sara.rossi",
};
constexpr std::array<std::string_view, 6> kDomains{"northwind.example", "contoso-corp.com", "fabrikam.co.uk",
                                                   "acme-health.org", "globex.de", "initech.io"};

// Draws candidates until `accept` agrees that the value is (or is not) valid.
std::string sample(Rng& rng, bool valid, const std::function<std::string()>& draw,
                   pellorin::Validator validator) {
  for (int tries = 0; tries < 1000; ++tries) {
    std::string v = draw();
    if (validator(v) == valid) return v;
  }
  return draw();
}

std::string iban(Rng& rng, bool valid) {
  // A German BBAN with check digits computed, spaced in groups of four.
  std::string bban = rng.digits(18);
  std::string candidate;
  for (int check = 0; check < 100; ++check) {
    std::string compact = "DE";
    compact.push_back(static_cast<char>('0' + check / 10));
    compact.push_back(static_cast<char>('0' + check % 10));
    compact += bban;
    if (pellorin::validate_iban(compact) == valid) {
      candidate = compact;
      break;
    }
  }
  std::string spaced;
  for (std::size_t i = 0; i < candidate.size(); ++i) {
    if (i > 0 && i % 4 == 0) spaced.push_back(' ');
    spaced.push_back(candidate[i]);
  }
  return spaced;
}

std::string grouped(const std::string& digits, std::initializer_list<std::size_t> groups, char sep) {
  std::string out;
  std::size_t at = 0;
  for (const std::size_t g : groups) {
    if (!out.empty()) out.push_back(sep);
    out += digits.substr(at, g);
    at += g;
  }
  return out;
}

// One sentence with a value of category `k` (cycled), valid or not.
std::string pii_sentence(Rng& rng, std::size_t k, bool valid) {
  const std::string person(kPeople[rng.below(kPeople.size())]);
  const std::string domain(kDomains[rng.below(kDomains.size())]);
  switch (k % 28) {
    case 0: {
      std::string key;
      switch (rng.below(5)) {
        case 0: key = "AKIA"; for (int i = 0; i < 16; ++i) key.push_back(rng.below(2) ? rng.upper() : rng.digit()); break;
        case 1: key = "ghp_"; for (int i = 0; i < 36; ++i) key.push_back(rng.alnum()); break;
        case 2: key = "sk-ant-api03-"; for (int i = 0; i < 40; ++i) key.push_back(rng.alnum()); break;
        case 3: key = "xoxb-" + rng.digits(11) + "-" + rng.digits(12); break;
        default: key = "sk_live_"; for (int i = 0; i < 24; ++i) key.push_back(rng.alnum()); break;
      }
      return "The deployment used the key " + key + " which must be rotated.";
    }
    case 1: return "Please contact " + person + "@" + domain + " for the signed copy.";
    case 2: return "Wire the deposit to IBAN " + iban(rng, valid) + " before Friday.";
    case 3: return "The gateway listens on 2001:db8:85a3::8a2e:" + std::to_string(1000 + rng.below(8999)) +
                   " and fe80::1ff:fe23:4567:890a.";
    case 4: return "Traffic from " + std::to_string(10 + rng.below(200)) + "." + std::to_string(rng.below(256)) +
                   ".4." + std::to_string(rng.below(256)) + " was blocked at 10:45.";
    case 5: {
      std::string card = sample(rng, valid, [&] { return "4" + rng.digits(15); }, pellorin::validate_luhn);
      return "The card " + grouped(card, {4, 4, 4, 4}, ' ') + " was charged $1,250.00 on 2023-04-05.";
    }
    case 6: return "Israeli ID " + sample(rng, valid, [&] { return rng.digits(9); }, pellorin::validate_il_national_id) +
                   " is on file.";
    case 7: return std::string("Her NI number is ") + "AB " + rng.digits(2) + " " + rng.digits(2) + " " + rng.digits(2) +
                   " C according to payroll.";
    case 8: return "NHS number " +
                   grouped(sample(rng, valid, [&] { return rng.digits(10); }, pellorin::validate_nhs_number), {3, 3, 4}, ' ') +
                   " was verified.";
    case 9: return "SIN " + grouped(sample(rng, valid, [&] { return "1" + rng.digits(8); }, pellorin::validate_ca_sin),
                                    {3, 3, 3}, '-') + " belongs to the contractor.";
    case 10: return "My Number " +
                    grouped(sample(rng, valid, [&] { return rng.digits(12); }, pellorin::validate_jp_my_number), {4, 4, 4}, '-') +
                    " was submitted.";
    case 11: return "Steuer-ID " + sample(rng, valid, [&] { return "5" + rng.digits(10); }, pellorin::validate_de_steuer_id) +
                    " appears on the form.";
    case 12: return "Le NIR " + sample(rng, valid, [&] { return "1" + rng.digits(14); }, pellorin::validate_fr_nir) +
                    " est valide.";
    case 13: {
      auto draw = [&] {
        std::string s;
        for (int i = 0; i < 6; ++i) s.push_back(rng.upper());
        s += rng.digits(2);
        s.push_back(rng.upper());
        s += rng.digits(2);
        s.push_back(rng.upper());
        s += rng.digits(3);
        s.push_back(rng.upper());
        return s;
      };
      return "Codice fiscale " + sample(rng, valid, draw, pellorin::validate_it_codice_fiscale) + " registrato.";
    }
    case 14: return "DNI " + sample(rng, valid, [&] { return rng.digits(8) + rng.upper(); }, pellorin::validate_es_dni) +
                    " del cliente.";
    case 15: return "TFN " + sample(rng, valid, [&] { return rng.digits(9); }, pellorin::validate_au_tfn) + " lodged.";
    case 16: return "BSN " + sample(rng, valid, [&] { return rng.digits(9); }, pellorin::validate_nl_bsn) + " bekend.";
    case 17: return "RRN " + rng.digits(2) + (valid ? "0" : "1") + std::to_string(1 + rng.below(9)) + "15-" +
                    std::to_string(1 + rng.below(4)) + rng.digits(6) + " was recorded.";
    case 18: return "Patient MRN: " + (valid ? rng.digits(8) : std::string("PENDING")) + " was admitted.";
    case 19: return "See Case No. 1:" + rng.digits(2) + "-cv-" + rng.digits(5) + " for the ruling.";
    case 20: return "Deposit to account #" + rng.digits(10) + " at the bank.";
    case 21: return "Provider NPI " + sample(rng, valid, [&] { return "1" + rng.digits(9); }, pellorin::validate_npi) +
                    " signed the claim.";
    case 22: {
      auto draw = [&] { return std::string("A") + rng.upper() + rng.digits(7); };
      return "DEA number " + sample(rng, valid, draw, pellorin::validate_dea) + " was checked.";
    }
    case 23: return "Dispense NDC " + rng.digits(5) + "-" + rng.digits(3) + "-" + rng.digits(2) + " daily.";
    case 24: return "Diagnosis code E11." + rng.digits(1) + " and J45.909 were billed.";
    case 25: return "Call (555) " + rng.digits(3) + "-" + rng.digits(4) + " or +44 20 7946 " + rng.digits(4) + ".";
    case 26: return "SSN " + rng.digits(3) + "-" + rng.digits(2) + "-" + rng.digits(4) + " is confidential.";
    default: return "The token eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0.dozjgNryP4J3jVmNHl0w5N_XgL0n3I9PlFUP0THsR8U expired.";
  }
}

std::string filler_sentence(Rng& rng) {
  std::string s;
  const std::size_t words = 8 + rng.below(12);
  for (std::size_t i = 0; i < words; ++i) {
    if (i > 0) s.push_back(' ');
    std::string w(kWords[rng.below(kWords.size())]);
    if (i == 0) w[0] = static_cast<char>(w[0] - 'a' + 'A');
    s += w;
    if (rng.below(25) == 0) {
      // Decoys: numbers that look like data but belong to no category.
      switch (rng.below(6)) {
        case 0: s += " on " + std::to_string(2019 + rng.below(6)) + "-0" + std::to_string(1 + rng.below(9)) + "-1" + rng.digit(); break;
        case 1: s += " at " + std::to_string(8 + rng.below(10)) + ":" + rng.digits(2); break;
        case 2: s += " for $" + std::to_string(1 + rng.below(99)) + "," + rng.digits(3) + ".00"; break;
        case 3: s += " in version " + std::to_string(rng.below(5)) + "." + std::to_string(rng.below(20)) + "." + rng.digit(); break;
        case 4: s += " (order " + rng.digits(6) + ")"; break;
        default: s += " on page " + std::to_string(1 + rng.below(300)); break;
      }
    }
  }
  if (rng.below(8) == 0) s += ",";
  s += ".";
  return s;
}

// One value of the categories people meet most in prose, in turn by `k`;
// check-digit values always valid.
std::string pii_value(Rng& rng, std::size_t k) {
  const std::string person(kPeople[rng.below(kPeople.size())]);
  switch (k % 9) {
    case 0: return person + "@" + std::string(kDomains[rng.below(kDomains.size())]);
    case 1: return rng.below(2) ? "+44 20 7946 " + rng.digits(4) : "(555) " + rng.digits(3) + "-" + rng.digits(4);
    case 2: return grouped(sample(rng, true, [&] { return "4" + rng.digits(15); }, pellorin::validate_luhn), {4, 4, 4, 4}, ' ');
    case 3: return iban(rng, true);
    case 4: return std::to_string(10 + rng.below(200)) + "." + std::to_string(rng.below(256)) + "." +
                   std::to_string(rng.below(256)) + "." + std::to_string(1 + rng.below(254));
    case 5: return grouped(sample(rng, true, [&] { return rng.digits(10); }, pellorin::validate_nhs_number), {3, 3, 4}, ' ');
    case 6: return rng.digits(3) + "-" + rng.digits(2) + "-" + rng.digits(4);
    case 7: {
      std::string key = rng.below(2) ? "ghp_" : "sk_live_";
      for (int i = 0; i < 30; ++i) key.push_back(rng.alnum());
      return key;
    }
    default: return "account no. " + rng.digits(10);
  }
}

}  // namespace

std::string mix_pii(std::string_view prose, std::size_t bytes, std::size_t every, std::uint64_t seed) {
  if (prose.empty()) prose = " ";
  if (every < 2) every = 2;
  Rng rng(seed);
  std::string out;
  out.reserve(bytes + 256);
  std::size_t pos = 0;  // next byte of prose to copy
  std::size_t k = 0;
  while (out.size() < bytes) {
    // Copy a stretch of about `every` bytes, up to and including the next
    // space, then put one value there.
    const std::size_t gap = every / 2 + rng.below(every);
    const std::size_t space = prose.find(' ', std::min(prose.size(), pos + gap));
    if (space == std::string_view::npos) {
      out.append(prose.substr(pos));
      out += "\n\n";
      pos = 0;
      continue;
    }
    out.append(prose.substr(pos, space + 1 - pos));
    out += pii_value(rng, k++);
    out.push_back(' ');
    pos = space + 1;
  }
  out.resize(bytes);
  // Cut back to a whole character: the prose may be any UTF-8.
  std::size_t end = out.size();
  while (end > 0 && (static_cast<unsigned char>(out[end - 1]) & 0xC0) == 0x80) --end;
  if (end > 0 && static_cast<unsigned char>(out[end - 1]) >= 0xC0) --end;
  if (end < out.size()) {
    // The last character may be whole after all: keep it when it is.
    const auto lead = static_cast<unsigned char>(out[end]);
    const std::size_t len = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (end + len <= out.size()) end += len;
  }
  out.resize(end);
  return out;
}

std::string make_pii_corpus(std::size_t bytes, std::uint64_t seed) {
  Rng rng(seed);
  std::string out;
  out.reserve(bytes + 1024);
  std::size_t k = 0;
  std::size_t valid_turn = 0;
  while (out.size() < bytes) {
    const std::size_t sentences = 3 + rng.below(6);
    for (std::size_t i = 0; i < sentences; ++i) {
      if (i > 0) out.push_back(' ');
      if (rng.below(3) == 0) {
        out += pii_sentence(rng, k++, (valid_turn++ % 2) == 0);
      } else {
        out += filler_sentence(rng);
      }
    }
    out += rng.below(10) == 0 ? "\n\n## Section " + std::to_string(k) + "\n\n" : "\n\n";
  }
  out.resize(bytes);
  // Never cut a multi-byte character (all generated text is ASCII today,
  // but keep the result valid UTF-8 whatever the word lists hold).
  while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0x80) != 0) out.pop_back();
  return out;
}

}  // namespace pellorin_bench
