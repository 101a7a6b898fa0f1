// GlyphCollector: a Poppler output device that records the characters of
// one page the way PDFium's text page reports them: in content-stream
// order, one entry per Unicode character, each with a loose box (the
// glyph's advance by the font's ascent and descent) in page coordinates
// with y upwards.
//
// Usage: construct over an empty vector, the document's budget and its
// ToUnicode guard, run Page::display with it and abort_check() as its abort
// callback, read the vector; when budget.spent() the page was cut short. One collector per
// page; not shared between threads.
#pragma once

#include <cstdint>
#include <vector>

#include <OutputDev.h>

#include "drawing_budget.h"
#include "to_unicode_guard.h"

namespace pdfium_standin {

struct Glyph {
  std::uint32_t code_point = 0;
  // Spaces this library inserts where words are set apart by a gap alone
  // carry no box, as PDFium's generated characters carry no glyph.
  bool has_box = false;
  float left = 0, bottom = 0, right = 0, top = 0;
};

class GlyphCollector final : public OutputDev {
 public:
  GlyphCollector(std::vector<Glyph>& out, DrawingBudget& budget, ToUnicodeGuard& maps)
      : out_(out), budget_(budget), maps_(maps) {}

  // Poppler's abort callback (data: the collector): counts a step of the
  // budget and stops the drawing once the budget is spent.
  static bool abort_check(void* data);

  bool upsideDown() override { return false; }
  bool useDrawChar() override { return true; }
  bool interpretType3Chars() override { return false; }
  bool needNonText() override { return false; }

  // Every nested drawing (form, soft mask, pattern) and every "q" saves
  // the graphics state, and is a step of the budget: Poppler's own check
  // runs only in content that runs more than ten operators between two
  // nested drawings, so a soft mask that sets two soft masks inside it is
  // never checked. The step is refused once the budget is spent, and the
  // next check Poppler makes then stops the drawing.
  void saveState(GfxState*) override { (void)budget_.step(); }

  // Forms are drawn by Poppler while the budget allows one more, and
  // skipped whole (drawForm, which draws nothing) once it does not.
  bool useDrawForm() override { return !budget_.form_allowed(); }
  void drawForm(Ref) override { budget_.refuse_form(); }
  // Poppler opens a form's resources, and parses its fonts' ToUnicode
  // maps, at every drawing of it, right after this call.
  void beginForm(Ref ref) override {
    budget_.enter_form();
    (void)maps_.form(ref);
  }
  void endForm(Ref) override { budget_.leave_form(); }
  // A soft mask or transparency group is drawn like a form but reaches the
  // device only here, and cannot be skipped: it counts as a form drawing,
  // so that a chain of them spends the budget as fast as forms do.
  void beginTransparencyGroup(GfxState*, const double*, GfxColorSpace*, bool, bool, bool) override {
    budget_.count_group();
    (void)maps_.group();
  }

  void drawChar(GfxState* state, double x, double y, double dx, double dy, double origin_x, double origin_y,
                CharCode code, int n_bytes, const Unicode* u, int u_len) override;

 private:
  // Where the previous glyph's advance ended, in device space, to tell a
  // gap between words from the tight setting inside a word.
  struct Pen {
    bool valid = false;
    bool was_space = false;
    double end_x = 0, end_y = 0;
    double dir_x = 1, dir_y = 0;  // unit vector along the advance
    double em = 0;                // font size in device units
  };

  std::vector<Glyph>& out_;
  DrawingBudget& budget_;
  ToUnicodeGuard& maps_;
  Pen pen_;
};

}  // namespace pdfium_standin
