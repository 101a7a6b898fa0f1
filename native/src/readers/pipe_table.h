// Markdown pipe tables, the text form of every tabular document.
//
//   | a | b |
//   | --- | --- |
//   | 1 | 2 |
//
// The first row is the header; every row is padded to the widest row with
// empty cells. Cells are escaped so that they never break the table: "|"
// becomes "\|", line feeds become spaces and carriage returns vanish.
//
// Thread safety: stateless.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "readers/document_budget.h"

namespace pellorin {

using TableRow = std::vector<std::string>;
using Table = std::vector<TableRow>;

// The readers bound the work on large tables: at most this many rows per
// table and cells per row are converted and rendered.
inline constexpr std::size_t MAX_TABLE_ROWS = 5000;
inline constexpr std::size_t MAX_TABLE_CELLS = 128;

// The most text a tabular reader returns: the document's text budget. Row
// and cell caps alone do not bound it: a workbook can point thousands of
// cells at one huge shared string, or name one sheet part thousands of
// times, which would otherwise multiply into gigabytes of output.
inline constexpr std::size_t kMaxTableText = kDocumentTextBudget;

[[nodiscard]] std::string escape_table_cell(std::string_view cell);

// The exact length of render_pipe_table(rows), computed without building
// it, so a caller can refuse an oversized table before allocating.
[[nodiscard]] std::size_t pipe_table_size(const Table& rows);

// `rows` must not be empty. The text ends with LF.
[[nodiscard]] std::string render_pipe_table(const Table& rows);

}  // namespace pellorin
