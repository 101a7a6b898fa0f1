#include "counting_stream.h"

#include <Array.h>

#include <utility>

namespace pdfium_standin {

CountingStream::CountingStream(Object stream, DrawingBudget& budget)
    : held_(std::move(stream)), str_(held_.getStream()), budget_(budget) {}

CountingStream::~CountingStream() {
  if (pending_ > 0) (void)budget_.content_bytes(pending_);
}

int CountingStream::getChar() {
  if (stopped_) return EOF;
  const int c = str_->getChar();
  if (c != EOF && ++pending_ == kBlock) {
    pending_ = 0;
    if (!budget_.content_bytes(kBlock)) stopped_ = true;
  }
  return c;
}

Object counted_contents(Object contents, XRef* xref, DrawingBudget& budget) {
  if (contents.isStream()) return Object(static_cast<Stream*>(new CountingStream(std::move(contents), budget)));
  if (!contents.isArray()) return contents;
  auto* array = new Array(xref);
  for (int i = 0; i < contents.arrayGetLength(); ++i) {
    Object part = contents.arrayGet(i);
    // Poppler refuses a /Contents array with anything but streams in it;
    // what is not a stream stays, so that it still does.
    array->add(part.isStream() ? Object(static_cast<Stream*>(new CountingStream(std::move(part), budget)))
                               : std::move(part));
  }
  return Object(array);
}

}  // namespace pdfium_standin
