// FontProgramStore: what Poppler reads of the document's embedded font
// programs when it loads their fonts, decoded once per document and handed
// to Poppler in place of the program's stored bytes.
//
// Poppler loads a font anew each time it opens a resource dictionary that
// names it: once for every page that uses the font and again at every
// drawing of a form whose resources name it. Loading a simple font with a
// Type 1 or an 8-bit CFF program reads and decodes the whole program, for
// its name and built-in encoding alone, so a program of 20 MB shared by
// thirty pages is inflated thirty times (a 26 KB file then costs some
// twenty seconds). The text of a page needs nothing else of the program:
// glyphs are never drawn. The guard that measures each program once
// (font_program_guard.h) keeps here the part Poppler's loading reads (the
// clear-text header of a Type 1 program, which holds its name and
// encoding; a CFF program whole, whose parse checks every table), and the
// document's base stream (guarded_mem_stream.h) serves that part, already
// decoded, whenever Poppler cuts the program's stream again.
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
  // object number) costs Poppler: the bytes it reads of the program, kept
  // or not. Poppler copies them in small steps, at some 10 ns a byte; a
  // kept Type 1 clear text costs next to nothing, a CFF program its size.
  void set_load_bytes(int program_num, std::uint64_t bytes) { load_bytes_[program_num] = bytes; }
  [[nodiscard]] std::uint64_t load_bytes(int program_num) const {
    const auto it = load_bytes_.find(program_num);
    return it == load_bytes_.end() ? 0 : it->second;
  }

 private:
  std::unordered_map<int, std::uint64_t> load_bytes_;
  std::unordered_map<Goffset, std::string> parts_;
  std::uint64_t kept_bytes_ = 0;
};

}  // namespace pdfium_standin
