#include "readers/biff_scan.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/utf8.h"
#include "readers/ole_compound_file.h"
#include "readers/pipe_table.h"

namespace pellorin {
namespace {

enum Record : std::uint16_t {
  kBof = 0x0809,
  kEof = 0x000A,
  kContinue = 0x003C,
  kSst = 0x00FC,
  kCodepage = 0x0042,
  kDatemode = 0x0022,
  kFilepass = 0x002F,
  kBoundsheet = 0x0085,
  kDimension = 0x0200,
  kFormat = 0x041E,
  kXf = 0x00E0,
  kNumber = 0x0203,
  kBoolerr = 0x0205,
  kRk = 0x027E,
  kMulrk = 0x00BD,
  kLabel = 0x0204,
  kLabelSst = 0x00FD,
  kFormula = 0x0006,
  kString = 0x0207,
  kBlank = 0x0201,
  kMulblank = 0x00BE,
};

// The largest sheet the format allows; FreeXL sizes its cell array from the
// dimensions (or the largest cell position) in 32-bit arithmetic.
constexpr std::uint32_t kMaxRows = 65'536;
constexpr std::uint32_t kMaxColumns = 256;
// Four full sheets: 1 GiB of FreeXL's 16-byte cell slots.
constexpr std::uint64_t kMaxDeclaredCells = std::uint64_t{1} << 26;
// Below that, the slots FreeXL allocates are paid for by the cells the file
// holds: 4 Mi slots (64 MiB) for any workbook, and 16 more per cell record.
// A spreadsheet program states each sheet's used range, which its cells
// fill far more densely; a 12 KB file that states four full sheets of a
// few cells would cost 1 GiB. A cell takes 2 bytes of a record at least
// (MULBLANK), so a 1 MB file stays within 192 MiB of slots.
constexpr std::uint64_t kFreeSlots = std::uint64_t{1} << 22;
constexpr std::uint64_t kSlotsPerHeldCell = 16;

std::uint16_t u16(std::string_view s, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) |
                                    (static_cast<unsigned char>(s[at + 1]) << 8));
}
std::uint32_t u32(std::string_view s, std::size_t at) {
  return static_cast<std::uint32_t>(u16(s, at)) | (static_cast<std::uint32_t>(u16(s, at + 2)) << 16);
}
std::uint8_t u8(std::string_view s, std::size_t at) { return static_cast<std::uint8_t>(s[at]); }

std::unexpected<std::string> fail(std::string message) { return std::unexpected(std::move(message)); }

// The bytes FreeXL parses as the workbook stream: `bytes`, of which records
// may start below `limit`.
struct StreamView {
  std::string bytes;
  std::size_t limit = 0;
};

std::expected<StreamView, std::string> freexl_stream(const OleCompoundFile& file) {
  // FreeXL looks only at the first directory sector, in order, and stops
  // at the first workbook entry; a root entry counts only before it.
  const OleEntry* root = nullptr;
  const OleEntry* book = nullptr;
  const auto& entries = file.entries();
  for (std::size_t i = 0; i < entries.size() && i < file.entries_per_sector(); ++i) {
    if (entries[i].name == "Root Entry") root = &entries[i];
    if ((entries[i].name == "Workbook" || entries[i].name == "Book") &&
        entries[i].start != OleCompoundFile::kFreeSector) {
      book = &entries[i];
      break;
    }
  }
  if (book == nullptr) return fail("no workbook stream");
  const std::uint32_t cutoff = file.mini_fat_sectors() > 0 ? file.mini_cutoff() : 0;
  if (book->size > cutoff) {
    auto data = file.read_chain(book->start, book->size);
    if (!data) return std::unexpected(std::move(data.error()));
    return StreamView{std::move(*data), book->size};
  }
  // A small workbook: FreeXL reads it from the start of the root entry's
  // stream, whatever the mini allocation table says.
  if (root == nullptr || root->size == 0) return fail("invalid mini stream");
  auto container = file.read_chain(root->start, root->size);
  if (!container) return std::unexpected(std::move(container.error()));
  if (book->size > container->size()) return fail("workbook stream larger than the mini stream");
  return StreamView{std::move(*container), book->size};
}

// The reads FreeXL makes on each record, mirrored with bounds.
class Scanner {
 public:
  explicit Scanner(std::size_t stream_size) : stream_size_(stream_size) {}

