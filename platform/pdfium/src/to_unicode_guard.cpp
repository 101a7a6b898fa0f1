#include "to_unicode_guard.h"

#include <Dict.h>
#include <Stream.h>

#include <algorithm>
#include <limits>
#include <string>

namespace pdfium_standin {
namespace {

// Units of the cost model (cmap_cost), measured on Poppler 22.12.
constexpr std::uint64_t kEntryCost = 64;
constexpr std::uint64_t kStringCodeCost = 100;
// Poppler reads a font's map with two-byte codes and clamps a range's ends
// to the largest of them.
constexpr std::uint32_t kMaxCode = 0xFFFF;
constexpr std::uint64_t kUnmeasurable = std::numeric_limits<std::uint64_t>::max() / 4;

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) noexcept {
  return b > std::numeric_limits<std::uint64_t>::max() - a ? std::numeric_limits<std::uint64_t>::max() : a + b;
}

FontLoadCost sum(const FontLoadCost& a, const FontLoadCost& b) noexcept {
  return {saturating_add(a.units, b.units), saturating_add(a.program_bytes, b.program_bytes)};
}

// PostScript tokens as Poppler's CMap parser splits them: comments and
// white space skipped, a hex string or a string whole, brackets alone.
class Tokens {
 public:
  explicit Tokens(std::string_view text) : text_(text) {}

  bool next(std::string_view& token) noexcept {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == '%') {
        while (pos_ < text_.size() && text_[pos_] != '\n' && text_[pos_] != '\r') ++pos_;
      } else if (space(c)) {
        ++pos_;
      } else {
        break;
      }
    }
    if (pos_ >= text_.size()) return false;
    const std::size_t start = pos_;
    const char c = text_[pos_++];
    if (c == '<') {
      while (pos_ < text_.size() && text_[pos_++] != '>') {
      }
    } else if (c == '(') {
      for (int depth = 1; pos_ < text_.size() && depth > 0; ++pos_) {
        if (text_[pos_] == '\\') ++pos_;
        else if (text_[pos_] == '(') ++depth;
        else if (text_[pos_] == ')') --depth;
      }
    } else if (c != '[' && c != ']' && c != '{' && c != '}') {
      while (pos_ < text_.size() && !space(text_[pos_]) && !delimiter(text_[pos_])) ++pos_;
    }
    token = text_.substr(start, std::min(pos_, text_.size()) - start);
    return true;
  }

 private:
  static bool space(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\0';
  }
  static bool delimiter(char c) noexcept {
    return c == '<' || c == '>' || c == '(' || c == ')' || c == '[' || c == ']' || c == '{' || c == '}' ||
           c == '/' || c == '%';
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

bool is_hex_string(std::string_view t) noexcept { return t.size() >= 2 && t.front() == '<' && t.back() == '>'; }

// The code a hex string names, clamped as Poppler clamps it; false when it
// is not one Poppler reads.
bool code_of(std::string_view t, std::uint32_t& code) noexcept {
  if (!is_hex_string(t) || t.size() == 2 || t.size() > 10) return false;
  std::uint64_t value = 0;
  for (char c : t.substr(1, t.size() - 2)) {
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return false;
    value = value * 16 + static_cast<std::uint64_t>(digit);
  }
  code = static_cast<std::uint32_t>(std::min<std::uint64_t>(value, kMaxCode));
  return true;
}

// What one code mapped to `target` costs: more than four hex digits are
// several characters, which Poppler keeps apart from its table.
std::uint64_t code_cost(std::string_view target) noexcept {
  return target.size() > 6 ? kStringCodeCost : 1;
}

}  // namespace

std::uint64_t cmap_cost(std::string_view text) noexcept {
  std::uint64_t cost = text.size();
  Tokens tokens(text);
  std::string_view t1, t2, t3;
  while (tokens.next(t1)) {
    if (t1 == "beginbfchar") {
      while (tokens.next(t1) && t1 != "endbfchar") {
        if (!tokens.next(t2) || t2 == "endbfchar") break;
        cost = saturating_add(cost, kEntryCost + code_cost(t2));
      }
    } else if (t1 == "beginbfrange") {
      while (tokens.next(t1) && t1 != "endbfrange") {
        if (!tokens.next(t2) || t2 == "endbfrange" || !tokens.next(t3) || t3 == "endbfrange") break;
        cost = saturating_add(cost, kEntryCost);
        std::uint32_t low = 0, high = 0;
        const bool codes = code_of(t1, low) && code_of(t2, high);
        if (t3 == "[") {
          // Every element is read; those within the range are mapped.
          std::uint64_t i = 0;
          while (tokens.next(t3) && t3 != "]") {
            const bool mapped = codes && low + i <= high;
            cost = saturating_add(cost, kEntryCost / 4 + (mapped ? code_cost(t3) : 0));
            ++i;
          }
        } else if (codes && is_hex_string(t3) && low <= high) {
          cost = saturating_add(cost, (std::uint64_t{high} - low + 1) * code_cost(t3));
        }
      }
    } else if (t1 == "begincidchar") {
      while (tokens.next(t1) && t1 != "endcidchar") {
        if (!tokens.next(t2) || t2 == "endcidchar") break;
        cost = saturating_add(cost, kEntryCost);
      }
    } else if (t1 == "begincidrange") {
      // An encoding's ranges cost Poppler less per code than a ToUnicode
      // map's; a unit per code still bounds them.
      while (tokens.next(t1) && t1 != "endcidrange") {
        if (!tokens.next(t2) || t2 == "endcidrange" || !tokens.next(t3) || t3 == "endcidrange") break;
        std::uint32_t low = 0, high = 0;
        const bool codes = code_of(t1, low) && code_of(t2, high) && low <= high;
        cost = saturating_add(cost, kEntryCost + (codes ? std::uint64_t{high} - low + 1 : 0));
      }
    }
  }
  return cost;
}

