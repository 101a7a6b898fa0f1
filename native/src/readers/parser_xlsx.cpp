/*
 * Turns an XLSX package into Markdown text, one table section per worksheet. xlsx_extract opens
 * the zip and streams the workbook part for the sheet list. It then reads the workbook
 * relationships for sheet targets and the shared-string part, and loads the shared-string table
 * before any sheet, since "s" cells index into it. Every part passes through read_part (size cap,
 * character-reference repair) and walk_part, whose visitor lambdas track depth and flags instead
 * of building a tree. read_sheet feeds a SheetBuilder one <c> at a time through CellRead and
 * finish_cell, and rendered tables are cached by part path.
 */
#include "readers/parser_xlsx.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/utf8.h"
#include "readers/package_path.h"
#include "readers/shared_strings.h"
#include "readers/workbook.h"
#include "readers/xml_pull_reader.h"
#include "readers/zip_archive.h"

namespace pellorin {
namespace {

constexpr std::string_view kWorkbookPart = "xl/workbook.xml";
constexpr std::string_view kWorkbookRels = "xl/_rels/workbook.xml.rels";
// Relationship targets are relative to this folder; resolve_href joins it with each Target.
constexpr std::string_view kWorkbookFolder = "xl/";

// Spreadsheet columns end at XFD and rows at 1,048,576; anything beyond is
// held at a large bound instead of overflowing.
constexpr std::uint32_t kMaxIndex = 1u << 30;

using Failure = std::unexpected<EngineError>;

Failure open_error(std::string message) {
  return engine_error(EngineErrorKind::ParseFailed, "XLSX open error: " + std::move(message));
}

// One part of the package, repaired for libxml2 (replace_invalid_char_refs).
Expected<std::string> read_part(ZipArchive& zip, std::string_view name) {
  auto xml = zip.read(name, kXlsxEntryLimit);
  if (!xml) {
    std::string message = std::string(name) + ": " + xml.error().message;
    // An exhausted inflate budget is reported as DocumentTooComplex; any other zip failure, such
    // as a missing or corrupt entry, becomes a ParseFailed open error.
    if (xml.error().stage == ZipReadError::Stage::Budget) return document_too_complex("XLSX: " + message);
    return open_error(std::move(message));
  }
  // The repair runs on the whole buffer before any reader opens it, so the pull reader and the
  // shared-string parsers see the same text.
  replace_invalid_char_refs(*xml);
  return std::move(*xml);
}

// Streams one part of the package through `visit(reader)`, which sees every
// node and may fail. Only what the visitor keeps outlives the walk: no part
// is ever held as a tree, so a sheet of millions of cells costs the cells
// its cut range keeps.
template <typename Visit>
Expected<void> walk_part(ZipArchive& zip, std::string_view name, Visit&& visit) {
  auto xml = read_part(zip, name);
  if (!xml) return std::unexpected(std::move(xml.error()));
  // The reader reads from the local buffer `*xml`, which stays alive until the loop below returns.
  auto reader = XmlPullReader::open(*xml);
  if (!reader) return open_error(std::string(name) + ": " + reader.error());
  for (;;) {
    auto more = reader->next();
    if (!more) return open_error(std::string(name) + ": " + more.error());
    // next() yields false at the end of the document, which ends the walk successfully; the first
    // failing visit ends it with that visitor's error.
    if (!*more) return {};
    if (auto r = visit(*reader); !r) return r;
  }
}

// The text of an inline string's <is> as its nodes stream past: its own <t>
// and the <t> of its rich-text runs; phonetic runs are left out (the rules
// of a shared string's <si>, shared_strings.h).
class StringItem {
 public:
  // `depth`: the depth of the item's own element.
  void begin(int depth) {
    base_ = depth;
    text_.clear();
    run_ = false;
    t_depth_ = -1;
  }
  void node(XmlPullReader& xml) {
    const int d = xml.depth();
    switch (xml.kind()) {
      case XmlPullReader::Kind::Element:
        // Empty elements have no text and no end to undo their state, so they change nothing.
        if (xml.is_empty_element()) return;
        if (d == base_ + 1 && xml.local_name() == "t") t_depth_ = d;
        if (d == base_ + 1 && xml.local_name() == "r") run_ = true;
        // A <t> two levels down counts only inside an <r>, so the <t> of a phonetic run (<rPh>,
        // not "r") is left out.
        if (d == base_ + 2 && run_ && xml.local_name() == "t") t_depth_ = d;
        return;
      case XmlPullReader::Kind::EndElement:
        if (d == t_depth_) t_depth_ = -1;
        // Closing any child of the item ends a run, and closing the collecting <t> stops
        // collection.
        if (d == base_ + 1) run_ = false;
        return;
      case XmlPullReader::Kind::Text:
        // Only text directly inside the open <t> counts: with base_ 4 and <t> at depth 5, text
        // nodes at depth 6 are appended.
        if (t_depth_ >= 0 && d == t_depth_ + 1) text_ += xml.text();
        return;
      case XmlPullReader::Kind::Other:
        return;
    }
  }
  // Returned by reference so finish_cell can move the collected text out.
  [[nodiscard]] std::string& text() { return text_; }

