#include "pellorin/poppler_global_params.h"

#include <Error.h>
#include <GlobalParams.h>

namespace pellorin {
namespace {

void ignore_poppler_error(ErrorCategory, Goffset, const char*) {}

}  // namespace

void hold_poppler_global_params() {
  // Never deleted, not even at exit: a reader may still be on another
  // thread while static destructors run.
  static const GlobalParamsIniter* const reference = new GlobalParamsIniter(ignore_poppler_error);
  (void)reference;
}

}  // namespace pellorin
