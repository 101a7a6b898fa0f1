/*
 * Reads a sector-based container whose header starts with kSignature. open checks the header,
 * gathers the allocation table from the sector numbers listed in the header and in a chain of
 * extension sectors, then follows the directory chain through that table to collect each 128-byte
 * entry's name, type, start and size. read_chain later follows the same table from a start sector
 * to assemble one stream. Each sector number is checked against the count of whole sectors before
 * use, and each chain walk is bounded by that count.
 */
#include "readers/ole_compound_file.h"

#include <algorithm>

namespace pellorin {
namespace {

constexpr std::string_view kSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
// The header is only read up to byte 512; with 4096-byte sectors, the rest of the first sector is
// never read.
constexpr std::size_t kHeaderSize = 512;
constexpr std::size_t kHeaderDifatEntries = 109;
constexpr std::size_t kEntrySize = 128;

std::uint16_t u16(std::string_view s, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) |
                                    (static_cast<unsigned char>(s[at + 1]) << 8));
}
std::uint32_t u32(std::string_view s, std::size_t at) {
  return static_cast<std::uint32_t>(u16(s, at)) | (static_cast<std::uint32_t>(u16(s, at + 2)) << 16);
}

std::unexpected<std::string> fail(std::string message) { return std::unexpected(std::move(message)); }

}  // namespace

std::string_view OleCompoundFile::sector(std::uint32_t n) const {
  // Sector numbers start after the header block: with 512-byte sectors, sector 0 is bytes 512 to
  // 1023, and sector 3 starts at byte 2048.
  return bytes_.substr((static_cast<std::size_t>(n) + 1) * sector_size_, sector_size_);
}