 private:
  int base_ = 0;
  int t_depth_ = -1;
  bool run_ = false;
  std::string text_;
};

struct Relationship {
  std::string type;
  std::string target;
};

// Matches the last segment of a relationship type: a type ending in "/worksheet" matches
// "worksheet", but one ending in "xworksheet", or the bare word, does not.
bool type_is(std::string_view type, std::string_view kind) {
  return type.ends_with(kind) && type.size() > kind.size() && type[type.size() - kind.size() - 1] == '/';
}

// "B12" -> column 1, row 11 (zero-based). nullopt when it is no reference.
std::optional<std::pair<std::uint32_t, std::uint32_t>> parse_reference(std::string_view ref) {
  std::size_t i = 0;
  std::uint64_t column = 0;
  // Letters of either case are accepted; clearing bit 0x20 folds lower case to upper.
  while (i < ref.size() && ((ref[i] >= 'A' && ref[i] <= 'Z') || (ref[i] >= 'a' && ref[i] <= 'z'))) {
    const char c = static_cast<char>(ref[i] & ~0x20);
    // Base-26 without a zero digit: "AB" gives 1, then 1*26+2 = 28, column index 27; the cap keeps
    // long letter runs from overflowing.
    column = std::min<std::uint64_t>(column * 26 + static_cast<std::uint64_t>(c - 'A' + 1), kMaxIndex);
    ++i;
  }
  // A reference needs both letters and digits: "12" and "AB" are rejected.
  if (i == 0 || i == ref.size()) return std::nullopt;
  std::uint64_t row = 0;
  for (; i < ref.size(); ++i) {
    if (ref[i] < '0' || ref[i] > '9') return std::nullopt;
    row = std::min<std::uint64_t>(row * 10 + static_cast<std::uint64_t>(ref[i] - '0'), kMaxIndex);
  }
  // Rows are one-based, so "A0" is no reference; column is at least 1 here, so subtracting one
  // cannot wrap.
  if (row == 0) return std::nullopt;
  return std::pair{static_cast<std::uint32_t>(column - 1), static_cast<std::uint32_t>(row - 1)};
}

std::optional<std::uint32_t> parse_row_number(std::string_view s) {
  std::uint64_t v = 0;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be digits and nonzero; "", "0", "7x" and values past uint64 give nullopt,
  // and the caller falls back to the running row.
  if (ec != std::errc() || p != s.data() + s.size() || v == 0) return std::nullopt;
  // r="1" gives row 0; very large numbers are held at kMaxIndex - 1.
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(v, kMaxIndex) - 1);
}

std::string error_name(std::string_view code) {
  static const std::unordered_map<std::string_view, std::string_view> names = {
      {"#DIV/0!", "Div0"}, {"#N/A", "NA"},     {"#NAME?", "Name"},   {"#NULL!", "Null"},
      {"#NUM!", "Num"},    {"#REF!", "Ref"},   {"#VALUE!", "Value"}, {"#GETTING_DATA", "GettingData"},
  };
  const auto it = names.find(code);
  // A code not in the table is kept as written.
  return std::string(it == names.end() ? code : it->second);
}

// One <c> as its nodes stream past.
struct CellRead {
  std::uint32_t row = 0;
  std::uint32_t column = 0;
  std::string type;
  // Cells not wanted never collect their <v> or <is>, so their content is skipped.
  bool wanted = false;  // may still fall inside the sheet's cut range
  bool has_value = false;
  bool in_value = false;
  std::string value;
  bool has_inline = false;
  bool in_inline = false;
  StringItem inline_text;
};

Expected<void> finish_cell(CellRead& cell, const SharedStrings& shared, SheetBuilder& sheet,
                           std::string_view sheet_name) {
  const std::uint32_t row = cell.row, column = cell.column;
  const std::string_view type = cell.type;
  // An inline-string cell takes its text only from <is>; any <v> it has is ignored.
  if (type == "inlineStr") {
    if (cell.has_inline) sheet.add(row, column, std::move(cell.inline_text.text()));
    return {};
  }
  // A cell with no <v> adds nothing.
  if (!cell.has_value) return {};
  const std::string& text = cell.value;
  if (type == "s") {
    std::size_t index = 0;
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), index);
    // The index must parse completely and be in range: "3" against a 3-entry table is an error for
    // the whole sheet.
    if (ec != std::errc() || p != text.data() + text.size() || index >= shared.size()) {
      return open_error("sheet '" + std::string(sheet_name) + "': no shared string '" + text + "'");
    }
    sheet.add_shared(row, column, shared[index]);
  } else if (type == "str") {
    sheet.add(row, column, text);
  } else if (type == "b") {
    // Booleans accept "1"/"true" and "0"/"false"; any other text is kept as text.
    if (text == "1" || text == "true") sheet.add(row, column, true);
    else if (text == "0" || text == "false") sheet.add(row, column, false);
    else sheet.add(row, column, text);
  } else if (type == "e") {
    sheet.add(row, column, CellError{error_name(text)});
  } else if (type == "d") {
    sheet.add(row, column, CellIsoText{text});
  } else {
    // Numbers, dates and times alike: the stored value is a serial number.
    const std::string_view trimmed = utf8::trim(text);
    // A value of only white space adds no cell.
    if (trimmed.empty()) return {};
    double value = 0;
    const auto [p, ec] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    // Values that do not parse as a double are kept untrimmed as text, e.g. "1e400", which is out
    // of double range.
    if (ec == std::errc() && p == trimmed.data() + trimmed.size()) sheet.add(row, column, value);
    else sheet.add(row, column, text);
  }
  return {};
}

