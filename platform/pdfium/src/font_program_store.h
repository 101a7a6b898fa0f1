// FontProgramStore: what Poppler reads of the document's embedded font
// programs when it loads their fonts, decoded once per document and handed
// to Poppler in place of the program's stored bytes.
//
// Poppler loads a font anew each time it opens a resource dictionary that
// names it: once for every page that uses the font and again at every
// drawing of a form whose resources name it. Loading a simple font with a
// Type 1 or an 8-bit CFF program reads and decodes the whole program, for
// its name and built-in encoding alone, so a program of 20 MB shared by
// thirty pages is inflated thirty times (a 26 KB file then costs ten to
// twenty seconds). The text of a page needs nothing else of the program:
// glyphs are never drawn. The guard that measures each program once
// (font_program_guard.h) keeps here the part Poppler's loading reads (the
// clear-text header of a Type 1 program, which holds its name and
// encoding; a CFF program whole, whose parse checks every table), and the
// document's base stream (guarded_mem_stream.h) serves that part, already
// decoded, whenever Poppler cuts the program's stream again. Poppler still
// copies what it reads at every load: that copy, and the decoding of a
// program not kept, is charged at every load (load_cost, to_unicode_guard.h).
//
// Programs are keyed by where their stream's bytes start in the file, as
// Poppler asks for them. An encrypted document's programs are never kept:
// Poppler decrypts what it cuts, so they are read as stored.
//
// Usage, per document: made before the document's streams and outliving
// them; keep() while pages are measured, find() from the base stream.
// Not thread-safe, as Poppler's objects are not.
#pragma once

#include <Object.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace pdfium_standin {

// The part of the decoded font program `program` that Poppler reads when
// it loads a simple font that embeds it: a CFF program whole; of a Type 1
// program (or one of no known kind, which Poppler parses as Type 1 when the
// font says it is one) the clear text, up to the end of the line that
// starts its encrypted part and at most kType1ClearTextLimit bytes.
// Nothing for a program Poppler loads without reading past its first bytes
// (TrueType, OpenType).
[[nodiscard]] std::optional<std::string> part_poppler_reads(std::string_view program);

// How many leading bytes of a program that starts with `head` (its first
// 16 bytes or all of a shorter one) Poppler's loading of a simple font
// needs, and so part_poppler_reads: none of a TrueType or OpenType program,
// kType1ClearTextLimit of a Type 1 program or one of no known kind, all of
// a CFF program (UINT64_MAX).
[[nodiscard]] std::uint64_t bytes_needed(std::string_view head);

// A Type 1 program's clear text is a few KB (a 256-entry encoding is under
// 8 KB); one without an encrypted part within this many bytes is no real
// font, and Poppler's parse of it is cut there.
inline constexpr std::size_t kType1ClearTextLimit = 1u << 20;

// What one load of a font costs Poppler in reading its program: units of
// the budget's ToUnicode work (about 5 ns each on an idle machine) and
// bytes of the budget's font loads (drawing_budget.h).
struct FontLoadCost {
  std::uint64_t units = 0;
  std::uint64_t program_bytes = 0;
};

// The cost of a load that reads `bytes` of a program, `decoded` when it
// inflates them from the file again (a program not kept). Poppler copies
// what it reads into a buffer it grows from 4 KB: about 1 ns a byte while
// the buffer stays small, some 13 ns a byte once it passes 64 KB and grows
// into memory the allocator maps afresh, its pages faulted in at every
// load; inflating costs some 5 ns a byte more. The first are units, the
// others font-load bytes: a CFF program of 50 KB on 2,000 pages costs 20
// million units (0.2 s), one of 300 KB on 1,000 pages 300 MB (4 s).
[[nodiscard]] FontLoadCost load_cost(std::uint64_t bytes, bool decoded) noexcept;

class FontProgramStore {
 public:
  // What all kept parts may hold together: the CFF programs of real
  // documents are tens to hundreds of KB each. A program that no longer
  // fits is read as stored each time, as Poppler reads it.
  static constexpr std::uint64_t kKeptBytesLimit = 64ull << 20;

  FontProgramStore() = default;
  // Poppler's streams point into the kept parts.
  FontProgramStore(const FontProgramStore&) = delete;
  FontProgramStore& operator=(const FontProgramStore&) = delete;

  // Keeps `part` for the stream whose bytes start at `offset`; false (and
  // nothing kept) when it would pass kKeptBytesLimit.
  bool keep(Goffset offset, std::string part);
  // The kept part for a stream starting at `offset`, or null. The string
  // lives as long as the store.
  [[nodiscard]] const std::string* find(Goffset offset) const;
  [[nodiscard]] bool contains(Goffset offset) const { return parts_.contains(offset); }

  // What loading a font that embeds program `program_num` (its stream's
  // object number) costs Poppler; nothing for a program never measured.
  void set_load_cost(int program_num, FontLoadCost cost) { load_costs_[program_num] = cost; }
  [[nodiscard]] FontLoadCost load_cost(int program_num) const {
    const auto it = load_costs_.find(program_num);
    return it == load_costs_.end() ? FontLoadCost{} : it->second;
  }

 private:
  std::unordered_map<int, FontLoadCost> load_costs_;
  std::unordered_map<Goffset, std::string> parts_;
  std::uint64_t kept_bytes_ = 0;
};

}  // namespace pdfium_standin
