#include "pii/findings_json.h"

#include <array>
#include <charconv>
#include <cstring>
#include <thread>

#include "core/wavefront.h"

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

// The bytes `text` takes as a JSON string literal, quotes included.
std::size_t json_string_size(std::string_view text) {
  std::size_t size = text.size() + 2;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (!kEscaped[u]) continue;
    const bool short_form = c == '\b' || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == '"' || c == '\\';
    size += short_form ? 1 : 5;
  }
  return size;
}

std::size_t decimal_size(std::uint32_t n) {
  std::array<char, 10> digits{};
  return static_cast<std::size_t>(std::to_chars(digits.data(), digits.data() + digits.size(), n).ptr - digits.data());
}

constexpr std::string_view kKind = "{\"kind\":";
constexpr std::string_view kIndex = ",\"index\":";
constexpr std::string_view kOriginal = ",\"original\":";
constexpr std::string_view kReplacement = ",\"replacement\":";

// The exact bytes one finding's object takes, without its separating comma.
std::size_t object_size(const PiiFinding& f) {
  return kKind.size() + json_string_size(f.kind) + kIndex.size() + decimal_size(f.index) + kOriginal.size() +
         json_string_size(f.original) + kReplacement.size() + json_string_size(f.replacement) + 1;
}

// Writes `text` as a JSON string literal at `out`; returns the end.
char* put_json_string(char* out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  *out++ = '"';
  std::size_t plain = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto u = static_cast<unsigned char>(text[i]);
    if (!kEscaped[u]) continue;
    std::memcpy(out, text.data() + plain, i - plain);
    out += i - plain;
    plain = i + 1;
    *out++ = '\\';
    switch (text[i]) {
      case '\b': *out++ = 'b'; break;
      case '\t': *out++ = 't'; break;
      case '\n': *out++ = 'n'; break;
      case '\f': *out++ = 'f'; break;
      case '\r': *out++ = 'r'; break;
      case '"': *out++ = '"'; break;
      case '\\': *out++ = '\\'; break;
      default:
        std::memcpy(out, "u00", 3);
        out += 3;
        *out++ = kHex[u >> 4];
        *out++ = kHex[u & 0xF];
    }
  }
  std::memcpy(out, text.data() + plain, text.size() - plain);
  out += text.size() - plain;
  *out++ = '"';
  return out;
}

char* put(char* out, std::string_view s) {
  std::memcpy(out, s.data(), s.size());
  return out + s.size();
}

// Writes findings [from, to) at `out`, each object after a comma but the
// list's first; returns the end.
char* put_objects(char* out, const std::vector<PiiFinding>& findings, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i) {
    const PiiFinding& f = findings[i];
    if (i != 0) *out++ = ',';
    out = put_json_string(put(out, kKind), f.kind);
    out = put(out, kIndex);
    out = std::to_chars(out, out + 10, f.index).ptr;
    out = put_json_string(put(out, kOriginal), f.original);
    out = put_json_string(put(out, kReplacement), f.replacement);
    *out++ = '}';
  }
  return out;
}

// Below this many findings one thread writes them all: threads cost more
// than they save on the lists most documents have.
constexpr std::size_t kParallelFindings = 1u << 16;
constexpr unsigned kMaxJsonThreads = 4;  // as many as the scans use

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
  // The list's exact size is taken first and each part of it written in
  // its own place, so a large list (hundreds of thousands of findings on a
  // page of addresses) is written by several threads at once, and its text
  // is never moved.
  const std::size_t n = findings.size();
  const unsigned threads = n >= kParallelFindings ? usable_threads(kMaxJsonThreads) : 1;
  std::vector<std::size_t> bounds(threads + 1, n);  // part p holds findings [bounds[p], bounds[p + 1])
  for (unsigned p = 0; p < threads; ++p) bounds[p] = n / threads * p;
  std::vector<std::size_t> offsets(threads + 1, 1);  // where part p begins in the text
  auto measure = [&](unsigned p) {
    std::size_t size = 0;
    for (std::size_t i = bounds[p]; i < bounds[p + 1]; ++i) size += object_size(findings[i]) + (i != 0 ? 1 : 0);
    offsets[p + 1] = size;
  };
  auto write = [&](char* text, unsigned p) { put_objects(text + offsets[p], findings, bounds[p], bounds[p + 1]); };
  auto in_parts = [&](auto&& step) {
    std::vector<std::jthread> helpers;
    helpers.reserve(threads - 1);
    for (unsigned p = 1; p < threads; ++p) helpers.emplace_back([&step, p] { step(p); });
    step(0);
  };
  in_parts(measure);
  for (unsigned p = 0; p < threads; ++p) offsets[p + 1] += offsets[p];
  std::string out;
  out.reserve(offsets[threads] + 1);
  // Tens of megabytes for a page of addresses or figures, all of it written
  // once: one fault per huge page rather than per page.
  advise_huge_pages(out.data(), out.capacity());
  out.resize_and_overwrite(offsets[threads] + 1, [&](char* text, std::size_t size) {
    text[0] = '[';
    in_parts([&](unsigned p) { write(text, p); });
    text[size - 1] = ']';
    return size;
  });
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
