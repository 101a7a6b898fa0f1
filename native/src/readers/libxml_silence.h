// libxml2's process set-up and a per-thread silence for its error output,
// shared by every reader that parses with it (HTML, and the streamed XML of
// the Office packages).
//
//   init_libxml();
//   const SilentLibxml silent;   // this thread prints nothing until it ends
//
// Thread safety: init_libxml may be called from any thread, any number of
// times; a SilentLibxml affects only the thread that made it and must be
// destroyed on that thread.
#pragma once

#include <libxml/xmlerror.h>

namespace pellorin {

// xmlInitParser, once per process.
void init_libxml();

// libxml2 reports some conditions with no parser context at hand (an
// encoding conversion that fails, for one) through its process default
// handlers, which print to standard error, bytes of the user's document
// included; NOERROR and NOWARNING do not reach those. The handlers are
// per thread, so each parse silences its own thread for its duration and
// puts back what was there (the host's handlers, if it has any).
class SilentLibxml {
 public:
  SilentLibxml();
  ~SilentLibxml();
  SilentLibxml(const SilentLibxml&) = delete;
  SilentLibxml& operator=(const SilentLibxml&) = delete;

 private:
  xmlGenericErrorFunc generic_;
  void* generic_context_;
  xmlStructuredErrorFunc structured_;
  void* structured_context_;
};

}  // namespace pellorin