  std::expected<void, std::string> record(std::size_t offset, std::uint16_t type, std::string_view body) {
    if (type == kContinue) {
      return prev_type_ == kSst ? sst_continue(body) : std::expected<void, std::string>{};
    }
    prev_type_ = type;
    if (bof_ != Bof::InSubstream) {
      if (type != kBof || body.size() < 4) return fail("invalid BIFF record");
      if (bof_ == Bof::First) {
        const std::uint16_t v = u16(body, 0);
        if (v != 0x0500 && v != 0x0600) return fail("invalid BIFF record");
        biff8_ = v == 0x0600;
      } else {
        active_ = -1;
        for (std::size_t i = 0; i < sheet_offsets_.size(); ++i) {
          if (sheet_offsets_[i] == offset) {
            active_ = static_cast<int>(i);
            if (active_ != last_active_) std::fill(written_.begin(), written_.end(), false);
            last_active_ = active_;
            break;
          }
        }
      }
      bof_ = Bof::InSubstream;
      return {};
    }
    if (type != kString) pending_text_ = false;
    const std::size_t n = body.size();
    const auto need = [&](bool ok) -> std::expected<void, std::string> {
      if (ok) return {};
      char text[64];
      std::snprintf(text, sizeof text, "damaged record 0x%04X at offset %zu", type, offset);
      return fail(text);
    };
    held_cells_ += cells_in(type, n);
    switch (type) {
      case kEof:
        bof_ = Bof::Expected;
        return {};
      case kFilepass:
        return fail("the workbook is encrypted");
      case kSst:
        return sst_started_ ? sst_continue(body) : sst_start(body);
      case kCodepage:
      case kDatemode:
        return need(n >= 2);
      case kXf:
        return need(n >= 4);
      case kBoundsheet: {
        if (n < 8) return need(false);
        const std::size_t chars = u8(body, 6);
        if (biff8_) {
          if (auto ok = need(8 + chars * (u8(body, 7) != 0 ? 2 : 1) <= n); !ok) return ok;
        } else if (auto ok = need(7 + chars <= n); !ok) {
          return ok;
        }
        sheet_offsets_.push_back(u32(body, 0));
        sheets_.emplace_back();
        return {};
      }
      case kDimension: {
        if (n < (biff8_ ? 12u : 8u)) return need(false);
        const std::uint32_t rows = biff8_ ? u32(body, 4) : u16(body, 2);
        const std::uint32_t columns = u16(body, biff8_ ? 10 : 6);
        if (rows > kMaxRows || columns > kMaxColumns) return fail("sheet dimensions beyond 65536 rows or 256 columns");
        // FreeXL keeps every sheet's cell array until it is closed.
        if (Sheet* sheet = active_sheet()) sheet->has_dimension = true;
        declared_cells_ += std::uint64_t{rows} * columns;
        if (declared_cells_ > kMaxDeclaredCells) return fail("sheets state more than 67108864 cells in all");
        return {};
      }
      case kFormat:
        if (!biff8_) return need(n >= 4 && 3u + u8(body, 3) <= n);  // FreeXL reads the text from byte 3
        return need(n >= 5 && unicode_fits(body, 4, u16(body, 2)));
      case kLabel:
        if (n < 8) return need(false);
        if (auto ok = need(biff8_ ? n >= 9 && unicode_fits(body, 8, u16(body, 6)) : 8u + u16(body, 6) <= n); !ok) {
          return ok;
        }
        return cell(body, 1, false);
      case kNumber:
        return n >= 14 ? cell(body, 1, false) : need(false);
      case kRk:
        return n >= 10 ? cell(body, 1, false) : need(false);
      case kLabelSst:
        return n >= 10 ? cell(body, 1, false) : need(false);
      case kBoolerr:
        return n >= 8 ? cell(body, 1, true) : need(false);
      case kFormula:
        return formula(body);
      case kString:
        return formula_text(body);
      case kMulrk: {
        if (n < 4) return need(false);
        std::uint32_t count = 0;
        for (std::size_t at = 4; at + 6 < n; at += 6) ++count;  // as FreeXL walks it
        return cell(body, count, false);
      }
      default:
        return {};
    }
  }

