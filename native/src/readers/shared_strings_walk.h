// SharedStringsWalk: which text of a shared-string table's XML makes its
// entries, fed element by element (the rules of shared_strings.h). Both
// ways the table is read, libxml2's SAX pass and the scanner of plain
// tables (shared_strings_scan.h), feed this one walk, so they cannot
// disagree on what an entry holds.
//
// Internal to the shared-string readers. Not thread-safe: one per parse.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "readers/shared_strings.h"

namespace pellorin {

// sst (0) > si (1) > t (2), or si (1) > r (2) > t (3).
struct SharedStringsWalk {
  SharedStrings table;
  int depth = -1;  // of the innermost open element
  bool root = false;
  bool in_item = false;
  bool in_run = false;
  int text_depth = -1;  // of the <t> whose text is the item's
  std::string item;

  // `name`: the element's local name.
  void start(std::string_view name) {
    ++depth;
    if (depth == 0) root = name == "sst";
    if (!root) return;
    if (depth == 1) {
      in_item = name == "si";
      item.clear();
      return;
    }
    if (!in_item) return;
    if (depth == 2 && name == "t") text_depth = 2;
    if (depth == 2 && name == "r") in_run = true;
    if (depth == 3 && in_run && name == "t") text_depth = 3;
  }
  void end() {
    if (in_item) {
      if (depth == text_depth) text_depth = -1;
      if (depth == 2) in_run = false;
      if (depth == 1) {
        table.add(item);
        in_item = false;
      }
    }
    --depth;
  }
  // Character data of the innermost open element, references resolved.
  void text(const char* s, std::size_t length) {
    if (in_item && text_depth >= 0 && depth == text_depth) item.append(s, length);
  }
};

}  // namespace pellorin
