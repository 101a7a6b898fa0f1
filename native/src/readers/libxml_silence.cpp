/*
 * Calls xmlInitParser once per process; while a SilentLibxml lives, this thread's generic and
 * structured libxml2 error handlers are swapped for ones that discard every report, and its
 * destructor restores the saved handlers and contexts.
 */
#include "readers/libxml_silence.h"

#include <libxml/parser.h>

#include <mutex>

namespace pellorin {
namespace {

void ignore_generic_error(void*, const char*, ...) {}
void ignore_structured_error(void*, xmlErrorPtr) {}

}  // namespace

void init_libxml() {
  static std::once_flag once;
  std::call_once(once, [] { xmlInitParser(); });
}

SilentLibxml::SilentLibxml()
    : generic_(xmlGenericError),
      generic_context_(xmlGenericErrorContext),
      structured_(xmlStructuredError),
      structured_context_(xmlStructuredErrorContext) {
  // The context is null because the discarding handlers never read it.
  xmlSetGenericErrorFunc(nullptr, ignore_generic_error);
  xmlSetStructuredErrorFunc(nullptr, ignore_structured_error);
}

SilentLibxml::~SilentLibxml() {
  xmlSetGenericErrorFunc(generic_context_, generic_);
  xmlSetStructuredErrorFunc(structured_context_, structured_);
}

}  // namespace pellorin
