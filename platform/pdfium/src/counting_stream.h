// CountingStream: a page's content stream as Poppler's parser reads it,
// counting the bytes it yields (after decompression) against the
// document's drawing budget and ending early once the budget is spent.
//
// Operators are counted through Poppler's abort callback, but a content
// stream can inflate to gigabytes of white space, comments or bare numbers
// that run no operator at all, and a page may name one such stream a
// thousand times in its /Contents array. The parser reads the stream one
// byte at a time as it goes, so nothing is inflated whole; this bounds how
// far it goes.
//
// Holds a reference to the stream it reads (the Object it was made from).
// One per page drawing; not shared between threads.
#pragma once

#include <Object.h>
#include <Stream.h>

#include "drawing_budget.h"

namespace pdfium_standin {

class CountingStream final : public Stream {
 public:
  CountingStream(Object stream, DrawingBudget& budget);
  ~CountingStream() override;

  StreamKind getKind() const override { return str_->getKind(); }
  void reset() override { str_->reset(); }
  void close() override { str_->close(); }
  int getChar() override;
  int lookChar() override { return stopped_ ? EOF : str_->lookChar(); }
  int getUnfilteredChar() override { return str_->getUnfilteredChar(); }
  void unfilteredReset() override { str_->unfilteredReset(); }
  Goffset getPos() override { return str_->getPos(); }
  void setPos(Goffset pos, int dir = 0) override { str_->setPos(pos, dir); }
  bool isBinary(bool last = true) const override { return str_->isBinary(last); }
  BaseStream* getBaseStream() override { return str_->getBaseStream(); }
  Stream* getUndecodedStream() override { return str_->getUndecodedStream(); }
  Dict* getDict() override { return str_->getDict(); }
  Object* getDictObject() override { return str_->getDictObject(); }

 private:
  // Bytes are handed to the budget in blocks, not one call per byte.
  static constexpr unsigned kBlock = 64 << 10;

  Object held_;
  Stream* str_;
  DrawingBudget& budget_;
  unsigned pending_ = 0;
  bool stopped_ = false;
};

// The page's /Contents (a stream or an array of streams) with every stream
// wrapped in a CountingStream; anything else comes back unchanged.
[[nodiscard]] Object counted_contents(Object contents, XRef* xref, DrawingBudget& budget);

}  // namespace pdfium_standin
