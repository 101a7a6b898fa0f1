// Turning the engine's result record into a SanitizeResult.
//
// The record's four strings belong to the UniqueResponse passed in, which
// releases them with the engine's free_string however reading ends. A
// failure status gets the code's fixed English message.
//
// Thread safety: call on the thread that made the sanitize call.
#pragma once

#include "pellorin/pellorin_native.hpp"
#include "shared/models/sanitize_response.h"

namespace pellorin {

[[nodiscard]] SanitizeResult readResponse(const UniqueResponse& response);

}  // namespace pellorin
