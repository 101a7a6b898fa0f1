// RankBpeEncoding: a byte-pair encoder driven by a rank table, the way the
// OpenAI encodings define it.
//
//   auto enc = RankBpeEncoding::create(rank_file, pattern);
//   if (!enc) ...;                          // enc.error(): what was wrong
//   auto n = enc->count(text);              // number of tokens
//
// The text is cut into pieces with the encoding's pre-split pattern; a
// piece that is itself a token is one token, any other piece is merged
// from single bytes upwards, always merging the adjacent pair whose joined
// bytes have the lowest rank (the leftmost pair on a tie). This is the
// "ordinary" encoding: special-token texts are plain text.
//
// Long pieces are merged with a heap over a linked list of parts, so one
// huge piece (a megabyte of the same letter) costs O(n log n), not O(n^2).
//
// Thread safety: immutable after create(); any number of threads may encode
// at once (pattern matching uses per-thread scratch).
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/regex.h"

namespace pellorin {

class RankBpeEncoding {
 public:
  // `rank_file`: one line per token, "<base64 bytes> <rank>", ranks unique.
  // `pattern`: the pre-split pattern in the published (Rust regex) syntax;
  // "\s" and "\S" mean Unicode White_Space there and are translated so
  // PCRE2 agrees exactly. The rank file is copied into the encoding.
  // Errors: a malformed line, a duplicate token, a pattern PCRE2 rejects.
  [[nodiscard]] static std::expected<RankBpeEncoding, std::string> create(std::string_view rank_file,
                                                                          std::string_view pattern);

  RankBpeEncoding(RankBpeEncoding&&) noexcept;
  RankBpeEncoding& operator=(RankBpeEncoding&&) noexcept;
  ~RankBpeEncoding();

  // Token count of `text`. Text that is not well-formed UTF-8 is counted
  // after lossy decoding. Errors: the pattern matcher failed (a resource
  // limit), with PCRE2's message; a single piece of 4 GiB or more.
  [[nodiscard]] std::expected<std::uint64_t, std::string> count(std::string_view text) const;

  // The token ids (ranks) of `text`, appended to `out`. Errors as count().
  [[nodiscard]] std::expected<void, std::string> encode(std::string_view text,
                                                        std::vector<std::uint32_t>& out) const;

  [[nodiscard]] std::size_t rank_count() const noexcept;

 private:
  struct Impl;
  explicit RankBpeEncoding(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace pellorin
