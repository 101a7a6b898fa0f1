// Shared by the readers' libFuzzer targets: what every successful read
// must hold, and the package mode that wraps fuzz bytes into a ZIP so the
// XML and HTML walkers see far more than random archives would reach.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/document.h"
#include "core/engine_error.h"
#include "core/utf8.h"
#include "zip_builder.h"

namespace pellorin_fuzz {

inline void require(bool ok) {
  if (!ok) std::abort();
}

// A reader called directly: its text need not be UTF-8 yet (extract_document
// repairs it on the way out), the rest of the record must hold.
inline void check(const pellorin::Expected<pellorin::ExtractedDocument>& doc) {
  if (!doc) {
    // Readers fail only with ParseFailed, or DocumentTooComplex past a
    // document's budget; the PDF reader is not built here.
    require(doc.error().kind == pellorin::EngineErrorKind::ParseFailed ||
            doc.error().kind == pellorin::EngineErrorKind::DocumentTooComplex);
    require(!doc.error().message.empty());
    return;
  }
  require(doc->pages.empty());
  require(doc->page_count == 1);
}

// What leaves extract_document: all of the above, and valid UTF-8.
inline void check_dispatch(const pellorin::Expected<pellorin::ExtractedDocument>& doc) {
  check(doc);
  if (doc) require(pellorin::utf8::is_valid(doc->text));
}

// Input starting with 'W' (wrap): the rest, cut at every 0xFF byte, becomes
// the contents of `names` in order (missing ones are left out). Any other
// input: the bytes themselves. The marker must be a byte no archive starts
// with; every ZIP starts with "PK", so a 'P' would wrap real archives too
// and the readers would never see one.
inline std::string as_package(std::string_view input, const std::vector<std::string>& names) {
  if (input.empty() || input.front() != 'W') return std::string(input);
  input.remove_prefix(1);
  std::vector<pellorin_test::ZipEntry> entries;
  for (const std::string& name : names) {
    const std::size_t cut = input.find('\xFF');
    entries.push_back({name, std::string(input.substr(0, cut)), name == "mimetype"});
    if (cut == std::string_view::npos) break;
    input.remove_prefix(cut + 1);
  }
  return pellorin_test::make_zip(entries);
}

}  // namespace pellorin_fuzz
