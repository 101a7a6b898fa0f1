// ZipArchive: a read-only ZIP archive over bytes in memory (libzip).
//
//   auto zip = ZipArchive::open(bytes);            // bytes must outlive zip
//   if (!zip) return fail(zip.error());            // libzip's error text
//   auto entry = zip->read("word/document.xml", kLimit);
//   if (!entry) ...;                               // entry.error(): reason text
//
// Every read is capped: an entry whose declared size is false (a
// decompression bomb) cannot make a read allocate or inflate more than its
// limit plus one byte, and a read's buffer grows with what actually
// inflates, never with the size an entry merely declares. Besides the
// per-entry cap, the archive keeps a running total of everything inflated
// through it and stops a read as soon as that passes its expansion limit
// (by default the document's whole budget, kDocumentInflateBudget); every
// read counts, a second read of the same entry as much as the first, so a
// small file that names one huge entry thousands of times cannot keep a
// reader busy for minutes. Such a failure is Stage::Budget: the document,
// not the entry, is too much, and readers report it as DocumentTooComplex.
// An entry whose stated size its stored bytes could really inflate to, and
// which would pass either limit, is refused before it is inflated.
//
// Ownership: the archive refers to the caller's bytes and never copies
// them. Move-only: the libzip handle has a single owner.
// Thread safety: one archive per thread; distinct archives are independent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <zip.h>

#include "readers/document_budget.h"

namespace pellorin {

struct ZipDiscard {
  void operator()(zip_t* z) const noexcept { zip_discard(z); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipDiscard>;

struct ZipSourceFree {
  void operator()(zip_source_t* s) const noexcept { zip_source_free(s); }
};
using ZipSourcePtr = std::unique_ptr<zip_source_t, ZipSourceFree>;

struct ZipFileClose {
  void operator()(zip_file_t* f) const noexcept { zip_fclose(f); }
};
using ZipFilePtr = std::unique_ptr<zip_file_t, ZipFileClose>;

// Most bytes all reads of one archive may inflate together.
inline constexpr std::size_t kArchiveExpansionLimit = kDocumentInflateBudget;

// Why a read failed: the entry could not be found or opened, inflating it
// failed or passed its own limit (Read), or the archive's reads together
// passed the expansion limit (Budget). The message carries no prefix.
struct ZipReadError {
  enum class Stage : std::uint8_t { Open, Read, Budget };
  Stage stage = Stage::Read;
  std::string message;
};

class ZipArchive {
 public:
  // Reads the central directory. Error: libzip's text ("Not a zip archive").
  // `expansion_limit` bounds all reads together.
  [[nodiscard]] static std::expected<ZipArchive, std::string> open(
      std::string_view bytes, std::size_t expansion_limit = kArchiveExpansionLimit);

  ZipArchive(ZipArchive&&) noexcept = default;
  ZipArchive& operator=(ZipArchive&&) noexcept = default;

  [[nodiscard]] std::uint64_t entry_count() const;

  // The entry named exactly `name` (byte comparison, case-sensitive).
  [[nodiscard]] std::optional<std::uint64_t> find(std::string_view name) const;

  // The entry's name as UTF-8 (libzip decodes names not flagged UTF-8 as
  // code page 437). Error: the archive's error text.
  [[nodiscard]] std::expected<std::string, std::string> name_at(std::uint64_t index) const;

  // Opens and inflates one entry, reading at most `limit` + 1 bytes.
  // Errors: Stage::Open with the archive's text when the entry is missing
  // or cannot be opened; Stage::Read with the read error text,
  // "size exceeded maximum allowed limit of <limit> bytes"; Stage::Budget
  // with "archive expands beyond the total limit of <n> bytes".
  [[nodiscard]] std::expected<std::string, ZipReadError> read(std::string_view name, std::size_t limit);
  [[nodiscard]] std::expected<std::string, ZipReadError> read(std::uint64_t index, std::size_t limit);

  // Opens the entry without reading it: succeeds when libzip can start
  // inflating it. Error: the archive's text.
  [[nodiscard]] std::expected<void, std::string> check_open(std::uint64_t index) const;

  // True once a read failed because all reads together would pass the
  // expansion limit (a read refused for what it would add counts too).
  [[nodiscard]] bool over_budget() const { return budget_passed_; }
  [[nodiscard]] std::size_t expansion_limit() const { return expansion_limit_; }

 private:
  ZipArchive(ZipPtr zip, std::size_t expansion_limit) : zip_(std::move(zip)), expansion_limit_(expansion_limit) {}

  ZipPtr zip_;
  std::size_t expansion_limit_;
  std::size_t inflated_ = 0;
  bool budget_passed_ = false;
};

// "size exceeded maximum allowed limit of <limit> bytes": the text every
// capped read reports for an entry over its limit.
[[nodiscard]] std::string size_limit_message(std::size_t limit);

}  // namespace pellorin
