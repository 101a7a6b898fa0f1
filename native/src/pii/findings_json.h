// The two compact JSON texts of the result record, written byte by byte in
// a fixed member order without white space.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pii/pii_finding.h"

namespace pellorin {

// [{"kind":..,"index":..,"original":..,"replacement":..},...]; "[]" when empty.
[[nodiscard]] std::string findings_json(const std::vector<PiiFinding>& findings);

// {"CODE":n,...} for every non-zero counter, in run order; "{}" when none.
[[nodiscard]] std::string category_counts_json(const CategoryCounters& counters);

// Appends `text` as one JSON string literal (quotes included).
void write_json_string(std::string& out, std::string_view text);

}  // namespace pellorin
