#include "font_program_guard.h"

#include <Object.h>
#include <Stream.h>

#include <cstdint>

namespace pdfium_standin {
namespace {

class Walk {
 public:
  Walk(DrawingBudget& budget, std::set<int>& checked) : budget_(budget), checked_(checked) {}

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
      Object program = d.dictLookup(key);
      if (program.isStream() && !program_within(program.getStream())) return false;
    }
    return true;
  }

  bool program_within(Stream* s) {
    s->reset();
    unsigned char block[16384];
    std::uint64_t total = 0;
    bool within = true;
    for (int n; within && (n = s->doGetChars(sizeof block, block)) > 0;) {
      total += static_cast<std::uint64_t>(n);
      within = budget_.font_bytes(static_cast<std::uint64_t>(n), total);
    }
    s->close();
    return within;
  }

  DrawingBudget& budget_;
  std::set<int>& checked_;
};

}  // namespace

bool font_programs_within(Page& page, DrawingBudget& budget, std::set<int>& checked) {
  return Walk(budget, checked).resources(*page.getResourceDictObject(), 0);
}

}  // namespace pdfium_standin