// worksheet (0) > sheetData (1) > row (2) > c (3) > v | is (4). Cells that
// can no longer fall inside the cut range are passed over without building
// their value, so the caps bound the work on each cell, not only the output.
Expected<Worksheet> read_sheet(ZipArchive& zip, std::string_view part_name, std::string name,
                               const SharedStrings& shared) {
  SheetBuilder sheet;
  // data_done makes only the first <sheetData> of a <worksheet> root count.
  bool root = false, in_data = false, data_done = false;
  // These track positions for rows and cells that lack an r attribute.
  std::uint32_t next_row = 0, row_index = 0, next_column = 0;
  std::optional<CellRead> cell;
  auto walked = walk_part(zip, part_name, [&](XmlPullReader& xml) -> Expected<void> {
    const int depth = xml.depth();
    const XmlPullReader::Kind kind = xml.kind();
    // While a cell is open, every node below depth 3 belongs to it.
    if (cell && depth >= 4) {
      if (cell->in_inline) {
        cell->inline_text.node(xml);
        // </is> closes at depth 4, which is the item's own depth, so StringItem ignores it.
        if (kind == XmlPullReader::Kind::EndElement && depth == 4) cell->in_inline = false;
        return {};
      }
      if (cell->in_value) {
        if (kind == XmlPullReader::Kind::Text && depth == 5 && cell->wanted) cell->value += xml.text();
        if (kind == XmlPullReader::Kind::EndElement && depth == 4) cell->in_value = false;
        return {};
      }
      // Only the first <v> and first <is> of a wanted cell are read; <f> and other children are
      // passed over.
      if (kind == XmlPullReader::Kind::Element && depth == 4 && cell->wanted) {
        const std::string_view n = xml.local_name();
        if (n == "v" && !cell->has_value) {
          cell->has_value = true;
          cell->in_value = !xml.is_empty_element();
        } else if (n == "is" && !cell->has_inline) {
          cell->has_inline = true;
          cell->in_inline = !xml.is_empty_element();
          cell->inline_text.begin(depth);
        }
      }
      return {};
    }
    if (kind == XmlPullReader::Kind::EndElement) {
      if (depth == 3 && cell) {
        // The cell is reset whether finishing succeeds or not; an error ends the walk.
        auto done = cell->wanted ? finish_cell(*cell, shared, sheet, name) : Expected<void>{};
        cell.reset();
        return done;
      }
      if (depth == 1 && in_data) {
        in_data = false;
        // After </sheetData> any later <sheetData> is ignored.
        data_done = true;
      }
      return {};
    }
    if (kind != XmlPullReader::Kind::Element) return {};
    const std::string_view n = xml.local_name();
    if (depth == 0) {
      root = n == "worksheet";
    } else if (depth == 1 && root && n == "sheetData" && !data_done) {
      in_data = !xml.is_empty_element();
      data_done = !in_data;
    } else if (depth == 2 && in_data && n == "row") {
      // A <row r="5"> gives row 4 and sets next_row to 5, so a following <row> without r becomes
      // row 5.
      row_index = parse_row_number(xml.attribute("r")).value_or(next_row);
      // The cap keeps next_row from wrapping past 32 bits.
      next_row = std::min(row_index + 1, kMaxIndex);
      next_column = 0;
    } else if (depth == 3 && in_data && n == "c") {
      cell.emplace();
      cell->row = row_index;
      // A cell without r takes the column after the previous cell of the row, e.g. column 3 after
      // C3; a valid r overrides both column and row.
      cell->column = next_column;
      if (const auto ref = parse_reference(xml.attribute("r"))) {
        cell->column = ref->first;
        cell->row = ref->second;
      }
      next_column = std::min(cell->column + 1, kMaxIndex);
      // The type is read only for wanted cells, since only they reach finish_cell.
      cell->wanted = sheet.may_keep(cell->row, cell->column);
      if (cell->wanted) cell->type = xml.attribute("t");
      // An empty <c/> has no value, so it is dropped without finish_cell.
      if (xml.is_empty_element()) cell.reset();  // no value
    }
    return {};
  });
  if (!walked) return std::unexpected(std::move(walked.error()));
  return std::move(sheet).finish(std::move(name));
}

