#include "readers/parser_csv.h"

#include <algorithm>

#include "core/utf8.h"
#include "readers/pipe_table.h"

namespace pellorin {
namespace {

// Reads one record at a time from delimited bytes.
class RecordReader {
 public:
  RecordReader(std::string_view bytes, char delimiter) : in_(bytes), delimiter_(delimiter) {}

  // Fills `fields` with the next record's first MAX_TABLE_CELLS fields.
  // False at the end of the input. Empty lines are no records.
  bool next(TableRow& fields) {
    fields.clear();
    while (pos_ < in_.size() && starts_line_end(pos_)) pos_ += in_[pos_] == '\r' ? 2 : 1;
    if (pos_ >= in_.size()) return false;

    std::string field;
    std::size_t count = 0;
    const auto end_field = [&] {
      if (count++ < MAX_TABLE_CELLS) fields.push_back(std::move(field));
      field.clear();
    };
    bool quoted = false;      // inside a quoted section
    bool at_start = true;     // nothing of the current field read yet
    while (pos_ < in_.size()) {
      const char c = in_[pos_];
      if (quoted) {
        ++pos_;
        if (c != '"') {
          field += c;
        } else if (pos_ < in_.size() && in_[pos_] == '"') {
          field += '"';
          ++pos_;
        } else {
          quoted = false;  // text after the closing quote is kept as it is
        }
        continue;
      }
      if (c == delimiter_) {
        ++pos_;
        end_field();
        at_start = true;
        continue;
      }
      if (starts_line_end(pos_)) {
        pos_ += c == '\r' ? 2 : 1;
        break;
      }
      ++pos_;
      if (c == '"' && at_start) quoted = true;
      else field += c;
      at_start = false;
    }
    end_field();
    ++records_;
    return true;
  }

  [[nodiscard]] std::size_t records() const { return records_; }

 private:
  bool starts_line_end(std::size_t i) const {
    return in_[i] == '\n' || (in_[i] == '\r' && i + 1 < in_.size() && in_[i + 1] == '\n');
  }

  std::string_view in_;
  char delimiter_;
  std::size_t pos_ = 0;
  std::size_t records_ = 0;
};

}  // namespace

char choose_csv_delimiter(std::string_view bytes) {
  const std::string_view first = bytes.substr(0, bytes.find('\n'));
  if (first.empty()) return ',';
  // As in the delimited-text test, a delimiter inside a quoted field
  // ("Smith, John") separates nothing.
  const auto count = [&](char d) {
    std::ptrdiff_t n = 0;
    bool quoted = false;
    for (const char c : first) {
      if (c == '"') {
        quoted = !quoted;
      } else if (c == d && !quoted) {
        ++n;
      }
    }
    return n;
  };
  const auto comma = count(','), semicolon = count(';'), tab = count('\t'), pipe = count('|');
  if (pipe > comma && pipe > semicolon && pipe > tab) return '|';
  if (tab > comma && tab > semicolon) return '\t';
  if (semicolon > comma) return ';';
  return ',';
}

Expected<ExtractedDocument> csv_extract(std::string_view bytes) {
  RecordReader reader(bytes, choose_csv_delimiter(bytes));
  Table rows;
  TableRow fields;
  while (rows.size() < MAX_TABLE_ROWS && reader.next(fields)) {
    for (std::size_t f = 0; f < fields.size(); ++f) {
      if (!utf8::is_valid(fields[f])) {
        return engine_error(EngineErrorKind::ParseFailed,
                            "CSV parse error: record " + std::to_string(reader.records()) + ", field " +
                                std::to_string(f + 1) + ": invalid UTF-8");
      }
    }
    rows.push_back(std::move(fields));
  }
  if (rows.empty()) return engine_error(EngineErrorKind::ParseFailed, "No CSV rows could be parsed");

  ExtractedDocument doc;
  doc.text = render_pipe_table(rows);
  doc.format = DocumentFormat::Csv;
  return doc;
}

}  // namespace pellorin
