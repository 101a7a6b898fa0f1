// to_unicode_guard: what Poppler's parsing of the fonts' ToUnicode maps
// (and of the CMaps composite fonts embed as their encoding) will cost,
// counted against the drawing budget before Poppler parses them.
//
// Poppler parses a font's ToUnicode map each time it opens a resource
// dictionary that names the font: once for every page that uses it and
// again at every drawing of a form whose resources name it. The parse costs
// about 5 ns (on an idle machine) for every code a range maps, some 300 ns
// for every entry, and 500 ns and 55 bytes for every code mapped to more
// than one character, so a map of 2 KB that repeats a range over the whole
// two-byte code space 8,000 times runs for seconds, and a map of a few
// hundred such ranges on a thousand pages does too. Each map is measured
// here once per document (read in small blocks, never kept), and its cost
// is charged whenever Poppler is about to parse it again; once the budget
// is spent the document's streams go dry (guarded_mem_stream.h), so a parse
// that still starts reads an empty map.
//
// Loading a simple font also reads its embedded program when it is a
// Type 1 or CFF one (font_program_store.h): what reading it costs Poppler
// each time (load_cost) is charged with the font's map.
//
// Usage, per document: construct over its cross-reference table, budget
// and font program store; call begin_page() before a page is drawn, form()
// as a form is about to be drawn and group() as a soft mask or
// transparency group opens.
//
// Thread safety: as Poppler's objects, one thread at a time.
#pragma once

#include <Object.h>
#include <XRef.h>

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "drawing_budget.h"
#include "font_program_store.h"

namespace pdfium_standin {

// The cost of parsing the CMap `text` once, in units of about 5 ns of
// Poppler's time on an idle machine: a unit per byte read, per code of
// single characters (or CIDs) a range maps, 64 per entry, 100 per code
// mapped to several characters. Codes are taken as Poppler takes them for
// a font's map, within two bytes.
[[nodiscard]] std::uint64_t cmap_cost(std::string_view text) noexcept;

class ToUnicodeGuard {
 public:
  ToUnicodeGuard(XRef* xref, DrawingBudget& budget, const FontProgramStore& programs)
      : xref_(xref), budget_(budget), programs_(programs) {}
  ToUnicodeGuard(const ToUnicodeGuard&) = delete;
  ToUnicodeGuard& operator=(const ToUnicodeGuard&) = delete;

  // Charges the maps of the page's own fonts (`resources`, its resource
  // dictionary) and measures those of the forms and soft-mask groups the
  // page may draw. False once the budget is spent.
  bool begin_page(const Object& resources);
  // Charges the maps of the fonts of form `ref`, about to be drawn.
  bool form(Ref ref);
  // Charges a soft mask or transparency group that has just opened its
  // resources: the device is not told which group it is, so it costs as
  // much as the costliest soft-mask group the document's pages reached.
  bool group();

 private:
  FontLoadCost fonts_cost(const Object& resources);
  FontLoadCost map_cost(const Object& font);
  FontLoadCost program_cost(const Object& font) const;
  std::uint64_t stream_cost(const Object& ref);
  FontLoadCost form_cost(const Object& form);
  bool charge(const FontLoadCost& cost);
  void measure_drawings(const Object& resources, std::uint32_t depth);

  XRef* xref_;
  DrawingBudget& budget_;
  const FontProgramStore& programs_;
  std::unordered_map<int, std::uint64_t> maps_;   // by the CMap stream's object number
  std::unordered_map<int, FontLoadCost> forms_;  // by the form's object number
  std::unordered_set<int> measured_;              // forms and groups walked
  FontLoadCost group_cost_;
};

}  // namespace pdfium_standin
