#include "pii/findings_json.h"

#include "pii/pii_catalog.h"

namespace pellorin {

void write_json_string(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default:
        if (u < 0x20) {
          out += "\\u00";
          out.push_back(kHex[u >> 4]);
          out.push_back(kHex[u & 0xF]);
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
}

std::string findings_json(const std::vector<PiiFinding>& findings) {
  std::string out = "[";
  bool first = true;
  for (const PiiFinding& f : findings) {
    if (!first) out.push_back(',');
    first = false;
    out += "{\"kind\":";
    write_json_string(out, f.kind);
    out += ",\"index\":";
    out += std::to_string(f.index);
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
