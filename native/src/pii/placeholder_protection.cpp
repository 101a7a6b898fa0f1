#include "pii/placeholder_protection.h"

#include <algorithm>
#include <bitset>
#include <memory>
#include <unordered_set>

#include "core/regex.h"
#include "core/utf8.h"
#include "pii/pii_catalog.h"

namespace pellorin {
namespace {

constexpr std::size_t kPoolSize = kLastPlaceholder - kFirstPlaceholder + 1;
static_assert(kPoolSize == kMaxPlaceholders);

// U+E000..U+F8FF are three-byte sequences with lead byte EE or EF.
bool may_be_placeholder(unsigned char lead) { return lead == 0xEE || lead == 0xEF; }

// Hands out placeholder characters in order, skipping those the text held
// before protection began.
class PlaceholderPool {
 public:
  explicit PlaceholderPool(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
      const auto lead = static_cast<unsigned char>(text[pos]);
      if (!may_be_placeholder(lead)) {
        pos += utf8::sequence_length(lead);
        continue;
      }
      const char32_t c = utf8::next(text, pos);
      if (c >= kFirstPlaceholder && c <= kLastPlaceholder) taken_->set(c - kFirstPlaceholder);
    }
  }

  [[nodiscard]] bool exhausted() { return used_ >= kMaxPlaceholders || !advance(); }

  // The next free placeholder; call only after exhausted() said false.
  char32_t take() {
    ++used_;
    return kFirstPlaceholder + static_cast<char32_t>(next_++);
  }

 private:
  bool advance() {
    while (next_ < kPoolSize && taken_->test(next_)) ++next_;
    return next_ < kPoolSize;
  }

  std::unique_ptr<std::bitset<kPoolSize>> taken_ = std::make_unique<std::bitset<kPoolSize>>();
  std::size_t next_ = 0;
  std::size_t used_ = 0;
};

// Hides every occurrence of `literal` (case-insensitive) while placeholders
// last.
void protect_literal(std::string& text, std::string_view literal, PlaceholderPool& pool, Placeholders& out) {
  auto pattern = Regex::compile("(?i)" + Regex::escape(literal));
  if (!pattern) return;
  std::string rebuilt;
  std::size_t copied = 0;
  bool changed = false;
  // A literal pattern under the built-in limits cannot fail a search; if it
  // ever did, the occurrences found so far are still hidden correctly.
  (void)pattern->for_each_match(text, [&](const RegexMatch& m) {
    if (m.start() == m.end() || pool.exhausted()) return;
    if (!changed) {
      rebuilt.reserve(text.size());
      changed = true;
    }
    rebuilt.append(text, copied, m.start() - copied);
    const char32_t placeholder = pool.take();
    utf8::append(rebuilt, placeholder);
    out.records.push_back({placeholder, text.substr(m.start(), m.end() - m.start())});
    copied = m.end();
  });
  if (!changed) return;
  rebuilt.append(text, copied);
  text.swap(rebuilt);
}

}  // namespace

Placeholders protect_allowlisted(std::string& text, const Allowlist& allowlist) {
  Placeholders out;
  if (allowlist.empty()) return out;
  PlaceholderPool pool(text);

  std::vector<const std::string*> entries;
  entries.reserve(allowlist.exact.size());
  for (const std::string& e : allowlist.exact) entries.push_back(&e);
  std::stable_sort(entries.begin(), entries.end(),
                   [](const std::string* a, const std::string* b) { return a->size() > b->size(); });
  for (const std::string* entry : entries) {
    if (pool.exhausted()) return out;
    protect_literal(text, *entry, pool, out);
  }

  if (allowlist.domains.empty()) return out;
  std::vector<std::string> addresses;
  std::unordered_set<std::string> seen;
  (void)force_regex(PiiKind::Email).for_each_match(text, [&](const RegexMatch& m) {
    std::string address = text.substr(m.start(), m.end() - m.start());
    if (!is_allowlisted(allowlist, address) || seen.contains(address)) return;
    seen.insert(address);
    addresses.push_back(std::move(address));
  });
  for (const std::string& address : addresses) {
    if (pool.exhausted()) return out;
    protect_literal(text, address, pool, out);
  }
  return out;
}

void restore_placeholders(std::string& text, const Placeholders& placeholders) {
  if (placeholders.records.empty()) return;
  // Slot of each placeholder character in the records, or -1.
  std::vector<int> slot(kPoolSize, -1);
  for (std::size_t i = 0; i < placeholders.records.size(); ++i)
    slot[placeholders.records[i].placeholder - kFirstPlaceholder] = static_cast<int>(i);

  // An original may itself hold an earlier placeholder (an entry that
  // contains a private-use character matched one), never a later one, so
  // expanding recursively ends.
  std::string out;
  out.reserve(text.size());
  auto expand = [&](auto& self, std::string_view in) -> void {
    std::size_t copied = 0;
    for (std::size_t pos = 0; pos < in.size();) {
      const auto lead = static_cast<unsigned char>(in[pos]);
      const std::size_t at = pos;
      if (!may_be_placeholder(lead)) {
        pos += utf8::sequence_length(lead);
        continue;
      }
      const char32_t c = utf8::next(in, pos);
      if (c < kFirstPlaceholder || c > kLastPlaceholder) continue;
      const int s = slot[c - kFirstPlaceholder];
      if (s < 0) continue;
      out.append(in.substr(copied, at - copied));
      self(self, placeholders.records[static_cast<std::size_t>(s)].original);
      copied = pos;
    }
    out.append(in.substr(copied));
  };
  expand(expand, text);
  text.swap(out);
}

}  // namespace pellorin