bool ToUnicodeGuard::begin_page(const Object& resources) {
  measure_drawings(resources, 0);
  return charge(fonts_cost(resources));
}

bool ToUnicodeGuard::form(Ref ref) {
  auto it = forms_.find(ref.num);
  if (it == forms_.end()) {
    const Object form = xref_->fetch(ref);
    it = forms_.emplace(ref.num, form_cost(form)).first;
  }
  return charge(it->second);
}

bool ToUnicodeGuard::group() { return charge(group_cost_); }

bool ToUnicodeGuard::charge(const FontLoadCost& cost) {
  return budget_.to_unicode_work(cost.units) && budget_.font_loads(cost.program_bytes);
}

FontLoadCost ToUnicodeGuard::fonts_cost(const Object& resources) {
  if (!resources.isDict()) return {};
  const Object fonts = resources.dictLookup("Font");
  if (!fonts.isDict()) return {};
  FontLoadCost cost;
  for (int i = 0; i < fonts.dictGetLength(); ++i) cost = sum(cost, map_cost(fonts.dictGetVal(i)));
  return cost;
}

FontLoadCost ToUnicodeGuard::map_cost(const Object& font) {
  if (!font.isDict()) return {};
  const std::uint64_t map = stream_cost(font.dictLookupNF("ToUnicode"));
  // A composite font's encoding may be a CMap of its own, parsed with it.
  if (font.dictLookup("Subtype").isName("Type0"))
    return {saturating_add(map, stream_cost(font.dictLookupNF("Encoding"))), 0};
  return sum({map, 0}, program_cost(font));
}

FontLoadCost ToUnicodeGuard::program_cost(const Object& font) const {
  const Object descriptor = font.dictLookup("FontDescriptor");
  if (!descriptor.isDict()) return {};
  FontLoadCost cost;
  for (const char* key : {"FontFile", "FontFile2", "FontFile3"}) {
    const Object& ref = descriptor.dictLookupNF(key);
    if (ref.isRef()) cost = sum(cost, programs_.load_cost(ref.getRefNum()));
  }
  return cost;
}

std::uint64_t ToUnicodeGuard::stream_cost(const Object& ref) {
  // A stream is always an indirect object; a name is one of Poppler's own
  // maps, read from its data files.
  if (!ref.isRef()) return 0;
  if (const auto it = maps_.find(ref.getRefNum()); it != maps_.end()) return it->second;
  std::uint64_t cost = 0;
  Object map = ref.fetch(xref_);
  if (map.isStream()) {
    Stream* s = map.getStream();
    const std::uint64_t limit = budget_.limits().to_unicode_map_bytes;
    std::string text;
    s->reset();
    unsigned char block[16384];
    // Reading is work too, and spends the budget as it goes: a page may
    // name thousands of maps that each inflate to the limit.
    for (int n; text.size() <= limit && (n = s->doGetChars(sizeof block, block)) > 0;) {
      text.append(reinterpret_cast<const char*>(block), static_cast<std::size_t>(n));
      if (!budget_.to_unicode_work(static_cast<std::uint64_t>(n))) break;
    }
    s->close();
    // A map too long to measure is one no font needs: Poppler would hold
    // it whole in memory on every parse.
    cost = text.size() > limit ? kUnmeasurable : cmap_cost(text);
  }
  maps_.emplace(ref.getRefNum(), cost);
  return cost;
}

FontLoadCost ToUnicodeGuard::form_cost(const Object& form) {
  if (!form.isStream()) return {};
  return fonts_cost(form.streamGetDict()->lookup("Resources"));
}

void ToUnicodeGuard::measure_drawings(const Object& resources, std::uint32_t depth) {
  if (!resources.isDict() || depth >= budget_.limits().form_depth) return;
  const Object xobjects = resources.dictLookup("XObject");
  if (xobjects.isDict()) {
    for (int i = 0; i < xobjects.dictGetLength(); ++i) {
      const Object ref = xobjects.dictGetValNF(i).copy();
      if (!ref.isRef() || !measured_.insert(ref.getRefNum()).second) continue;
      const Object xobject = ref.fetch(xref_);
      if (!xobject.isStream() || !xobject.streamGetDict()->lookup("Subtype").isName("Form")) continue;
      forms_.emplace(ref.getRefNum(), form_cost(xobject));
      measure_drawings(xobject.streamGetDict()->lookup("Resources"), depth + 1);
    }
  }
  const Object states = resources.dictLookup("ExtGState");
  if (!states.isDict()) return;
  for (int i = 0; i < states.dictGetLength(); ++i) {
    const Object state = states.dictGetVal(i);
    if (!state.isDict()) continue;
    const Object mask = state.dictLookup("SMask");
    if (!mask.isDict()) continue;
    const Object ref = mask.dictLookupNF("G").copy();
    if (!ref.isRef() || !measured_.insert(ref.getRefNum()).second) continue;
    const Object group = ref.fetch(xref_);
    const FontLoadCost cost = form_cost(group);
    group_cost_ = {std::max(group_cost_.units, cost.units), std::max(group_cost_.program_bytes, cost.program_bytes)};
    if (group.isStream()) measure_drawings(group.streamGetDict()->lookup("Resources"), depth + 1);
  }
}

}  // namespace pdfium_standin