  std::expected<XlsScan, std::string> take() && {
    XlsScan scan;
    std::uint64_t cells = declared_cells_;
    for (const Sheet& sheet : sheets_) {
      if (!sheet.has_dimension) cells += (sheet.max_row + 1) * (sheet.max_column + 1);
    }
    if (cells > kMaxDeclaredCells) return fail("sheets state more than 67108864 cells in all");
    if (cells > kFreeSlots + kSlotsPerHeldCell * held_cells_) {
      return fail("sheets state " + std::to_string(cells) + " cells but the file holds " + std::to_string(held_cells_));
    }
    // After its parse FreeXL gives each sheet that stated no dimensions its
    // extent, but sizes the cell array of the sheet it read last, each
    // time dropping the array that sheet had without freeing it: up to 16
    // bytes per cell lost on every read (1 GiB at our cap). Only one such
    // sheet, the last one read, is safe.
    std::size_t undeclared = 0;
    bool last_undeclared = false;
    for (std::size_t i = 0; i < sheets_.size(); ++i) {
      if (sheets_[i].has_dimension) continue;
      ++undeclared;
      if (static_cast<int>(i) == last_active_) last_undeclared = true;
    }
    if (last_active_ >= 0 && undeclared > 0 && !(undeclared == 1 && last_undeclared)) {
      return fail("sheets without dimensions other than the last one read");
    }
    for (Sheet& sheet : sheets_) {
      if (auto ok = sheet.compact(); !ok) return std::unexpected(std::move(ok.error()));
      scan.cells.push_back(std::move(sheet.cells));
    }
    return scan;
  }

 private:
  enum class Bof { First, Expected, InSubstream };

  // The cells a record of this type and size holds (0 for other records).
  static std::uint64_t cells_in(std::uint16_t type, std::size_t size) {
    switch (type) {
      case kNumber:
      case kRk:
      case kLabel:
      case kLabelSst:
      case kBoolerr:
      case kFormula:
      case kBlank:
        return 1;
      case kMulrk:
        return size >= 10 ? (size - 6) / 6 : 0;
      case kMulblank:
        return size >= 8 ? (size - 6) / 2 : 0;
      default:
        return 0;
    }
  }

  // A BIFF8 string header at `at` (flags, then FreeXL's reading of the
  // optional fields) and `chars` characters fit in the record.
  static bool unicode_fits(std::string_view body, std::size_t at, std::size_t chars) {
    if (at >= body.size()) return false;
    const std::uint8_t flags = u8(body, at);
    const std::size_t header = 1 + ((flags & 0x04) ? 4 : 0) + ((flags & 0x08) ? 2 : 0);
    return at + header + chars * ((flags & 0x01) ? 2 : 1) <= body.size();
  }

  // The cells FreeXL misreports, kept for one sheet within reach of its
  // cut range: the range starts at the first used row and column, which
  // only ever move up and left, so a cell outside it now stays outside.
  struct Sheet {
    XlsCellMap cells;
    std::uint32_t min_row = UINT32_MAX;
    std::uint32_t min_column = UINT32_MAX;
    std::size_t compact_at = 0;

    // The extent FreeXL gives the sheet when it states no dimensions.
    bool has_dimension = false;
    std::uint64_t max_row = 0;
    std::uint64_t max_column = 0;
    void reach(std::uint32_t row, std::uint32_t column) {
      max_row = std::max<std::uint64_t>(max_row, row);
      max_column = std::max<std::uint64_t>(max_column, column);
    }

    void used(std::uint32_t row, std::uint32_t column) {
      min_row = std::min(min_row, row);
      min_column = std::min(min_column, column);
    }
    std::expected<void, std::string> put(std::uint32_t row, std::uint32_t column, CellValue value) {
      if (!std::holds_alternative<CellEmpty>(value)) used(row, column);
      cells[{row, column}] = std::move(value);
      if (cells.size() >= compact_at + 2 * MAX_TABLE_ROWS * MAX_TABLE_CELLS) return compact();
      return {};
    }
    std::expected<void, std::string> compact() {
      std::size_t text = 0;
      std::erase_if(cells, [&](const auto& c) {
        const bool out = c.first.first - min_row >= MAX_TABLE_ROWS || c.first.second - min_column >= MAX_TABLE_CELLS;
        if (!out) {
          if (const auto* s = std::get_if<std::string>(&c.second)) text += s->size();
        }
        return out;
      });
      compact_at = cells.size();
      if (text > kMaxTableText) {
        return fail("Workbook text exceeds the limit of " + std::to_string(kMaxTableText) + " bytes");
      }
      return {};
    }
  };

  int last_active_ = -1;  // the sheet FreeXL is left reading when its parse ends
  std::vector<bool> written_;  // positions FreeXL's current sheet holds a value at
  Sheet* active_sheet() { return active_ < 0 ? nullptr : &sheets_[static_cast<std::size_t>(active_)]; }

