#include "readers/zip_archive.h"

#include <algorithm>

namespace pellorin {
namespace {

// zip_error_t owns a lazily built message; fini releases it.
struct ZipError {
  zip_error_t error;
  ZipError() { zip_error_init(&error); }
  ~ZipError() { zip_error_fini(&error); }
  ZipError(const ZipError&) = delete;
  ZipError& operator=(const ZipError&) = delete;
  std::string text() { return zip_error_strerror(&error); }
};

std::string archive_error(zip_t* zip) { return zip_error_strerror(zip_get_error(zip)); }

constexpr std::size_t kReadChunk = 64 * 1024;

// Deflate's best case turns one stored byte into at most 1032 (258-byte
// matches coded in two bits); no honest deflated entry exceeds that ratio.
constexpr zip_uint64_t kMaxDeflateRatio = 1032;
constexpr zip_uint64_t kMaxBelievedCompressed = zip_uint64_t{1} << 40;  // keeps the product in range

}  // namespace

std::string size_limit_message(std::size_t limit) {
  return "size exceeded maximum allowed limit of " + std::to_string(limit) + " bytes";
}

std::expected<ZipArchive, std::string> ZipArchive::open(std::string_view bytes, std::size_t expansion_limit) {
  ZipError error;
  ZipSourcePtr source(zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error.error));
  if (!source) return std::unexpected(error.text());
  zip_t* zip = zip_open_from_source(source.get(), ZIP_RDONLY, &error.error);
  if (zip == nullptr) return std::unexpected(error.text());
  source.release();  // the archive owns its source from here on
  return ZipArchive(ZipPtr(zip), expansion_limit);
}

std::uint64_t ZipArchive::entry_count() const {
  const zip_int64_t n = zip_get_num_entries(zip_.get(), 0);
  return n < 0 ? 0 : static_cast<std::uint64_t>(n);
}

std::optional<std::uint64_t> ZipArchive::find(std::string_view name) const {
  // libzip wants a terminated name; a name with a NUL inside names nothing.
  if (name.find('\0') != std::string_view::npos) return std::nullopt;
  const std::string z(name);
  const zip_int64_t i = zip_name_locate(zip_.get(), z.c_str(), 0);
  if (i < 0) return std::nullopt;
  return static_cast<std::uint64_t>(i);
}

std::expected<std::string, std::string> ZipArchive::name_at(std::uint64_t index) const {
  const char* name = zip_get_name(zip_.get(), index, 0);
  if (name == nullptr) return std::unexpected(archive_error(zip_.get()));
  return std::string(name);
}

std::expected<void, std::string> ZipArchive::check_open(std::uint64_t index) const {
  ZipFilePtr file(zip_fopen_index(zip_.get(), index, 0));
  if (!file) return std::unexpected(archive_error(zip_.get()));
  return {};
}

std::expected<std::string, ZipReadError> ZipArchive::read(std::string_view name, std::size_t limit) {
  const std::optional<std::uint64_t> index = find(name);
  if (!index) {
    ZipError error;
    zip_error_set(&error.error, ZIP_ER_NOENT, 0);
    return std::unexpected(ZipReadError{ZipReadError::Stage::Open, error.text()});
  }
  return read(*index, limit);
}

std::expected<std::string, ZipReadError> ZipArchive::read(std::uint64_t index, std::size_t limit) {
  const auto fail = [](std::string message) {
    return std::unexpected(ZipReadError{ZipReadError::Stage::Read, std::move(message)});
  };
  ZipFilePtr file(zip_fopen_index(zip_.get(), index, 0));
  if (!file) return std::unexpected(ZipReadError{ZipReadError::Stage::Open, archive_error(zip_.get())});

  // The declared size is only a claim: trusting it let a 243-byte entry
  // claiming 255 MiB cost that much room before one byte was inflated. It
  // is believed up to what the stored bytes could inflate to with deflate
  // (at most 1032:1); beyond that the buffer grows with the data itself.
  const auto over_budget = [&] {
    budget_passed_ = true;
    return std::unexpected(ZipReadError{
        ZipReadError::Stage::Budget,
        "archive expands beyond the total limit of " + std::to_string(expansion_limit_) + " bytes"});
  };
  const std::size_t budget_left = inflated_ > expansion_limit_ ? 0 : expansion_limit_ - inflated_;
  std::size_t reserve = std::min({limit, kReadChunk, budget_left + 1});
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(zip_.get(), index, 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) != 0) {
    zip_uint64_t believable = kReadChunk;
    const bool compressed_size_known = (st.valid & ZIP_STAT_COMP_SIZE) != 0 && st.comp_size < kMaxBelievedCompressed;
    if (compressed_size_known) believable = std::max<zip_uint64_t>(believable, st.comp_size * kMaxDeflateRatio);
    // A size the stored bytes can really inflate to is taken at its word
    // when it is too much: inflating a few hundred megabytes only to learn
    // what the header said costs seconds. A smaller claim changes nothing,
    // the reads below stop at the limits whatever an entry holds.
    if (compressed_size_known && st.size <= believable) {
      if (st.size > budget_left) return over_budget();
      if (st.size > limit) return fail(size_limit_message(limit));
    }
    reserve = static_cast<std::size_t>(std::min<zip_uint64_t>({st.size, believable, limit, budget_left + 1}));
  }

  std::string out;
  out.reserve(reserve);
  char spill[kReadChunk];
  for (;;) {
    if (inflated_ > expansion_limit_) return over_budget();
    // Read straight into the reserved room, a chunk at a time so no more is
    // zero-filled than the next read can use; once that room is used up,
    // go on through a small buffer and let the string grow, so an honest
    // entry never reallocates just to see its end. One byte past the limit
    // is enough to know the entry is too large.
    const std::size_t room = limit + 1 - out.size();
    const std::size_t reserved = out.capacity() - out.size();
    zip_int64_t got = 0;
    if (reserved > 0) {
      const std::size_t want = std::min({room, reserved, kReadChunk});
      // The room is filled by the read, never zeroed first.
      out.resize_and_overwrite(out.size() + want, [&](char* data, std::size_t size) {
        got = zip_fread(file.get(), data + size - want, want);
        return size - want + static_cast<std::size_t>(std::max<zip_int64_t>(got, 0));
      });
    } else {
      got = zip_fread(file.get(), spill, std::min(room, kReadChunk));
      if (got > 0) out.append(spill, static_cast<std::size_t>(got));
    }
    if (got < 0) return fail(zip_error_strerror(zip_file_get_error(file.get())));
    inflated_ += static_cast<std::size_t>(got);
    if (inflated_ > expansion_limit_) return over_budget();
    if (out.size() > limit) return fail(size_limit_message(limit));
    if (got == 0) break;
  }
  return out;
}

}  // namespace pellorin
