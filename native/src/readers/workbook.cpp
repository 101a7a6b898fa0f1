/*
 * Turns cell values into text, gathers a sheet's cells in SheetBuilder while tracking the lowest
 * used row and column, and builds the Markdown sections in WorkbookText. SheetBuilder::keep lowers
 * the window's corner with each cell and drops cells already outside it; compaction later removes
 * those left behind as the corner moves, and finish sizes the grid from the cells that remain.
 * add_section checks the size against kMaxTableText before appending, and render_workbook feeds
 * WorkbookText sheet by sheet, stopping at the first error.
 */
#include "readers/workbook.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/utf8.h"

namespace pellorin {
namespace {

// Cells kept before the builder drops those outside the current window.
constexpr std::size_t kCompactEvery = 2 * MAX_TABLE_ROWS * MAX_TABLE_CELLS;

std::unexpected<EngineError> parse_failed(std::string message) {
  return engine_error(EngineErrorKind::ParseFailed, std::move(message));
}

}  // namespace

std::unexpected<EngineError> workbook_text_too_long() {
  return document_too_complex("Workbook text exceeds the limit of " + std::to_string(kMaxTableText) + " bytes");
}

std::string number_to_text(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // E.g. 12.0 gives "12" and 12.5 falls through to "12.5"; 1e15 and above go through to_chars as
  // well.
  if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
    return std::to_string(static_cast<std::int64_t>(value));  // -0.0 gives "0"
  }
  // Shortest round trip in fixed notation: at most 309 integer digits or
  // 1074 fraction digits of a subnormal, with sign and point.
  char buf[1100];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  return std::string(buf, r.ptr);
}

std::string cell_to_text(const CellValue& value) {
  struct Visitor {
    std::string operator()(const CellEmpty&) const { return {}; }
    std::string operator()(std::int64_t v) const { return std::to_string(v); }
    std::string operator()(double v) const { return number_to_text(v); }
    std::string operator()(const std::string& v) const { return v; }
    std::string operator()(bool v) const { return v ? "true" : "false"; }
    std::string operator()(const CellDateSerial& v) const { return number_to_text(v.serial); }
    std::string operator()(const CellIsoText& v) const { return v.text; }
    std::string operator()(const CellError& v) const { return v.name; }
  };
  return std::visit(Visitor{}, value);
}

bool SheetBuilder::keep(std::uint32_t row, std::uint32_t column) {
  // The minimum moves first, so row - min_row_ cannot wrap below zero.
  min_row_ = std::min(min_row_, row);
  min_column_ = std::min(min_column_, column);
  if (row - min_row_ >= MAX_TABLE_ROWS || column - min_column_ >= MAX_TABLE_CELLS) return false;
  // Compacting only after kCompactEvery new cells keeps its cost spread over the insertions.
  if (cells_.size() >= compact_at_ + kCompactEvery) compact();
  return true;
}

void SheetBuilder::compact() {
  std::erase_if(cells_, [&](const Cell& c) {
    return c.row - min_row_ >= MAX_TABLE_ROWS || c.column - min_column_ >= MAX_TABLE_CELLS;
  });
  compact_at_ = cells_.size();
}

bool SheetBuilder::may_keep(std::uint32_t row, std::uint32_t column) const {
  // Each test is skipped when the coordinate lies at or before the corner, including the initial
  // UINT32_MAX, since the subtraction would wrap and such a cell would move the corner to itself.
  return !(row > min_row_ && row - min_row_ >= MAX_TABLE_ROWS) &&
         !(column > min_column_ && column - min_column_ >= MAX_TABLE_CELLS);
}

void SheetBuilder::add(std::uint32_t row, std::uint32_t column, const CellValue& value) {
  if (std::holds_alternative<CellEmpty>(value)) return;
  if (!keep(row, column)) return;
  cells_.push_back(Cell{row, column, cell_to_text(value), {}, false});
}

void SheetBuilder::add_shared(std::uint32_t row, std::uint32_t column, std::string_view text) {
  if (!keep(row, column)) return;
  cells_.push_back(Cell{row, column, {}, text, true});
}