  // A value record of `count` cells from (row, column). FreeXL sizes its
  // cell array from the largest position when a sheet states no dimensions.
  std::expected<void, std::string> cell(std::string_view body, std::uint32_t count, bool boolerr) {
    const std::uint32_t row = u16(body, 0);
    const std::uint32_t column = u16(body, 2);
    // FreeXL widens a sheet without dimensions to the first column even of
    // a record that holds no cell.
    if (column + std::max(count, 1u) > kMaxColumns) return fail("cell beyond column 256");
    // FreeXL stores a date or time cell's text in its own block and never
    // frees the block a later record at the same position replaces; no
    // spreadsheet program writes a cell twice, so such a sheet is refused
    // rather than leak a block per record on every read. Its cell array
    // belongs to the sheet it read last, also in a substream it cannot
    // place, so the positions written are kept until another sheet starts.
    for (std::uint32_t c = column; c < column + count; ++c) {
      const std::size_t at = std::size_t{row} * kMaxColumns + c;
      if (written_.empty()) written_.resize(std::size_t{kMaxRows} * kMaxColumns);
      if (written_[at]) return fail("a cell is written twice");
      written_[at] = true;
    }
    Sheet* sheet = active_sheet();
    if (sheet != nullptr) sheet->reach(row, column + std::max(count, 1u) - 1);
    if (sheet == nullptr || count == 0) return {};
    if (!boolerr) {
      // FreeXL reports these itself.
      sheet->used(row, column);
      for (std::uint32_t c = column; c < column + count; ++c) sheet->cells.erase({row, c});
      return {};
    }
    const std::uint8_t value = u8(body, 6);
    if (u8(body, 7) == 0) return sheet->put(row, column, value != 0);
    return sheet->put(row, column, error_value(value));
  }

  static CellValue error_value(std::uint8_t code) {
    const std::string_view name = biff_error_name(code);
    if (name.empty()) return CellEmpty{};
    return CellError{std::string(name)};
  }

  // A formula's cached result: a number unless its last two bytes are
  // FF FF, then a kind in its first byte (0 text in the next STRING record,
  // 1 boolean, 2 error, 3 empty text) and the value in its third.
  std::expected<void, std::string> formula(std::string_view body) {
    if (body.size() < 20) return {};  // FreeXL ignores formulas; so do we when damaged
    const std::uint32_t row = u16(body, 0);
    const std::uint32_t column = u16(body, 2);
    Sheet* sheet = active_sheet();
    if (sheet == nullptr || column >= kMaxColumns) return {};
    if (u16(body, 12) != 0xFFFF) {
      double number = 0;
      std::uint64_t bits = static_cast<std::uint64_t>(u32(body, 6)) | (static_cast<std::uint64_t>(u32(body, 10)) << 32);
      static_assert(sizeof number == sizeof bits);
      std::memcpy(&number, &bits, sizeof number);
      return sheet->put(row, column, number);
    }
    switch (u8(body, 6)) {
      case 0:
        pending_text_ = true;
        pending_row_ = row;
        pending_column_ = column;
        return sheet->put(row, column, CellEmpty{});  // until its STRING record
      case 1:
        return sheet->put(row, column, u8(body, 8) != 0);
      case 2:
        return sheet->put(row, column, error_value(u8(body, 8)));
      default:
        return sheet->put(row, column, CellEmpty{});
    }
  }

  // The STRING record after a formula with a text result. A text that goes
  // on into CONTINUE records keeps the part this record holds.
  std::expected<void, std::string> formula_text(std::string_view body) {
    Sheet* sheet = active_sheet();
    if (!pending_text_ || sheet == nullptr || body.size() < 2) return {};
    pending_text_ = false;
    const std::size_t chars = u16(body, 0);
    std::string text;
    if (biff8_) {
      if (body.size() < 3) return {};
      const bool wide = (u8(body, 2) & 0x01) != 0;
      const std::string_view data = body.substr(3);
      const std::size_t units = std::min(chars, data.size() / (wide ? 2 : 1));
      for (std::size_t i = 0; i < units; ++i) {
        char32_t c = wide ? u16(data, 2 * i) : u8(data, i);
        if (wide && c >= 0xD800 && c <= 0xDBFF && i + 1 < units) {
          const char32_t low = u16(data, 2 * (i + 1));
          if (low >= 0xDC00 && low <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            ++i;
          }
        }
        if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;
        utf8::append(text, c);
      }
    } else {
      const std::string_view data = body.substr(2, chars);
      for (const char c : data) utf8::append(text, static_cast<unsigned char>(c));
    }
    if (text.empty()) return sheet->put(pending_row_, pending_column_, CellEmpty{});
    return sheet->put(pending_row_, pending_column_, std::move(text));
  }

