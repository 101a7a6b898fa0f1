// Turning the engine's result record into a SanitizeResult.
//
// Every string the record holds is copied and released with free_string
// before anything is decoded, so a string that fails to decode cannot leak
// the others. A failure status gets the code's fixed English message.
//
// Thread safety: call on the thread that made the sanitize call.
#pragma once

#include "core/bridge/native_bindings.h"
#include "shared/models/sanitize_response.h"

namespace pellorin {

[[nodiscard]] SanitizeResult readResponse(const SanitizeResponseFfi& response,
                                          NativeBindings::FreeStringFn freeString);

}  // namespace pellorin
