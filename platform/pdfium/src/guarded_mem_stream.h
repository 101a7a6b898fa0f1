// GuardedMemStream: the document's bytes in memory as Poppler's base
// stream, which goes dry (reads end of file) once the document's drawing
// budget is spent.
//
// Poppler asks the device whether to stop only now and then, and never in
// content that runs fewer than a dozen operators between two nested
// drawings; soft masks that set soft masks inside them go on drawing long
// after the budget is spent. Every stream Poppler reads (page content,
// forms, groups, fonts) is cut from this one, so once it reads nothing
// more each drawing ends at its next read, wherever it is nested.
//
// A stream cut where a font program starts whose reading the document's
// store keeps (font_program_store.h) reads that reading instead, without
// the filters that made it: Poppler then loads the font without decoding
// its program again.
//
// Reads the caller's buffer in place; the buffer, the budget and the store
// must outlive the stream and every stream cut from it. Not thread-safe, as
// Poppler's streams are not.
#pragma once

#include <Object.h>
#include <Stream.h>

#include "drawing_budget.h"
#include "font_program_store.h"

namespace pdfium_standin {

class GuardedMemStream final : public BaseStream {
 public:
  // `programs` is the document's store for a stream over the document's
  // bytes, null for one over a kept reading of a font program.
  GuardedMemStream(const char* buf, Goffset start, Goffset length, Object&& dict, const DrawingBudget* budget,
                   const FontProgramStore* programs);

  // Where this stream starts in the document's bytes; -1 for a stream over
  // a kept reading of a font program.
  [[nodiscard]] Goffset document_offset() const noexcept { return programs_ == nullptr ? -1 : start_; }

  BaseStream* copy() override;
  Stream* makeSubStream(Goffset start, bool limited, Goffset length, Object&& dict) override;
  StreamKind getKind() const override { return strWeird; }
  void reset() override { pos_ = start_; }
  void close() override {}
  int getChar() override { return readable() ? (buf_[pos_++] & 0xff) : EOF; }
  int lookChar() override { return readable() ? (buf_[pos_] & 0xff) : EOF; }
  Goffset getPos() override { return pos_; }
  void setPos(Goffset pos, int dir = 0) override;
  Goffset getStart() override { return start_; }
  void moveStart(Goffset delta) override;
  int getUnfilteredChar() override { return getChar(); }
  void unfilteredReset() override { reset(); }

 private:
  bool hasGetChars() override { return true; }
  int getChars(int n, unsigned char* out) override;
  bool readable() const noexcept { return pos_ < end_ && !budget_->spent(); }

  const char* buf_;
  Goffset start_, end_, pos_;
  const DrawingBudget* budget_;
  const FontProgramStore* programs_;
};

}  // namespace pdfium_standin
