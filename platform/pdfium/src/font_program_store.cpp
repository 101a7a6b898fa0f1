#include "font_program_store.h"

#include <algorithm>
#include <cstdint>

namespace pdfium_standin {
namespace {

// Up to the end of the line that holds "eexec": the rest is encrypted, and
// Poppler's parse looks for the font's name and encoding at line starts of
// the clear text only.
std::string type1_clear_text(std::string_view program) {
  const std::string_view head = program.substr(0, kType1ClearTextLimit);
  const std::size_t eexec = head.find("eexec");
  if (eexec == std::string_view::npos) return std::string(head);
  std::size_t end = head.find_first_of("\r\n", eexec);
  if (end == std::string_view::npos) return std::string(head);
  if (head[end] == '\r' && end + 1 < head.size() && head[end + 1] == '\n') ++end;
  return std::string(head.substr(0, end + 1));
}

// A PFB program's first segment is its clear text: 0x80, type 1, a
// four-byte little-endian length, the text. Poppler joins the segments it
// finds whole and stops at the first that is not.
std::string pfb_clear_text(std::string_view program) {
  if (program.size() < 6) return std::string(program);
  const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(program[i])); };
  const std::uint64_t length = byte(2) | byte(3) << 8 | byte(4) << 16 | byte(5) << 24;
  const std::uint64_t end = std::min<std::uint64_t>({6 + length, program.size(), kType1ClearTextLimit});
  return std::string(program.substr(0, end));
}

}  // namespace

std::optional<std::string> part_poppler_reads(std::string_view program) {
  const std::uint64_t needed = bytes_needed(program);
  if (needed == 0) return std::nullopt;
  if (needed == UINT64_MAX) return std::string(program);
  // Told apart by their first bytes, as Poppler's font identification does.
  const auto starts = [&](std::size_t at, std::string_view text) { return program.substr(at, text.size()) == text; };
  if (starts(0, "\x80\x01") && (starts(6, "%!PS-AdobeFont-1") || starts(6, "%!FontType1")))
    return pfb_clear_text(program);
  // A Type 1 program, or one Poppler does not know, which it parses as
  // Type 1 if the font says it is one: line by line from the start.
  return type1_clear_text(program);
}

std::uint64_t bytes_needed(std::string_view head) {
  // TrueType, a TrueType collection, OpenType: only the first bytes are
  // read when the font is loaded.
  for (const std::string_view tag : {std::string_view("\0\1\0\0", 4), std::string_view("true"),
                                     std::string_view("ttcf"), std::string_view("OTTO")}) {
    if (head.substr(0, 4) == tag) return 0;
  }
  // CFF, maybe after one stray byte: its parse checks every table.
  const auto byte = [&](std::size_t at) { return at < head.size() ? static_cast<unsigned char>(head[at]) : -1; };
  if ((byte(0) == 0x01 && byte(1) == 0x00) || (byte(1) == 0x01 && byte(2) == 0x00)) return UINT64_MAX;
  return kType1ClearTextLimit;
}

FontLoadCost load_cost(std::uint64_t bytes, bool decoded) noexcept {
  constexpr std::uint64_t kSmallBuffer = 64u << 10;
  return {bytes / 5, decoded || bytes > kSmallBuffer ? bytes : 0};
}

bool FontProgramStore::keep(Goffset offset, std::string part) {
  if (parts_.contains(offset) || part.size() > kKeptBytesLimit - kept_bytes_) return false;
  kept_bytes_ += part.size();
  parts_.emplace(offset, std::move(part));
  return true;
}

const std::string* FontProgramStore::find(Goffset offset) const {
  const auto it = parts_.find(offset);
  return it == parts_.end() ? nullptr : &it->second;
}

}  // namespace pdfium_standin
