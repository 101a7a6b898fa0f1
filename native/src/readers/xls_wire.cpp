/*
 * Turns the reader program's result into the framed byte stream and parses it back on the engine
 * side. put_size and put_text write little-endian 64-bit counts and length-prefixed texts. Decoder
 * consumes these from the front of a view and refuses any count larger than the remaining bytes
 * could hold. encode_xls_sheets and decode_xls_sheets walk the same nesting of sheets, rows and
 * cells, so a change to one must be mirrored in the other.
 */
#include "readers/xls_wire.h"

#include <cstdint>

namespace pellorin {
namespace {

// Writes eight bytes, lowest first: 300 (0x12C) becomes 2C 01 followed by six zero bytes.
void put_size(std::string& out, std::size_t n) {
  const auto v = static_cast<std::uint64_t>(n);
  for (int i = 0; i < 8; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void put_text(std::string& out, std::string_view s) {
  put_size(out, s.size());
  out += s;
}

// Status byte 0, then the length-prefixed message; every failure is sent this way.
std::string encode_error(std::string_view message) {
  std::string out(1, '\0');
  put_text(out, message);
  return out;
}

// Reads the stream from the front; any false return makes the caller report damaged data.
class Decoder {
 public:
  explicit Decoder(std::string_view in) : in_(in) {}
  // A count of items that take at least `item_bytes` each.
  bool size(std::size_t& n, std::size_t item_bytes = 1) {
    if (in_.size() < 8) return false;
    std::uint64_t v = 0;
    // Assembles the little-endian value from its highest byte down.
    for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(in_[static_cast<std::size_t>(i)]);
    in_.remove_prefix(8);
    // No count can exceed what is left, so a damaged stream (or a reader
    // process taken over by a hostile file) cannot make us allocate wildly.
    if (v > in_.size() / item_bytes) return false;
    n = static_cast<std::size_t>(v);
    return true;
  }
  // Uses the default item_bytes of 1, so the length is at most the bytes left and substr never
  // cuts a text short.
  bool text(std::string& s) {
    std::size_t n = 0;
    if (!size(n)) return false;
    s.assign(in_.substr(0, n));
    in_.remove_prefix(n);
    return true;
  }
  bool byte(char& c) {
    if (in_.empty()) return false;
    c = in_.front();
    in_.remove_prefix(1);
    return true;
  }
  bool done() const { return in_.empty(); }

 private:
  std::string_view in_;
};

}  // namespace

std::string encode_xls_sheets(const Expected<std::vector<Worksheet>>& sheets) {
  if (!sheets) return encode_error(sheets.error().message);
  // Status byte 1 marks a stream of sheets.
  std::string out(1, '\1');
  put_size(out, sheets->size());
  for (const Worksheet& sheet : *sheets) {
    put_text(out, sheet.name);
    put_size(out, sheet.rows.size());
    for (const TableRow& row : sheet.rows) {
      put_size(out, row.size());
      for (const std::string& cell : row) put_text(out, cell);
    }
    // Checked after each whole sheet, so the string can grow past the limit by up to one sheet
    // before the error replaces it.
    if (out.size() > kMaxXlsWireBytes) {
      return encode_error("Workbook text exceeds the limit of " + std::to_string(kMaxTableText) + " bytes");
    }
  }
  return out;
}

Expected<std::vector<Worksheet>> decode_xls_sheets(std::string_view bytes) {
  const auto damaged = [] {
    return engine_error(EngineErrorKind::ParseFailed, "XLS open error: reader process returned damaged data");
  };
  Decoder d(bytes);
  char status = 0;
  if (!d.byte(status)) return damaged();
  if (status == 0) {
    std::string message;
    if (!d.text(message) || !d.done()) return damaged();
    // The reader program can only send text; the one budget it enforces
    // keeps its kind on this side.
    if (message == workbook_text_too_long().error().message) return document_too_complex(std::move(message));
    return engine_error(EngineErrorKind::ParseFailed, std::move(message));
  }
  std::size_t count = 0;
  // Any status other than 0 or 1 counts as damaged data. The minimum size per sheet bounds count
  // before the vector is allocated.
  if (status != 1 || !d.size(count, 16)) return damaged();  // name and row count
  std::vector<Worksheet> sheets(count);
  for (Worksheet& sheet : sheets) {
    std::size_t rows = 0;
    // Each row needs at least its 8-byte cell count, which bounds the resize below.
    if (!d.text(sheet.name) || !d.size(rows, 8)) return damaged();
    sheet.rows.resize(rows);
    for (TableRow& row : sheet.rows) {
      std::size_t cells = 0;
      // Each cell needs at least its 8-byte length prefix.
      if (!d.size(cells, 8)) return damaged();
      row.resize(cells);
      for (std::string& cell : row) {
        if (!d.text(cell)) return damaged();
      }
    }
  }
  // Bytes left over after the last cell also count as damaged data.
  if (!d.done()) return damaged();
  return sheets;
}

}  // namespace pellorin
