// Real English prose from the texts every Debian machine carries: the
// licence texts in /usr/share/common-licenses and the packages' copyright
// files in /usr/share/doc. Read at benchmark time, never committed.
//
// Files are read in sorted path order and joined with blank lines; files
// that are not valid UTF-8 are left out (the engine takes UTF-8 only).
// Empty when the machine has none of them.
#pragma once

#include <string>

namespace pellorin_bench {

[[nodiscard]] std::string read_machine_prose();

}  // namespace pellorin_bench
