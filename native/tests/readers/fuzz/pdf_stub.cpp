// The fuzz targets build the readers alone; PDF input has a reader and a
// fuzz target of its own.
#include "pdf/pdf_extract.h"

namespace pellorin {

Expected<ExtractedDocument> pdf_extract(std::string_view) {
  return engine_error(EngineErrorKind::ParseFailed, "pdf: not part of the readers' fuzz build");
}

}  // namespace pellorin
