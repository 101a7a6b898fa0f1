// The one owner of Poppler's process-wide settings.
//
//   pellorin::hold_poppler_global_params();  // before this library's first Poppler call
//
// Poppler keeps its settings in one process-wide object (`globalParams`)
// that documents, pages and output devices read, unlocked, from whichever
// thread runs them. Poppler's front ends count the documents they hold
// open: the first opening creates the settings (deleting whatever was there)
// and the last closing deletes them. Every library in this process that
// reads PDFs with Poppler (the PDFium stand-in over Poppler's core and the
// recognition engine over poppler-cpp) shares that one object, so a library
// that set or cleared it on its own would pull it away from the others
// mid-document.
//
// hold_poppler_global_params() takes one counted reference that is never
// given back: from then on the count never returns to zero, so no document
// closing anywhere deletes the settings and no later opening replaces them.
// If it makes the settings, Poppler's error reports go nowhere: the
// documents read here are untrusted, and the program prints nothing of them.
//
// Thread-safe; cheap after the first call in a library. Each library that
// links this holds its own reference; one is enough, more are harmless.
#pragma once

namespace pellorin {

void hold_poppler_global_params();

}  // namespace pellorin
