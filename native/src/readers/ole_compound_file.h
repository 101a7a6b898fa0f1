// OleCompoundFile: the directory and the sector chains of an OLE compound
// file (the container of legacy Office documents), read from memory.
//
//   auto file = OleCompoundFile::open(bytes);
//   if (!file) ...;                       // file.error(): what is wrong
//   for (const OleEntry& e : file->entries()) ...
//   auto data = file->read_chain(entry.start, entry.size);
//
// Every sector number, chain and size comes from the file and is checked
// against it before use: a chain that loops, leaves the file, or does not
// end exactly where its size says is an error, never a read outside
// `bytes`. Only regular sectors are read; streams below the mini-stream
// cut-off live inside the root entry's stream, which the caller reads as a
// chain and cuts itself.
//
// Lifetime: the object keeps a view of `bytes`, which must outlive it.
// Thread safety: const methods may run concurrently.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace pellorin {

struct OleEntry {
  std::string name;  // UTF-16 name; characters beyond ASCII become '?'
  std::uint8_t type = 0;     // 1 storage, 2 stream, 5 root
  std::uint32_t start = 0;   // first sector
  std::uint32_t size = 0;    // low 32 bits of the stream size
};

class OleCompoundFile {
 public:
  static constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
  static constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;

  // Errors: "no compound file header", "invalid compound file sector size",
  // "compound file ... chain ..." (allocation table, directory) and
  // "directory entry with an invalid name length".
  [[nodiscard]] static std::expected<OleCompoundFile, std::string> open(std::string_view bytes);

  // Directory entries in directory order (entry i lies in directory sector
  // i / entries_per_sector()).
  [[nodiscard]] const std::vector<OleEntry>& entries() const { return entries_; }
  [[nodiscard]] std::uint32_t sector_size() const { return sector_size_; }
  [[nodiscard]] std::uint32_t entries_per_sector() const { return sector_size_ / 128; }
  // The header's mini-stream cut-off and its count of mini-table sectors.
  [[nodiscard]] std::uint32_t mini_cutoff() const { return mini_cutoff_; }
  [[nodiscard]] std::uint32_t mini_fat_sectors() const { return mini_fat_sectors_; }

  // The first `size` bytes of the chain from `start`, which must hold
  // exactly the sectors those bytes need. Error: "compound file chain ...".
  [[nodiscard]] std::expected<std::string, std::string> read_chain(std::uint32_t start, std::uint32_t size) const;

 private:
  OleCompoundFile() = default;
  [[nodiscard]] std::string_view sector(std::uint32_t n) const;

  std::string_view bytes_;
  std::uint32_t sector_size_ = 512;
  std::uint32_t sector_count_ = 0;
  std::uint32_t mini_cutoff_ = 0;
  std::uint32_t mini_fat_sectors_ = 0;
  std::vector<std::uint32_t> fat_;
  std::vector<OleEntry> entries_;
};

}  // namespace pellorin
