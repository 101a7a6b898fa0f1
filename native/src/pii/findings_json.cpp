#include "pii/findings_json.h"

#include <array>
#include <charconv>

#include "core/huge_pages.h"
#include "pii/pii_catalog.h"

namespace pellorin {

namespace {

// Bytes that a JSON string cannot hold as they are: the control
// characters, the quote and the backslash.
constexpr std::array<bool, 256> make_escaped() {
  std::array<bool, 256> t{};
  for (int c = 0; c < 0x20; ++c) t[static_cast<std::size_t>(c)] = true;
  t['"'] = t['\\'] = true;
  return t;
}
constexpr std::array<bool, 256> kEscaped = make_escaped();

// The room one finding's object takes when nothing in it needs escaping.
std::size_t plain_size(const PiiFinding& f) {
  constexpr std::size_t kFixed = sizeof("{\"kind\":\"\",\"index\":,\"original\":\"\",\"replacement\":\"\"},") - 1;
  return kFixed + 10 + f.kind.size() + f.original.size() + f.replacement.size();
}

}  // namespace

void write_json_string(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  // A large document has hundreds of thousands of findings: the runs
  // between the bytes that need escaping (most values have none) go in
  // whole rather than byte by byte.
  std::size_t plain = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto u = static_cast<unsigned char>(text[i]);
    if (!kEscaped[u]) continue;
    out.append(text.data() + plain, i - plain);
    plain = i + 1;
    switch (text[i]) {
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default:
        out += "\\u00";
        out.push_back(kHex[u >> 4]);
        out.push_back(kHex[u & 0xF]);
    }
  }
  out.append(text.data() + plain, text.size() - plain);
  out.push_back('"');
}

std::string findings_json(const std::vector<PiiFinding>& findings) {
  // Sized once for the common case (no escapes), so the text of a large
  // list is not copied again each time the buffer doubles.
  std::size_t size = 2;
  for (const PiiFinding& f : findings) size += plain_size(f);
  std::string out;
  out.reserve(size);
  // Tens of megabytes for a page of addresses or figures, all of it written
  // once from the start: one fault per huge page rather than per page.
  advise_huge_pages(out.data(), out.capacity());
  out.push_back('[');
  bool first = true;
  for (const PiiFinding& f : findings) {
    if (!first) out.push_back(',');
    first = false;
    out += "{\"kind\":";
    write_json_string(out, f.kind);
    out += ",\"index\":";
    std::array<char, 10> digits{};
    out.append(digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), f.index).ptr);
    out += ",\"original\":";
    write_json_string(out, f.original);
    out += ",\"replacement\":";
    write_json_string(out, f.replacement);
    out.push_back('}');
  }
  out.push_back(']');
  return out;
}

std::string category_counts_json(const CategoryCounters& counters) {
  std::string out = "{";
  bool first = true;
  for (const CatalogEntry& e : kRunOrder) {
    const std::uint32_t n = counters[counter_index(e.kind)];
    if (n == 0) continue;
    if (!first) out.push_back(',');
    first = false;
    out.push_back('"');
    out += code_of(e.kind);
    out += "\":";
    out += std::to_string(n);
  }
  out.push_back('}');
  return out;
}

}  // namespace pellorin
