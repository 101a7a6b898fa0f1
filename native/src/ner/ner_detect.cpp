#include "ner/ner_detect.h"

namespace pellorin {

// No model is built into this engine yet: deep scan finds no names.
std::vector<NerSpan> ner_detect_names(std::string_view) { return {}; }
bool ner_model_available() { return false; }

}  // namespace pellorin
