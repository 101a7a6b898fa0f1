#include "readers/parser_xlsx.h"

#include <pugixml.hpp>

#include <charconv>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/utf8.h"
#include "readers/package_path.h"
#include "readers/workbook.h"
#include "readers/zip_archive.h"

namespace pellorin {
namespace {

constexpr std::string_view kWorkbookPart = "xl/workbook.xml";
constexpr std::string_view kWorkbookRels = "xl/_rels/workbook.xml.rels";
constexpr std::string_view kWorkbookFolder = "xl/";

// Spreadsheet columns end at XFD and rows at 1,048,576; anything beyond is
// held at a large bound instead of overflowing.
constexpr std::uint32_t kMaxIndex = 1u << 30;

using Failure = std::unexpected<EngineError>;

Failure open_error(std::string message) {
  return engine_error(EngineErrorKind::ParseFailed, "XLSX open error: " + std::move(message));
}

std::string_view local_name(std::string_view name) {
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}
std::string_view local_name(const pugi::xml_node& n) { return local_name(n.name()); }

pugi::xml_node child(const pugi::xml_node& parent, std::string_view name) {
  for (const pugi::xml_node& c : parent.children()) {
    if (local_name(c) == name) return c;
  }
  return {};
}

// The value of the attribute whose local name is `name` ("r:id" -> "id").
std::string_view attribute(const pugi::xml_node& n, std::string_view name) {
  for (const pugi::xml_attribute& a : n.attributes()) {
    if (local_name(a.name()) == name) return a.value();
  }
  return {};
}

// The text of a string item: its own <t> and the <t> of its rich-text runs
// (phonetic runs are left out).
std::string string_item_text(const pugi::xml_node& item) {
  std::string out;
  const auto add_t = [&](const pugi::xml_node& t) {
    for (const pugi::xml_node& piece : t.children()) {
      if (piece.type() == pugi::node_pcdata || piece.type() == pugi::node_cdata) out += piece.value();
    }
  };
  for (const pugi::xml_node& c : item.children()) {
    const std::string_view name = local_name(c);
    if (name == "t") {
      add_t(c);
    } else if (name == "r") {
      for (const pugi::xml_node& t : c.children()) {
        if (local_name(t) == "t") add_t(t);
      }
    }
  }
  return out;
}

struct Part {
  std::string xml;  // parsed in place: the document points into it
  pugi::xml_document doc;
};

// Reads and parses one part; `part` must stay where it is while in use.
Expected<void> load_part(ZipArchive& zip, std::string_view name, Part& part) {
  auto xml = zip.read(name, kXlsxEntryLimit);
  if (!xml) return open_error(std::string(name) + ": " + xml.error().message);
  part.xml = std::move(*xml);
  const pugi::xml_parse_result r =
      part.doc.load_buffer_inplace(part.xml.data(), part.xml.size(),
                                   pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_auto);
  if (!r) {
    return open_error(std::string(name) + ": " + r.description() + " at offset " + std::to_string(r.offset));
  }
  return {};
}

struct Relationship {
  std::string type;
  std::string target;
};

bool type_is(std::string_view type, std::string_view kind) {
  return type.ends_with(kind) && type.size() > kind.size() && type[type.size() - kind.size() - 1] == '/';
}

// "B12" -> column 1, row 11 (zero-based). nullopt when it is no reference.
std::optional<std::pair<std::uint32_t, std::uint32_t>> parse_reference(std::string_view ref) {
  std::size_t i = 0;
  std::uint64_t column = 0;
  while (i < ref.size() && ((ref[i] >= 'A' && ref[i] <= 'Z') || (ref[i] >= 'a' && ref[i] <= 'z'))) {
    const char c = static_cast<char>(ref[i] & ~0x20);
    column = std::min<std::uint64_t>(column * 26 + static_cast<std::uint64_t>(c - 'A' + 1), kMaxIndex);
    ++i;
  }
  if (i == 0 || i == ref.size()) return std::nullopt;
  std::uint64_t row = 0;
  for (; i < ref.size(); ++i) {
    if (ref[i] < '0' || ref[i] > '9') return std::nullopt;
    row = std::min<std::uint64_t>(row * 10 + static_cast<std::uint64_t>(ref[i] - '0'), kMaxIndex);
  }
  if (row == 0) return std::nullopt;
  return std::pair{static_cast<std::uint32_t>(column - 1), static_cast<std::uint32_t>(row - 1)};
}

std::optional<std::uint32_t> parse_row_number(std::string_view s) {
  std::uint64_t v = 0;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || v == 0) return std::nullopt;
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(v, kMaxIndex) - 1);
}

std::string error_name(std::string_view code) {
  static const std::unordered_map<std::string_view, std::string_view> names = {
      {"#DIV/0!", "Div0"}, {"#N/A", "NA"},     {"#NAME?", "Name"},   {"#NULL!", "Null"},
      {"#NUM!", "Num"},    {"#REF!", "Ref"},   {"#VALUE!", "Value"}, {"#GETTING_DATA", "GettingData"},
  };
  const auto it = names.find(code);
  return std::string(it == names.end() ? code : it->second);
}

std::string node_text(const pugi::xml_node& n) {
  std::string out;
  for (const pugi::xml_node& piece : n.children()) {
    if (piece.type() == pugi::node_pcdata || piece.type() == pugi::node_cdata) out += piece.value();
  }
  return out;
}