struct SheetEntry {
  std::string name;
  std::string rel_id;
};

struct SheetList {
  std::vector<SheetEntry> kept;  // the first kXlsxMaxSheets
  std::size_t listed = 0;        // all the workbook lists
};

// workbook (0) > sheets (1) > sheet (2); only the first <sheets> counts.
Expected<SheetList> read_sheet_list(ZipArchive& zip) {
  SheetList list;
  bool root = false, in_sheets = false, sheets_done = false;
  auto walked = walk_part(zip, kWorkbookPart, [&](XmlPullReader& xml) -> Expected<void> {
    const int depth = xml.depth();
    // The </sheets> check runs before the element filter because end tags are not elements.
    if (xml.kind() == XmlPullReader::Kind::EndElement && depth == 1 && in_sheets) {
      in_sheets = false;
      sheets_done = true;
    }
    if (xml.kind() != XmlPullReader::Kind::Element) return {};
    const std::string_view n = xml.local_name();
    if (depth == 0) {
      root = n == "workbook";
    } else if (depth == 1 && root && n == "sheets" && !sheets_done) {
      in_sheets = !xml.is_empty_element();
      sheets_done = !in_sheets;
    } else if (depth == 2 && in_sheets && n == "sheet") {
      ++list.listed;
      // listed counts every <sheet>, kept only the first kXlsxMaxSheets; the relationship id
      // attribute is matched by its local name "id".
      if (list.kept.size() < kXlsxMaxSheets) list.kept.push_back({xml.attribute("name"), xml.attribute("id")});
    }
    return {};
  });
  if (!walked) return std::unexpected(std::move(walked.error()));
  return list;
}

