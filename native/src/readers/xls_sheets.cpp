/*
 * Reads a legacy binary workbook into worksheets. The bytes first go through scan_xls_workbook,
 * which can refuse the file and supplies cells of its own for each sheet. The bytes are then
 * written to an anonymous in-memory file, and FreeXL opens it through its /proc path. Each sheet
 * is selected in turn, its claimed dimensions are clamped to BIFF's limits, and its cells are
 * walked row by row into a SheetBuilder, skipping positions the scan supplies. FreeXL's date,
 * date-time and time texts become serial numbers through xls_date_serial, counted from the
 * workbook's 1900 or 1904 epoch, and every open failure becomes a ParseFailed error prefixed "XLS
 * open error: ".
 */
#include "readers/xls_sheets.h"

#include <freexl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "readers/biff_scan.h"

namespace pellorin {
namespace {

// Deleter for the FreeXL handle, so every return path of read_xls_sheets closes it, including the
// one where opening failed.
struct FreexlClose {
  void operator()(const void* handle) const noexcept { freexl_close(handle); }
};
using FreexlPtr = std::unique_ptr<const void, FreexlClose>;

// An anonymous file in memory: FreeXL reads only from a path, and the
// document must not touch the disk.
class MemoryFile {
 public:
  // memfd_create returns -1 on failure; the constructor does not throw, and write reports the
  // failure through errno instead.
  MemoryFile() : fd_(memfd_create("pellorin-xls", MFD_CLOEXEC)) {}
  ~MemoryFile() {
    if (fd_ >= 0) close(fd_);
  }
  // Copies are deleted because the descriptor has a single owner that closes it in the destructor.
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  // Error: the system's description.
  std::expected<std::string, std::string> write(std::string_view bytes) {
    if (fd_ < 0) return std::unexpected(std::string(std::strerror(errno)));
    std::size_t done = 0;
    // Loops because write may accept only part of the bytes; an EINTR retries the same remaining
    // chunk.
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        return std::unexpected(std::string(std::strerror(errno)));
      }
      done += static_cast<std::size_t>(n);
    }
    // FreeXL needs a path, and /proc/self/fd/N reopens this same descriptor's contents, so the
    // path is usable only while this object lives.
    return "/proc/self/fd/" + std::to_string(fd_);
  }

 private:
  int fd_;
};

// Maps FreeXL's result codes to readable messages; an unrecognised code keeps its number in the
// text.
std::string freexl_error_text(int code) {
  switch (code) {
    case FREEXL_FILE_NOT_FOUND: return "file not found";
    case FREEXL_INSUFFICIENT_MEMORY: return "insufficient memory";
    case FREEXL_INVALID_CFBF_HEADER: return "no valid compound file header";
    case FREEXL_CFBF_READ_ERROR: return "compound file read error";
    case FREEXL_CFBF_SEEK_ERROR: return "compound file seek error";
    case FREEXL_CFBF_INVALID_SIGNATURE: return "invalid compound file signature";
    case FREEXL_CFBF_INVALID_SECTOR_SIZE: return "invalid compound file sector size";
    case FREEXL_CFBF_EMPTY_FAT_CHAIN: return "empty allocation table chain";
    case FREEXL_CFBF_ILLEGAL_FAT_ENTRY: return "invalid allocation table entry";
    case FREEXL_BIFF_INVALID_BOF: return "invalid BIFF record";
    case FREEXL_BIFF_INVALID_SST: return "invalid shared string table";
    case FREEXL_BIFF_ILLEGAL_SST_INDEX: return "invalid shared string index";
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND: return "no workbook stream";
    case FREEXL_BIFF_ILLEGAL_SHEET_INDEX: return "invalid sheet index";
    case FREEXL_INVALID_CHARACTER: return "invalid character for the declared code page";
    case FREEXL_UNSUPPORTED_CHARSET: return "unsupported code page";
    case FREEXL_ILLEGAL_CELL_ROW_COL: return "cell outside the sheet";
    case FREEXL_ILLEGAL_RK_VALUE: return "invalid number record";
    case FREEXL_INVALID_MINI_STREAM: return "invalid mini stream";
    case FREEXL_CFBF_ILLEGAL_MINI_FAT_ENTRY: return "invalid mini allocation table entry";
    case FREEXL_CRAFTED_FILE: return "severely corrupted file";
    default: return "FreeXL error " + std::to_string(code);
  }
}