Expected<void> read_cell(const pugi::xml_node& cell, std::uint32_t row, std::uint32_t column,
                         const std::vector<std::string>& shared, SheetBuilder& sheet, std::string_view sheet_name) {
  const std::string_view type = attribute(cell, "t");
  if (type == "inlineStr") {
    const pugi::xml_node is = child(cell, "is");
    if (is) sheet.add(row, column, string_item_text(is));
    return {};
  }
  const pugi::xml_node v = child(cell, "v");
  if (!v) return {};
  const std::string text = node_text(v);
  if (type == "s") {
    std::size_t index = 0;
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), index);
    if (ec != std::errc() || p != text.data() + text.size() || index >= shared.size()) {
      return open_error("sheet '" + std::string(sheet_name) + "': no shared string '" + text + "'");
    }
    sheet.add_shared(row, column, shared[index]);
  } else if (type == "str") {
    sheet.add(row, column, text);
  } else if (type == "b") {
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
    if (trimmed.empty()) return {};
    double value = 0;
    const auto [p, ec] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    if (ec == std::errc() && p == trimmed.data() + trimmed.size()) sheet.add(row, column, value);
    else sheet.add(row, column, text);
  }
  return {};
}

Expected<Worksheet> read_sheet(ZipArchive& zip, std::string_view part_name, std::string name,
                               const std::vector<std::string>& shared) {
  Part part;
  if (auto r = load_part(zip, part_name, part); !r) return std::unexpected(std::move(r.error()));
  const pugi::xml_node data = child(child(part.doc, "worksheet"), "sheetData");
  SheetBuilder sheet;
  std::uint32_t next_row = 0;
  for (const pugi::xml_node& row : data.children()) {
    if (local_name(row) != "row") continue;
    const std::uint32_t row_index = parse_row_number(attribute(row, "r")).value_or(next_row);
    next_row = std::min(row_index + 1, kMaxIndex);
    std::uint32_t next_column = 0;
    for (const pugi::xml_node& cell : row.children()) {
      if (local_name(cell) != "c") continue;
      std::uint32_t r = row_index, c = next_column;
      if (const auto ref = parse_reference(attribute(cell, "r"))) {
        c = ref->first;
        r = ref->second;
      }
      next_column = std::min(c + 1, kMaxIndex);
      if (auto ok = read_cell(cell, r, c, shared, sheet, name); !ok) return std::unexpected(std::move(ok.error()));
    }
  }
  auto done = std::move(sheet).finish(std::move(name));
  if (!done) return std::unexpected(std::move(done.error()));
  return std::move(*done);
}

}  // namespace

Expected<ExtractedDocument> xlsx_extract(std::string_view bytes) {
  auto zip = ZipArchive::open(bytes);
  if (!zip) return open_error(zip.error());

  struct SheetEntry {
    std::string name;
    std::string rel_id;
  };
  std::vector<SheetEntry> entries;
  {
    Part workbook;
    if (auto r = load_part(*zip, kWorkbookPart, workbook); !r) return std::unexpected(std::move(r.error()));
    for (const pugi::xml_node& s : child(child(workbook.doc, "workbook"), "sheets").children()) {
      if (local_name(s) != "sheet") continue;
      if (entries.size() == kXlsxMaxSheets) {
        return open_error("the workbook lists more than " + std::to_string(kXlsxMaxSheets) + " sheets");
      }
      entries.push_back({std::string(attribute(s, "name")), std::string(attribute(s, "id"))});
    }
  }

  std::unordered_map<std::string, Relationship> rels;
  std::optional<std::string> shared_part;
  if (!entries.empty()) {
    Part part;
    if (auto r = load_part(*zip, kWorkbookRels, part); !r) return std::unexpected(std::move(r.error()));
    for (const pugi::xml_node& rel : child(part.doc, "Relationships").children()) {
      if (local_name(rel) != "Relationship") continue;
      Relationship entry{std::string(attribute(rel, "Type")), resolve_href(kWorkbookFolder, attribute(rel, "Target"))};
      if (type_is(entry.type, "sharedStrings")) shared_part = entry.target;
      rels.emplace(std::string(attribute(rel, "Id")), std::move(entry));
    }
  }

  std::vector<std::string> shared;
  if (!shared_part && zip->find("xl/sharedStrings.xml")) shared_part = "xl/sharedStrings.xml";
  if (shared_part && !entries.empty()) {
    Part part;
    if (auto r = load_part(*zip, *shared_part, part); !r) return std::unexpected(std::move(r.error()));
    for (const pugi::xml_node& si : child(part.doc, "sst").children()) {
      if (local_name(si) == "si") shared.push_back(string_item_text(si));
    }
  }

  std::vector<Worksheet> sheets;
  for (SheetEntry& entry : entries) {
    const auto rel = rels.find(entry.rel_id);
    if (rel == rels.end()) {
      return open_error("sheet '" + entry.name + "': no relationship '" + entry.rel_id + "'");
    }
    if (!type_is(rel->second.type, "worksheet")) continue;
    auto sheet = read_sheet(*zip, rel->second.target, std::move(entry.name), shared);
    if (!sheet) return std::unexpected(std::move(sheet.error()));
    sheets.push_back(std::move(*sheet));
  }

  // Character references can name code points UTF-8 cannot carry;
  // extract_document repairs them on the way out.
  return render_workbook(sheets);
}

}  // namespace pellorin