Expected<Worksheet> SheetBuilder::finish(std::string name) && {
  Worksheet sheet;
  sheet.name = std::move(name);
  // A sheet without used cells gives an empty rows table, which section_table turns into no
  // section.
  if (cells_.empty()) return sheet;
  // Compacting against the final corner first drops cells kept before the corner moved, so the
  // maxima below come from the cut range only.
  compact();
  std::uint32_t max_row = 0, max_column = 0;
  std::size_t bytes = 0;
  for (const Cell& c : cells_) {
    max_row = std::max(max_row, c.row);
    max_column = std::max(max_column, c.column);
    bytes += c.is_shared ? c.shared.size() : c.owned.size();
  }
  // The byte total is checked before the grid is allocated, so an oversized sheet fails without
  // building it.
  if (bytes > kMaxTableText) return workbook_text_too_long();
  // A later cell at the same position replaces an earlier one.
  const std::size_t width = max_column - min_column_ + 1;
  sheet.rows.assign(max_row - min_row_ + 1, TableRow(width));
  for (Cell& c : cells_) {
    std::string& slot = sheet.rows[c.row - min_row_][c.column - min_column_];
    // Shared views become owned strings only here, once the range is final.
    slot = c.is_shared ? std::string(c.shared) : std::move(c.owned);
  }
  return sheet;
}

Expected<std::string> WorkbookText::section_table(const Table& sheet_rows) {
  Table rows;
  const std::size_t n = std::min(sheet_rows.size(), MAX_TABLE_ROWS);
  for (std::size_t r = 0; r < n; ++r) {
    const TableRow& row = sheet_rows[r];
    // Rows are counted before blank ones are dropped, so the cut keeps the range's first
    // MAX_TABLE_ROWS rows, not its first non-blank ones.
    TableRow cut(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(std::min(row.size(), MAX_TABLE_CELLS)));
    if (std::all_of(cut.begin(), cut.end(), [](const std::string& t) { return t.empty(); })) continue;
    rows.push_back(std::move(cut));
  }
  // The size is known before the text is built, so an oversized table
  // costs no allocation of its size.
  if (rows.empty()) return std::string();
  if (pipe_table_size(rows) > kMaxTableText) return workbook_text_too_long();
  return render_pipe_table(rows);
}

Expected<void> WorkbookText::add_section(std::string_view name, std::string_view table) {
  // Set even for an empty table, so finish can tell no sheets from all-empty sheets.
  any_sheet_ = true;
  if (table.empty()) return {};
  const std::string_view title = utf8::trim(name);
  if (text_.size() + table.size() + title.size() > kMaxTableText) return workbook_text_too_long();
  if (!text_.empty()) text_ += "\n\n";
  text_ += "## ";
  text_ += title;
  text_ += "\n\n";
  text_ += table;
  return {};
}

Expected<void> WorkbookText::add(const Worksheet& sheet) {
  auto table = section_table(sheet.rows);
  if (!table) return std::unexpected(std::move(table.error()));
  return add_section(sheet.name, *table);
}

void WorkbookText::note(std::string line) { note_ = std::move(line); }

Expected<ExtractedDocument> WorkbookText::finish() && {
  if (!any_sheet_) return parse_failed("Workbook has no worksheets");
  if (text_.empty()) return parse_failed("All worksheets were empty");
  ExtractedDocument doc;
  doc.format = DocumentFormat::Spreadsheet;
  doc.text = std::move(text_);
  if (!note_.empty()) {
    doc.text += "\n";
    doc.text += note_;
    doc.text += "\n";
  }
  return doc;
}

Expected<ExtractedDocument> render_workbook(const std::vector<Worksheet>& sheets) {
  WorkbookText text;
  for (const Worksheet& sheet : sheets) {
    // The first failing sheet ends the render, and the sections already built are discarded with
    // text.
    if (auto r = text.add(sheet); !r) return std::unexpected(std::move(r.error()));
  }
  return std::move(text).finish();
}

}  // namespace pellorin