std::unexpected<EngineError> open_error(std::string message) {
  return engine_error(EngineErrorKind::ParseFailed, "XLS open error: " + std::move(message));
}

// Days from 1970-01-01 to the given proleptic Gregorian date.
constexpr std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
  // Shifts the year to start in March so the leap day falls last. E.g. 1970-01-01 becomes year
  // 1969 with month offset 10: era 4, yoe 369, doy 306, doe 135080, and 4*146097 + 135080 - 719468
  // = 0.
  y -= m <= 2;
  // Floor division into 400-year eras of 146097 days each, correct for negative years as well.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Parses exactly `digits` characters from the front of s and consumes them only on success, so a
// short field such as "7-" fails instead of being read partly.
bool read_number(std::string_view& s, std::size_t digits, unsigned& out) {
  if (s.size() < digits) return false;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + digits, out);
  if (ec != std::errc() || p != s.data() + digits) return false;
  s.remove_prefix(digits);
  return true;
}

bool read_char(std::string_view& s, char c) {
  if (s.empty() || s.front() != c) return false;
  s.remove_prefix(1);
  return true;
}

// Turns "HH:MM:SS" into a fraction of a day, e.g. "12:00:00" gives 43200 / 86400 = 0.5; the
// fields' ranges are not checked.
std::optional<double> parse_time(std::string_view& s) {
  unsigned h = 0, m = 0, sec = 0;
  if (!read_number(s, 2, h) || !read_char(s, ':') || !read_number(s, 2, m) || !read_char(s, ':') ||
      !read_number(s, 2, sec)) {
    return std::nullopt;
  }
  return (h * 3600.0 + m * 60.0 + sec) / 86400.0;
}

// Month and day are checked only loosely: any day up to 31 passes for every month.
std::optional<double> parse_date(std::string_view& s, bool system_1904) {
  unsigned y = 0, m = 0, d = 0;
  if (!read_number(s, 4, y) || !read_char(s, '-') || !read_number(s, 2, m) || !read_char(s, '-') ||
      !read_number(s, 2, d) || m < 1 || m > 12 || d < 1 || d > 31) {
    return std::nullopt;
  }
  const std::int64_t days = days_from_civil(y, m, d);
  // 1904 system: days counted from 1904-01-01, so 1904-01-02 gives 1.
  if (system_1904) return static_cast<double>(days - days_from_civil(1904, 1, 1));
  // The 1900 system counts a 29 February 1900 that never was, so from
  // March 1900 on its serials are one day ahead of a plain day count.
  const std::int64_t from_1899_12_31 = days - days_from_civil(1899, 12, 31);
  // E.g. 1900-02-28 gives 59, while 1900-03-01 gives 60 + 1 = 61.
  return static_cast<double>(days >= days_from_civil(1900, 3, 1) ? from_1899_12_31 + 1 : from_1899_12_31);
}

}  // namespace

std::optional<double> xls_date_serial(std::string_view text, bool system_1904) {
  std::string_view s = text;
  // Eight characters can only be a bare time, since a date alone takes ten.
  if (s.size() == 8) {
    auto t = parse_time(s);
    return t && s.empty() ? t : std::nullopt;
  }
  auto date = parse_date(s, system_1904);
  if (!date) return std::nullopt;
  if (s.empty()) return date;
  // A date-time needs exactly one space between date and time, and nothing may follow the seconds.
  if (!read_char(s, ' ')) return std::nullopt;
  auto time = parse_time(s);
  if (!time || !s.empty()) return std::nullopt;
  return *date + *time;
}

namespace {

// The BIFF8 sheet limits, used to clamp whatever the dimensions record claims.
constexpr unsigned int kMaxXlsRows = 65'536;
constexpr unsigned short kMaxXlsColumns = 256;

}  // namespace

