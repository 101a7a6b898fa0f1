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
// Reads the caller's buffer in place; the buffer and the budget must
// outlive the stream and every stream cut from it. Not thread-safe, as
// Poppler's streams are not.
#pragma once

#include <Object.h>
#include <Stream.h>

#include "drawing_budget.h"

namespace pdfium_standin {

class GuardedMemStream final : public BaseStream {
 public:
  GuardedMemStream(const char* buf, Goffset start, Goffset length, Object&& dict, const DrawingBudget* budget);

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
};

}  // namespace pdfium_standin
