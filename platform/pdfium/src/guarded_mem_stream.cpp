#include "guarded_mem_stream.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace pdfium_standin {

GuardedMemStream::GuardedMemStream(const char* buf, Goffset start, Goffset length, Object&& dict,
                                   const DrawingBudget* budget, const FontProgramStore* programs)
    : BaseStream(std::move(dict), std::max<Goffset>(length, 0)),
      buf_(buf),
      start_(start),
      end_(start + std::max<Goffset>(length, 0)),
      pos_(start),
      budget_(budget),
      programs_(programs) {}

BaseStream* GuardedMemStream::copy() {
  return new GuardedMemStream(buf_, start_, length, dict.copy(), budget_, programs_);
}

Stream* GuardedMemStream::makeSubStream(Goffset start, bool limited, Goffset length, Object&& dict) {
  if (programs_ != nullptr && limited && dict.isDict()) {
    if (const std::string* part = programs_->find(start)) {
      // Already decoded: Poppler adds the filters the dictionary names
      // once this returns.
      dict.dictRemove("Filter");
      dict.dictRemove("DecodeParms");
      return new GuardedMemStream(part->data(), 0, static_cast<Goffset>(part->size()), std::move(dict), budget_,
                                  nullptr);
    }
  }
  // A piece never reaches past this stream's end; unlimited, it runs to it.
  const Goffset available = end_ - start;
  const Goffset piece = !limited || length > available ? available : length;
  return new GuardedMemStream(buf_, start, piece, std::move(dict), budget_, programs_);
}

void GuardedMemStream::setPos(Goffset pos, int dir) {
  // dir 0: from the start of the buffer; otherwise back from this
  // stream's end. Either way the position stays inside the stream.
  const Goffset target = dir == 0 ? pos : end_ - pos;
  pos_ = std::clamp(target, start_, end_);
}

void GuardedMemStream::moveStart(Goffset delta) {
  start_ = std::min(start_ + delta, end_);
  length = end_ - start_;
  pos_ = start_;
}

int GuardedMemStream::getChars(int n, unsigned char* out) {
  if (n <= 0 || !readable()) return 0;
  const int count = static_cast<int>(std::min<Goffset>(n, end_ - pos_));
  std::memcpy(out, buf_ + pos_, static_cast<std::size_t>(count));
  pos_ += count;
  return count;
}

}  // namespace pdfium_standin