Expected<std::vector<Worksheet>> read_xls_sheets(std::string_view bytes) {
  auto scan = scan_xls_workbook(bytes);
  if (!scan) return open_error(scan.error());

  MemoryFile file;
  auto path = file.write(bytes);
  if (!path) return open_error("cannot hold the workbook in memory: " + path.error());

  const void* raw = nullptr;
  const int opened = freexl_open(path->c_str(), &raw);
  FreexlPtr handle(raw);  // closed even when opening failed
  if (opened != FREEXL_OK) return open_error(freexl_error_text(opened));

  unsigned int sheet_count = 0;
  // Starts in the 1900 system, which stays in effect if the date-mode query fails.
  unsigned int date_mode = FREEXL_BIFF_DATEMODE_1900;
  if (const int r = freexl_get_info(raw, FREEXL_BIFF_SHEET_COUNT, &sheet_count); r != FREEXL_OK) {
    return open_error(freexl_error_text(r));
  }
  (void)freexl_get_info(raw, FREEXL_BIFF_DATEMODE, &date_mode);
  const bool system_1904 = date_mode == FREEXL_BIFF_DATEMODE_1904;

  std::vector<Worksheet> sheets;
  // FreeXL takes sheet indexes as unsigned short, so at most 65,536 sheets are read even if the
  // count claims more.
  for (unsigned int i = 0; i < sheet_count && i <= 0xFFFF; ++i) {
    const auto index = static_cast<unsigned short>(i);
    const char* name = nullptr;
    if (const int r = freexl_get_worksheet_name(raw, index, &name); r != FREEXL_OK) {
      return open_error(freexl_error_text(r));
    }
    if (const int r = freexl_select_active_worksheet(raw, index); r != FREEXL_OK) {
      return open_error(freexl_error_text(r));
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (const int r = freexl_worksheet_dimensions(raw, &rows, &columns); r != FREEXL_OK) {
      return open_error(freexl_error_text(r));
    }
    // A damaged dimensions record can claim two billion rows; no BIFF sheet
    // has more than 65,536 rows of 256 columns.
    rows = std::min(rows, kMaxXlsRows);
    columns = std::min(columns, kMaxXlsColumns);
    // Empty map shared by every sheet for which the scan produced no entry.
    static const XlsCellMap kNone;
    // Our reading of the cells FreeXL misreports replaces its own.
    const XlsCellMap& ours = i < scan->cells.size() ? scan->cells[i] : kNone;
    SheetBuilder sheet;
    // Row of the first cell that passes the switch. The MAX_TABLE_ROWS window counts from it, so
    // leading empty rows do not use it up.
    std::optional<unsigned int> first_row;
    // The columns > 0 test skips the whole walk for a sheet with no columns.
    for (unsigned int row = 0; row < rows && columns > 0; ++row) {
      // Rows arrive in order: once past the cut range, none can enter it.
      if (first_row && row - *first_row >= MAX_TABLE_ROWS) break;
      for (unsigned short column = 0; column < columns; ++column) {
        FreeXL_CellValue cell;
        // A cell FreeXL cannot return is skipped rather than failing the sheet.
        if (freexl_get_cell_value(raw, row, column, &cell) != FREEXL_OK) continue;
        // Positions the scan supplies are left out here and added after the walk, so each position
        // gets exactly one value.
        if (!ours.empty() && ours.contains({row, column})) continue;
        switch (cell.type) {
          case FREEXL_CELL_INT:
            sheet.add(row, column, static_cast<std::int64_t>(cell.value.int_value));
            break;
          case FREEXL_CELL_DOUBLE:
            sheet.add(row, column, cell.value.double_value);
            break;
          case FREEXL_CELL_TEXT:
          case FREEXL_CELL_SST_TEXT:
            if (cell.value.text_value != nullptr) sheet.add_shared(row, column, cell.value.text_value);
            break;
          case FREEXL_CELL_DATE:
          case FREEXL_CELL_DATETIME:
          case FREEXL_CELL_TIME: {
            // A missing text becomes empty, which xls_date_serial rejects, so it is stored as an
            // empty string.
            const std::string_view text = cell.value.text_value ? cell.value.text_value : "";
            if (const auto serial = xls_date_serial(text, system_1904)) {
              sheet.add(row, column, CellDateSerial{*serial});
            } else {
              sheet.add(row, column, std::string(text));
            }
            break;
          }
          default:
            // Any other cell type neither adds a value nor starts the row window.
            continue;
        }
        if (!first_row) first_row = row;
      }
    }
    // The scan's cells are added after FreeXL's, for every position the map holds, with no row
    // window applied.
    for (const auto& [position, value] : ours) sheet.add(position.first, position.second, value);
    // A sheet without a name gets an empty one; finish's error is passed on unchanged, without the
    // open-error prefix.
    auto done = std::move(sheet).finish(name ? name : "");
    if (!done) return std::unexpected(std::move(done.error()));
    sheets.push_back(std::move(*done));
  }

  return sheets;
}

}  // namespace pellorin
