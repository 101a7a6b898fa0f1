// scan_shared_strings: a shared-string table read without an XML parser,
// for the plain form every spreadsheet writer produces.
//
//   if (auto table = scan_shared_strings(xml)) ...  // else parse with libxml2
//
// A table is regular XML: <sst> holding <si> entries of <t> text or of
// rich-text runs (<r><rPr>...</rPr><t>...</t></r>), phonetic runs, the five
// predefined entities and character references, xml:space. A table of 7
// million entries is 119 MB, and libxml2's SAX pass alone spends 1.3 s on
// it; this scan reads it in a tenth of that. It accepts only documents it
// reads exactly as libxml2 would (shared_strings_walk.h decides what each
// entry holds for both): well-formed UTF-8 XML without a document type,
// processing instructions (the XML declaration aside), carriage returns,
// prefixed element names, references in attribute values or text nodes
// past 1 MB. At anything else it gives up, and the caller parses the part
// with libxml2, which reads it or reports its error.
//
// Thread safety: none needed; it keeps no state between calls.
#pragma once

#include <optional>
#include <string_view>

#include "readers/shared_strings.h"

namespace pellorin {

// The table, or nothing when `xml` is not of the plain form above.
[[nodiscard]] std::optional<SharedStrings> scan_shared_strings(std::string_view xml);

}  // namespace pellorin
