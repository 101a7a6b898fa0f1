#include "font_program_guard.h"

#include <Object.h>
#include <PDFDoc.h>
#include <Stream.h>
#include <XRef.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "guarded_mem_stream.h"

namespace pdfium_standin {
namespace {

// Where the stored bytes of stream `s` start in the document, or -1 when
// they are not the document's own (a kept reading).
Goffset document_offset(Stream* s) {
  for (Stream* next = s; next != nullptr; next = next->getNextStream()) {
    if (const auto* base = dynamic_cast<const GuardedMemStream*>(next)) return base->document_offset();
  }
  return -1;
}

class Walk {
 public:
  Walk(DrawingBudget& budget, std::set<int>& checked, FontProgramStore& programs, bool encrypted)
      : budget_(budget), checked_(checked), programs_(programs), encrypted_(encrypted) {}

  bool resources(const Object& res, std::uint32_t depth) {
    if (!res.isDict()) return true;
    const Object fonts = res.dictLookup("Font");
    if (fonts.isDict()) {
      for (int i = 0; i < fonts.dictGetLength(); ++i) {
        if (!first_visit(fonts.dictGetValNF(i))) continue;
        if (!font(fonts.dictGetVal(i))) return false;
      }
    }
    if (depth >= budget_.limits().form_depth) return true;
    const Object xobjects = res.dictLookup("XObject");
    if (xobjects.isDict()) {
      for (int i = 0; i < xobjects.dictGetLength(); ++i) {
        if (!first_visit(xobjects.dictGetValNF(i))) continue;
        const Object xobject = xobjects.dictGetVal(i);
        if (xobject.isStream() && xobject.streamGetDict()->lookup("Subtype").isName("Form") &&
            !resources(xobject.streamGetDict()->lookup("Resources"), depth + 1))
          return false;
      }
    }
    // A soft mask's group opens its resources, and loads their fonts, as
    // a form does.
    const Object states = res.dictLookup("ExtGState");
    if (states.isDict()) {
      for (int i = 0; i < states.dictGetLength(); ++i) {
        const Object state = states.dictGetVal(i);
        if (!state.isDict()) continue;
        const Object mask = state.dictLookup("SMask");
        if (!mask.isDict() || !first_visit(mask.dictLookupNF("G"))) continue;
        const Object group = mask.dictLookup("G");
        if (group.isStream() && !resources(group.streamGetDict()->lookup("Resources"), depth + 1)) return false;
      }
    }
    return true;
  }

 private:
  // Direct objects are looked at every time; they cannot be shared.
  bool first_visit(const Object& ref) { return !ref.isRef() || checked_.insert(ref.getRefNum()).second; }

  bool font(const Object& font) {
    if (!font.isDict()) return true;
    if (!descriptor(font.dictLookup("FontDescriptor"))) return false;
    const Object descendants = font.dictLookup("DescendantFonts");
    if (descendants.isArray()) {
      for (int i = 0; i < descendants.arrayGetLength(); ++i) {
        const Object d = descendants.arrayGet(i);
        if (d.isDict() && !descriptor(d.dictLookup("FontDescriptor"))) return false;
      }
    }
    return true;
  }

  bool descriptor(const Object& d) {
    if (!d.isDict()) return true;
    for (const char* key : {"FontFile", "FontFile2", "FontFile3"}) {
      const Object ref = d.dictLookupNF(key).copy();
      Object program = d.dictLookup(key);
      if (program.isStream() && !program_within(program.getStream(), ref.isRef() ? ref.getRefNum() : -1))
        return false;
    }
    return true;
  }

  bool program_within(Stream* s, int program_num) {
    // An encrypted document's streams are decrypted after they are cut,
    // so a kept reading could not stand in for one.
    const Goffset offset = encrypted_ ? -1 : document_offset(s);
    bool keeping = offset >= 0 && !programs_.contains(offset);
    // A program whose every load would cost more than a page may spend is
    // refused on the first page that loads it: no use keeping it.
    const std::uint64_t keep_limit =
        std::min(FontProgramStore::kKeptBytesLimit, budget_.limits().font_load_bytes_per_page);
    std::uint64_t needed = 0;
    std::string program;
    s->reset();
    unsigned char block[16384];
    std::uint64_t total = 0;
    bool within = true;
    for (int n; within && (n = s->doGetChars(sizeof block, block)) > 0;) {
      const auto bytes = std::string_view(reinterpret_cast<const char*>(block), static_cast<std::size_t>(n));
      if (total == 0) needed = bytes_needed(bytes.substr(0, 16));
      total += bytes.size();
      within = budget_.font_bytes(bytes.size(), total);
      keeping = keeping && needed > 0 && (needed != UINT64_MAX || total <= keep_limit);
      if (!keeping) std::string().swap(program);
      if (keeping && program.size() < needed) program.append(bytes.substr(0, needed - program.size()));
    }
    s->close();
    if (!within) return false;
    // Poppler reads a program whole at every load, but for a TrueType or
    // OpenType one.
    FontLoadCost cost = needed > 0 ? load_cost(total, true) : FontLoadCost{};
    if (keeping) {
      if (auto part = part_poppler_reads(program)) {
        const std::uint64_t part_bytes = part->size();
        if (programs_.keep(offset, std::move(*part))) cost = load_cost(part_bytes, false);
      }
    }
    // Only a program's own stream can be named again; a direct object
    // cannot be a stream.
    if (program_num >= 0) programs_.set_load_cost(program_num, cost);
    return true;
  }

  DrawingBudget& budget_;
  std::set<int>& checked_;
  FontProgramStore& programs_;
  bool encrypted_;
};

}  // namespace

bool font_programs_within(Page& page, DrawingBudget& budget, std::set<int>& checked, FontProgramStore& programs) {
  const bool encrypted = page.getDoc()->getXRef()->isEncrypted();
  return Walk(budget, checked, programs, encrypted).resources(*page.getResourceDictObject(), 0);
}

}  // namespace pdfium_standin
