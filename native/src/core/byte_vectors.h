// Sixteen bytes at a time, for the scans that pass over long stretches of
// ordinary text looking for a rare byte (a control character, a blank
// line, a byte above 0x7F).
//
//   for (; i + 16 <= n; i += 16)
//     if (bytes::any(bytes::load(p + i) == '\n')) break;   // then byte by byte
//
// GCC's vector extension: the compiler emits the target's own vector
// instructions (SSE2 on x86-64, NEON on ARM) or scalar code where there are
// none, so there is no per-target code here. Wider vectors than the
// target's own are split into slow scalar code, hence sixteen bytes.
// Lanes are signed: bytes from 0x80 up compare below zero.
//
// Thread safety: pure functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pellorin::bytes {

using Vector = signed char __attribute__((vector_size(16)));
inline constexpr std::size_t kWidth = sizeof(Vector);

// The 16 bytes at `p` (any alignment).
[[nodiscard]] inline Vector load(const char* p) noexcept {
  Vector v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Whether any lane of a comparison's result is set.
[[nodiscard]] inline bool any(Vector v) noexcept {
  std::uint64_t w[2];
  std::memcpy(w, &v, sizeof w);
  return (w[0] | w[1]) != 0;
}

}  // namespace pellorin::bytes
