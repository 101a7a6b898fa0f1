#include "pdf/pdf_extract.h"

namespace pellorin {

Expected<ExtractedDocument> pdf_extract(std::string_view) {
  return engine_error(EngineErrorKind::ParseFailed, "pdf: reader not built");
}

}  // namespace pellorin