std::expected<OleCompoundFile, std::string> OleCompoundFile::open(std::string_view bytes) {
  if (bytes.size() < kHeaderSize || !bytes.starts_with(kSignature)) return fail("no compound file header");
  OleCompoundFile file;
  file.bytes_ = bytes;
  const std::uint16_t shift = u16(bytes, 30);
  if (shift != 9 && shift != 12) return fail("invalid compound file sector size");
  file.sector_size_ = 1u << shift;
  // Only whole sectors count: a sector cut short by the end of the file is
  // not there.
  const std::size_t whole = bytes.size() / file.sector_size_;
  if (whole < 1) return fail("compound file without sectors");
  // The header block is one of the whole blocks, hence the minus one, and the cap keeps every
  // valid number below kEndOfChain. A 5000-byte file with 512-byte sectors has 9 whole blocks, so
  // sectors 0 to 7, and its last 392 bytes are ignored.
  file.sector_count_ = static_cast<std::uint32_t>(std::min<std::size_t>(whole - 1, kEndOfChain - 1));
  file.mini_cutoff_ = u32(bytes, 56);
  file.mini_fat_sectors_ = u32(bytes, 64);

  // The allocation table: the sectors the header lists, then those listed
  // by the chain of extension sectors (each ends with the next one's number).
  const std::uint32_t per_sector = file.sector_size_ / 4;
  std::vector<std::uint32_t> fat_sectors;
  const auto add_fat_sector = [&](std::uint32_t n) -> bool {
    // Rejects a number past the file, and caps the list at one entry per sector, so a malformed
    // header cannot make it grow without bound.
    if (n >= file.sector_count_ || fat_sectors.size() >= file.sector_count_) return false;
    fat_sectors.push_back(n);
    return true;
  };
  for (std::size_t i = 0; i < kHeaderDifatEntries; ++i) {
    const std::uint32_t n = u32(bytes, 76 + 4 * i);
    if (n == kFreeSector) continue;
    if (!add_fat_sector(n)) return fail("compound file allocation table sector outside the file");
  }
  const std::uint32_t difat_count = u32(bytes, 72);
  if (difat_count > file.sector_count_) return fail("compound file allocation table chain longer than the file");
  std::uint32_t next = u32(bytes, 68);
  for (std::uint32_t block = 0; block < difat_count; ++block) {
    if (next >= file.sector_count_) return fail("compound file allocation table chain leaves the file");
    const std::string_view s = file.sector(next);
    bool ended = false;
    // In each extension sector, the last slot holds the next extension sector's number; the other
    // slots list allocation table sectors, and free slots are skipped.
    for (std::uint32_t i = 0; i < per_sector; ++i) {
      const std::uint32_t n = u32(s, 4 * i);
      if (n == kEndOfChain) {
        ended = true;
        break;
      }
      if (i == per_sector - 1) {
        next = n;
      } else if (n != kFreeSector && !add_fat_sector(n)) {
        return fail("compound file allocation table sector outside the file");
      }
    }
    // An end marker is accepted only in the last block the header counts; meeting it earlier means
    // the chain is shorter than stated.
    if (ended && block + 1 != difat_count) return fail("compound file allocation table chain ends early");
  }
  if (fat_sectors.empty()) return fail("compound file without an allocation table");
  file.fat_.reserve(fat_sectors.size() * per_sector);
  for (const std::uint32_t n : fat_sectors) {
    const std::string_view s = file.sector(n);
    // Entry k of the table holds the successor of sector k in its chain.
    for (std::uint32_t i = 0; i < per_sector; ++i) file.fat_.push_back(u32(s, 4 * i));
  }

  // The directory: its chain has no stated length, so it may visit each
  // sector at most once.
  std::uint32_t dir = u32(bytes, 48);
  for (std::uint32_t visited = 0; dir != kEndOfChain; ++visited) {
    // The fat_.size() check keeps the successor lookup at the end of the loop in range, and the
    // visited count stops a chain that loops.
    if (dir >= file.sector_count_ || dir >= file.fat_.size() || visited >= file.sector_count_) {
      return fail("compound file directory chain leaves the file or loops");
    }
    const std::string_view s = file.sector(dir);
    for (std::size_t at = 0; at + kEntrySize <= s.size(); at += kEntrySize) {
      const std::string_view e = s.substr(at, kEntrySize);
      const std::uint16_t name_bytes = u16(e, 64);
      if (name_bytes > 64 || name_bytes % 2 != 0) return fail("directory entry with an invalid name length");
      OleEntry entry;
      // Names are two-byte little-endian units that stop at the first zero; any unit at 0x80 or
      // above becomes '?'.
      for (std::size_t i = 0; i + 1 < name_bytes; i += 2) {
        const std::uint16_t c = u16(e, i);
        if (c == 0) break;
        entry.name += c < 0x80 ? static_cast<char>(c) : '?';
      }
      entry.type = static_cast<std::uint8_t>(e[66]);
      entry.start = u32(e, 116);
      entry.size = u32(e, 120);
      file.entries_.push_back(std::move(entry));
    }
    dir = file.fat_[dir];
  }
  if (file.entries_.empty()) return fail("compound file without a directory");
  return file;
}

std::expected<std::string, std::string> OleCompoundFile::read_chain(std::uint32_t start, std::uint32_t size) const {
  // The count is rounded up: a size of 1000 with 512-byte sectors needs 2 sectors, which are read
  // as 1024 bytes and cut to 1000. A size of 0 reads nothing and returns empty text, whatever
  // start is.
  const std::size_t needed = (static_cast<std::size_t>(size) + sector_size_ - 1) / sector_size_;
  if (needed > sector_count_) return fail("compound file chain longer than the file");
  std::string out;
  out.reserve(needed * sector_size_);
  std::uint32_t n = start;
  for (std::size_t i = 0; i < needed; ++i) {
    if (n >= sector_count_ || n >= fat_.size()) return fail("compound file chain leaves the file");
    out += sector(n);
    n = fat_[n];
  }
  // A chain that goes on past its size would also loop forever: a sector
  // has one successor, so a chain that ends cannot revisit a sector.
  if (needed > 0 && n != kEndOfChain) return fail("compound file chain does not end where its size says");
  out.resize(size);
  return out;
}

}  // namespace pellorin
