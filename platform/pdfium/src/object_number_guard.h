// object_number_guard: looks through a PDF's raw bytes, before Poppler
// parses them, for object numbers and cross-reference sizes that no file of
// that size can hold.
//
// Poppler sizes its cross-reference table by the largest object number it
// meets: in an "N G obj" header (when it rebuilds a damaged table it scans
// the whole file for them), in a table's subsection header ("first count"),
// and in the /Size and /Index of trailers and cross-reference streams. Each
// entry costs about 40 bytes and is set up again on every rebuild, so a
// 2 KB file naming object 9,878,198 costs 400 MB and ten seconds before
// anything is read. A file holds at least a few bytes per object it
// defines, so a number far beyond its size is refused here.
//
// Thread safety: pure functions over the caller's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pdfium_standin {

// The largest object number (and cross-reference size) a file of `size`
// bytes may use: half its size, at least 2^18 (about 10 MB of table), at
// most 8,388,607, the PDF reference's own limit on indirect objects.
[[nodiscard]] std::int64_t object_number_limit(std::size_t size) noexcept;

// True when every object number and cross-reference size the scan finds in
// `bytes` stays below object_number_limit(bytes.size()). Linear in the size.
[[nodiscard]] bool object_numbers_plausible(std::string_view bytes) noexcept;

}  // namespace pdfium_standin
