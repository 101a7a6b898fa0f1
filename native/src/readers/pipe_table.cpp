/*
 * Renders a Table as a Markdown pipe table. column_count finds the widest row, and append_row pads
 * shorter rows with empty cells while append_escaped rewrites each cell. pipe_table_size computes
 * the same length with escaped_size, so escaped_size and append_escaped must agree byte for byte.
 */
#include "readers/pipe_table.h"

#include <algorithm>

namespace pellorin {
namespace {

std::size_t column_count(const Table& rows) {
  std::size_t columns = 0;
  for (const TableRow& row : rows) columns = std::max(columns, row.size());
  return columns;
}

std::size_t escaped_size(std::string_view cell) {
  std::size_t n = 0;
  for (const char c : cell) {
    // A pipe becomes two bytes ("\|"), a carriage return none, a line feed one (a space).
    if (c == '|') n += 2;
    else if (c != '\r') n += 1;
  }
  return n;
}

void append_escaped(std::string& out, std::string_view cell) {
  for (const char c : cell) {
    if (c == '|') out += "\\|";
    else if (c == '\n') out += ' ';
    else if (c != '\r') out += c;
  }
}

void append_row(std::string& out, const TableRow& row, std::size_t columns) {
  out += '|';
  for (std::size_t c = 0; c < columns; ++c) {
    out += ' ';
    if (c < row.size()) append_escaped(out, row[c]);
    out += " |";
  }
  out += '\n';
}

}  // namespace

std::string escape_table_cell(std::string_view cell) {
  std::string out;
  out.reserve(escaped_size(cell));
  append_escaped(out, cell);
  return out;
}

std::size_t pipe_table_size(const Table& rows) {
  const std::size_t columns = column_count(rows);
  // Each line: "|" + per column " " + cell + " |" + LF; the separator line
  // has " --- |" per column.
  std::size_t size = (rows.size() + 1) * (2 + 3 * columns) + 3 * columns;
  for (const TableRow& row : rows) {
    for (std::size_t c = 0; c < row.size() && c < columns; ++c) size += escaped_size(row[c]);
  }
  return size;
}

std::string render_pipe_table(const Table& rows) {
  const std::size_t columns = column_count(rows);
  std::string out;
  out.reserve(pipe_table_size(rows));
  // rows.front() requires a non-empty table.
  append_row(out, rows.front(), columns);
  out += '|';
  for (std::size_t c = 0; c < columns; ++c) out += " --- |";
  out += '\n';
  for (std::size_t r = 1; r < rows.size(); ++r) append_row(out, rows[r], columns);
  return out;
}

}  // namespace pellorin