// Relationships (0) > Relationship (1).
Expected<void> read_relationships(ZipArchive& zip, std::unordered_map<std::string, Relationship>& rels,
                                  std::optional<std::string>& shared_part) {
  bool root = false;
  auto walked = walk_part(zip, kWorkbookRels, [&](XmlPullReader& xml) -> Expected<void> {
    if (xml.kind() != XmlPullReader::Kind::Element) return {};
    const int depth = xml.depth();
    if (depth == 0) root = xml.local_name() == "Relationships";
    if (depth != 1 || !root || xml.local_name() != "Relationship") return {};
    // Targets are resolved against xl/ so they match the paths the sheet loop looks up.
    Relationship entry{xml.attribute("Type"), resolve_href(kWorkbookFolder, xml.attribute("Target"))};
    // When several relationships name shared strings, the last one wins.
    if (type_is(entry.type, "sharedStrings")) shared_part = entry.target;
    // emplace keeps the first of any duplicate Id.
    rels.emplace(xml.attribute("Id"), std::move(entry));
    return {};
  });
  return walked;
}

Expected<SharedStrings> read_shared_strings(ZipArchive& zip, std::string_view part) {
  auto xml = read_part(zip, part);
  if (!xml) return std::unexpected(std::move(xml.error()));
  auto table = parse_shared_strings(*xml);
  if (!table) return open_error(std::string(part) + ": " + table.error());
  return std::move(*table);
}

}  // namespace

Expected<ExtractedDocument> xlsx_extract(std::string_view bytes) {
  auto zip = ZipArchive::open(bytes);
  if (!zip) return open_error(zip.error());

  auto list = read_sheet_list(*zip);
  if (!list) return std::unexpected(std::move(list.error()));

  std::unordered_map<std::string, Relationship> rels;
  std::optional<std::string> shared_part;
  // Relationships are read only when there are sheets to resolve.
  if (!list->kept.empty()) {
    if (auto read = read_relationships(*zip, rels, shared_part); !read) return std::unexpected(std::move(read.error()));
  }

  SharedStrings shared;
  // With no sharedStrings relationship, the part at its usual path is used if the archive has it.
  if (!shared_part && zip->find("xl/sharedStrings.xml")) shared_part = "xl/sharedStrings.xml";
  if (shared_part && !list->kept.empty()) {
    auto read = read_shared_strings(*zip, *shared_part);
    if (!read) return std::unexpected(std::move(read.error()));
    shared = std::move(*read);
  }

  // A part named by several sheets is read, cut and rendered once: the
  // repeats cost their text, never the part's inflating and parsing again.
  std::unordered_map<std::string, std::string> tables;
  WorkbookText text;
  for (SheetEntry& entry : list->kept) {
    const auto rel = rels.find(entry.rel_id);
    // A sheet whose id has no relationship fails the whole extraction.
    if (rel == rels.end()) {
      return open_error("sheet '" + entry.name + "': no relationship '" + entry.rel_id + "'");
    }
    // Chart and dialog sheets have other relationship types and are skipped without a section.
    if (!type_is(rel->second.type, "worksheet")) continue;
    // The cache is keyed by resolved target, so sheets naming one part share one rendering.
    auto table = tables.find(rel->second.target);
    if (table == tables.end()) {
      auto sheet = read_sheet(*zip, rel->second.target, entry.name, shared);
      if (!sheet) return std::unexpected(std::move(sheet.error()));
      auto rendered = WorkbookText::section_table(sheet->rows);
      if (!rendered) return std::unexpected(std::move(rendered.error()));
      table = tables.emplace(rel->second.target, std::move(*rendered)).first;
    }
    // Every listed sheet adds its own section, repeats included.
    if (auto added = text.add_section(entry.name, table->second); !added) {
      return std::unexpected(std::move(added.error()));
    }
  }
  // The note tells readers the sheet list was cut at kXlsxMaxSheets.
  if (list->listed > list->kept.size()) {
    text.note("[XLSX: the workbook lists " + std::to_string(list->listed) + " sheets; only the first " +
              std::to_string(kXlsxMaxSheets) + " were read]");
  }

  // Character references can name code points UTF-8 cannot carry;
  // extract_document repairs them on the way out.
  return std::move(text).finish();
}

}  // namespace pellorin