  // The shared-string table, walked as FreeXL walks it: a string may
  // continue into the next record once; rich-text runs are skipped in the
  // record where the string ends.
  std::expected<void, std::string> sst_start(std::string_view body) {
    if (body.size() < 8) return fail("damaged shared string table");
    sst_count_ = u32(body, 4);
    // FreeXL allocates a slot per announced string; each takes 3 bytes at least.
    if (sst_count_ > stream_size_ / 3 + 1) return fail("shared string table announces more strings than it holds");
    sst_started_ = true;
    return sst_strings(body, 8);
  }

  std::expected<void, std::string> sst_continue(std::string_view body) {
    if (!sst_started_) return {};
    std::size_t at = 0;
    if (pending_chars_ > 0) {
      if (body.empty()) return fail("damaged shared string table");
      const std::size_t left = pending_chars_ - pending_done_;
      const std::size_t bytes = left * ((u8(body, 0) & 0x01) ? 2 : 1);
      // FreeXL copies the rest of the string from this one record.
      if (1 + bytes > body.size()) return fail("shared string continues over more than two records");
      at = 1 + bytes + pending_skip_;
      pending_chars_ = 0;
      ++sst_index_;
    }
    return sst_strings(body, at);
  }

  std::expected<void, std::string> sst_strings(std::string_view body, std::size_t at) {
    const std::size_t n = body.size();
    while (sst_index_ < sst_count_) {
      // FreeXL skips a string's formatting runs inside the record where its
      // text ends; runs that go on past it leave FreeXL reading the next
      // string from a state it never filled (and sizing an allocation from it).
      if (at > n) return fail("shared string formatting runs cross a record boundary");
      if (at == n) return {};
      if (at + 3 > n) return fail("shared string header cut by the record end");
      const std::size_t chars = u16(body, at);
      const std::uint8_t flags = u8(body, at + 2);
      // FreeXL reads the phonetic block's size from two bytes and two
      // uninitialised ones: where it skips to cannot be known.
      if (flags & 0x04) return fail("shared strings with phonetic data are not supported");
      const std::size_t header = at + 3 + ((flags & 0x08) ? 2 : 0);
      if (header > n) return fail("shared string header cut by the record end");
      const std::size_t skip = (flags & 0x08) ? std::size_t{u16(body, at + 3)} * 4 : 0;
      const std::size_t wide = (flags & 0x01) ? 2 : 1;
      const std::size_t available = n - header;
      if (chars * wide > available) {
        pending_chars_ = chars;
        pending_done_ = available / wide;
        pending_skip_ = skip;
        return {};
      }
      at = header + chars * wide + skip;
      ++sst_index_;
    }
    return {};
  }

  std::size_t stream_size_;
  Bof bof_ = Bof::First;
  bool biff8_ = false;
  std::uint16_t prev_type_ = 0;
  int active_ = -1;
  std::uint64_t declared_cells_ = 0;
  std::uint64_t held_cells_ = 0;
  std::vector<std::uint32_t> sheet_offsets_;
  std::vector<Sheet> sheets_;
  bool pending_text_ = false;
  std::uint32_t pending_row_ = 0;
  std::uint32_t pending_column_ = 0;
  bool sst_started_ = false;
  std::uint32_t sst_count_ = 0;
  std::uint32_t sst_index_ = 0;
  std::size_t pending_chars_ = 0;
  std::size_t pending_done_ = 0;
  std::size_t pending_skip_ = 0;
};

}  // namespace

std::string_view biff_error_name(std::uint8_t code) {
  switch (code) {
    case 0x00: return "Null";
    case 0x07: return "Div0";
    case 0x0F: return "Value";
    case 0x17: return "Ref";
    case 0x1D: return "Name";
    case 0x24: return "Num";
    case 0x2A: return "NA";
    case 0x2B: return "GettingData";
    default: return {};
  }
}

std::expected<XlsScan, std::string> scan_xls_workbook(std::string_view bytes) {
  auto file = OleCompoundFile::open(bytes);
  if (!file) return std::unexpected(std::move(file.error()));
  auto stream = freexl_stream(*file);
  if (!stream) return std::unexpected(std::move(stream.error()));
  const std::string_view s = stream->bytes;
  Scanner scanner(stream->limit);
  for (std::size_t at = 0; at + 4 <= stream->limit;) {
    const std::uint16_t type = u16(s, at);
    const std::uint16_t size = u16(s, at + 2);
    if (type == 0 && size == 0) break;  // FreeXL's other end-of-stream mark
    if (at + 4 + size > stream->limit) return fail("record runs past the end of the workbook stream");
    if (auto ok = scanner.record(at, type, s.substr(at + 4, size)); !ok) return std::unexpected(std::move(ok.error()));
    at += 4 + size;
  }
  return std::move(scanner).take();
}

}  // namespace pellorin
