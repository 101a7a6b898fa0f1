// html_extract: an HTML document as plain text (see render_html for the
// conventions), format Html, one page.
//
// Error (ParseFailed): "html: " + the renderer's error text.
// Thread safety: stateless.
#pragma once

#include <string_view>

#include "core/document.h"
#include "core/engine_error.h"

namespace pellorin {

[[nodiscard]] Expected<ExtractedDocument> html_extract(std::string_view bytes);

}  // namespace pellorin
