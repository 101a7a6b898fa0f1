#include "pii/findings_json.h"

#include <array>
#include <string_view>

namespace pellorin {
namespace {

// Category codes in run order with their index in the counter array.
struct RunOrderEntry {
  std::string_view code;
  int counter;
};
constexpr std::array<RunOrderEntry, 29> kRunOrder{{
    {"SECRET", 7},         {"EMAIL", 0},       {"IBAN", 6},         {"NAME", 20},
    {"IPV6", 4},           {"IP", 3},          {"CARD", 2},         {"IL_NATIONAL_ID", 9},
    {"UK_NINO", 8},        {"NHS_NUMBER", 10}, {"CA_SIN", 11},      {"JP_MY_NUMBER", 12},
    {"DE_STEUER_ID", 13},  {"FR_NIR", 14},     {"IT_CODICE_FISCALE", 15}, {"ES_DNI", 16},
    {"AU_TFN", 17},        {"NL_BSN", 18},     {"KR_RRN", 19},      {"MRN", 26},
    {"DOCKET", 27},        {"FIN_ACCOUNT", 28}, {"NPI", 22},        {"DEA", 23},
    {"NDC", 24},           {"ICD10", 25},      {"PHONE", 1},        {"SSN", 5},
    {"CUSTOM", 21},
}};

}  // namespace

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
  for (const RunOrderEntry& e : kRunOrder) {
    const std::uint32_t n = counters[e.counter];
    if (n == 0) continue;
    if (!first) out.push_back(',');
    first = false;
    out.push_back('"');
    out += e.code;
    out += "\":";
    out += std::to_string(n);
  }
  out.push_back('}');
  return out;
}

}  // namespace pellorin
