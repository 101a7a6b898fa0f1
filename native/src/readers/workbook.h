// Workbooks as text: the cell values both workbook readers report, their
// texts, and the rendering of a workbook as one Markdown section per
// non-empty sheet.
//
//   ## Sheet1
//
//   | Name | Amount |
//   | --- | --- |
//   | Ada | 12.5 |
//
// A sheet's cell range spans its used cells only (from the first used row
// and column to the last), like the range a spreadsheet reports. Of each
// sheet the first MAX_TABLE_ROWS rows of that range and the first
// MAX_TABLE_CELLS cells of each row are used; rows whose texts are all
// empty are dropped, sheets without rows are skipped.
//
// Thread safety: stateless.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/document.h"
#include "core/engine_error.h"
#include "readers/document_budget.h"
#include "readers/pipe_table.h"

namespace pellorin {

struct CellEmpty {};
struct CellError {
  std::string name;  // "Div0", "NA", "Name", "Null", "Num", "Ref", "Value", "GettingData"
};
// A date or time as the spreadsheet stores it: a serial day number.
struct CellDateSerial {
  double serial = 0;
};
// A date, time or duration that the file stores as ISO 8601 text.
struct CellIsoText {
  std::string text;
};

using CellValue = std::variant<CellEmpty, std::int64_t, double, std::string, bool, CellDateSerial, CellIsoText, CellError>;

[[nodiscard]] std::string cell_to_text(const CellValue& value);

// The text of a floating-point number: an integer below 1e15 without a
// fraction as an integer, otherwise the shortest decimal that reads back as
// the same number, positional (never an exponent); "NaN", "inf", "-inf".
[[nodiscard]] std::string number_to_text(double value);

// One worksheet: its name and the texts of its cell range (row-major, the
// range already cut to MAX_TABLE_ROWS x MAX_TABLE_CELLS).
struct Worksheet {
  std::string name;
  Table rows;
};

// Collects a sheet's used cells and yields its cut range. Cells may arrive
// in any order; empty values are not "used" and do not widen the range.
//
// Memory stays bounded whatever the sheet's size: cells that can no longer
// fall inside the final range are dropped as they arrive (the range only
// ever moves towards lower rows and columns), and texts of shared strings
// are kept as views until the range is built.
class SheetBuilder {
 public:
  void add(std::uint32_t row, std::uint32_t column, const CellValue& value);
  // A text owned elsewhere (a shared-string table) that outlives finish().
  void add_shared(std::uint32_t row, std::uint32_t column, std::string_view text);
  // False when a cell there can no longer fall inside the cut range (the
  // range only moves towards lower rows and columns), so a reader may skip
  // building its value.
  [[nodiscard]] bool may_keep(std::uint32_t row, std::uint32_t column) const;

  // The cut range. Error (DocumentTooComplex): its texts would exceed
  // kMaxTableText bytes.
  [[nodiscard]] Expected<Worksheet> finish(std::string name) &&;

 private:
  struct Cell {
    std::uint32_t row;
    std::uint32_t column;
    std::string owned;
    std::string_view shared;
    bool is_shared;
  };
  bool keep(std::uint32_t row, std::uint32_t column);
  void compact();

  std::vector<Cell> cells_;
  std::uint32_t min_row_ = UINT32_MAX;
  std::uint32_t min_column_ = UINT32_MAX;
  std::size_t compact_at_ = 0;
};

// Builds a workbook's text one sheet at a time, so a reader need not hold
// every sheet's range at once.
//
//   WorkbookText text;
//   for (...) if (auto r = text.add(sheet); !r) return std::unexpected(r.error());
//   return std::move(text).finish();
class WorkbookText {
 public:
  // Appends the sheet's section (nothing for a sheet without rows). Error
  // (DocumentTooComplex): the text would exceed kMaxTableText bytes.
  [[nodiscard]] Expected<void> add(const Worksheet& sheet);
  // The pipe table of a sheet's section, empty for a sheet without rows,
  // and the section of such a table: a reader whose sheets repeat one part
  // renders its table once. Same error as add.
  [[nodiscard]] static Expected<std::string> section_table(const Table& rows);
  [[nodiscard]] Expected<void> add_section(std::string_view name, std::string_view table);
  // A line after the last section saying what a cap left out ("[XLSX: ...]").
  void note(std::string line);
  // Errors (ParseFailed): "Workbook has no worksheets" when add was never
  // called, "All worksheets were empty" when no sheet had rows.
  [[nodiscard]] Expected<ExtractedDocument> finish() &&;

 private:
  std::string text_;
  std::string note_;
  bool any_sheet_ = false;
};

// Errors (ParseFailed): "Workbook has no worksheets", "All worksheets were
// empty"; (DocumentTooComplex) "Workbook text exceeds the limit of ...
// bytes" (kMaxTableText).
[[nodiscard]] Expected<ExtractedDocument> render_workbook(const std::vector<Worksheet>& sheets);

// The error for a workbook whose text would pass kMaxTableText.
[[nodiscard]] std::unexpected<EngineError> workbook_text_too_long();

}  // namespace pellorin
