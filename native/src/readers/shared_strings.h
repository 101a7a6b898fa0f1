// SharedStrings: a workbook's shared-string table (the sst part of an XLSX
// package), parsed from its XML.
//
//   auto table = parse_shared_strings(xml);    // xml: the part's bytes
//   if (!table) return fail(table.error());    // libxml2's first fatal error
//   std::string_view s = (*table)[index];      // index < table->size()
//
// Each <si> of the <sst> document element is one entry, in order: the text
// of its own <t> and of the <t> of its rich-text runs (<r>); phonetic runs
// (<rPh>) and anything else are left out, an empty <si/> is an empty entry.
// Element names are matched without their namespace prefix.
//
// Cost: a table may hold millions of entries in the 128 MiB an archive may
// inflate (7 million in 119 MB, 26 million empty ones), and is kept in one
// buffer: an entry costs its text and 4 bytes. The plain tables spreadsheet
// writers produce are read by a scan of their bytes (shared_strings_scan.h)
// in a tenth of the time libxml2 takes; any other is parsed with libxml2's
// SAX callbacks, no node built or walked. libxml2's limits hold (nesting of
// 256 elements, 10 MB per text node); entities stay references, nothing is
// ever loaded.
//
// Thread safety: one parse per thread; libxml2's error output is silenced
// on the calling thread while it parses.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "readers/document_budget.h"

namespace pellorin {

class SharedStrings {
 public:
  static_assert(kDocumentInflateBudget <= UINT32_MAX, "entry ends are 32-bit offsets");

  // Room for `entries` more ends, taken once instead of grown by copies.
  void reserve(std::size_t entries) { ends_.reserve(ends_.size() + entries); }
  void add(std::string_view s) {
    text_ += s;
    ends_.push_back(static_cast<std::uint32_t>(text_.size()));
  }
  [[nodiscard]] std::size_t size() const { return ends_.size(); }
  [[nodiscard]] std::string_view operator[](std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(text_).substr(begin, ends_[i] - begin);
  }

 private:
  std::string text_;
  std::vector<std::uint32_t> ends_;
};

// Error: the first fatal error libxml2 reports, with its line and column.
[[nodiscard]] std::expected<SharedStrings, std::string> parse_shared_strings(std::string_view xml);

// The same, always with libxml2: what the scan must agree with.
[[nodiscard]] std::expected<SharedStrings, std::string> parse_shared_strings_libxml2(std::string_view xml);

}  // namespace pellorin
