// free_string wipes a result string before the memory goes back. Reading
// freed memory proves nothing reliably, so this program puts its own free()
// in front of the C library's (the engine, loaded later, binds to it): when
// the watched block is freed, its first bytes are copied out just before
// the C library gets it. Not built with AddressSanitizer, whose own free()
// must stay the only one.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

#include "capi_fixture.h"

extern "C" void __libc_free(void* p);

namespace {

std::atomic<void*> watched{nullptr};
constexpr std::size_t kSeen = 48;
char seen[kSeen];
std::size_t seen_length = 0;

}  // namespace

extern "C" void free(void* p) {
  void* expected = p;
  if (p != nullptr && watched.compare_exchange_strong(expected, nullptr)) std::memcpy(seen, p, seen_length);
  __libc_free(p);
}

namespace {

using pellorin_test::Engine;
using pellorin_test::text_request;

TEST(FreeString, WipesEachResultStringBeforeFreeingIt) {
  const std::string text = "Mail ann@example.com or bob@example.org about card 4111 1111 1111 1111 today.";
  const SanitizeRequestFfi req = text_request(text);
  const SanitizeResponseFfi r = Engine::get().sanitize(&req);
  ASSERT_EQ(r.status, 0);
  for (char* s : {r.markdown, r.sourceText, r.findingsJson, r.countsJson}) {
    const std::string before = s;
    SCOPED_TRACE(before);
    seen_length = std::min(kSeen, before.size());
    ASSERT_GT(seen_length, 0u);
    std::memset(seen, 'x', sizeof seen);
    watched.store(s);
    Engine::get().free_string(s);
    ASSERT_EQ(watched.load(), nullptr) << "the block never reached free()";
    EXPECT_TRUE(std::all_of(seen, seen + seen_length, [](char c) { return c == 0; }))
        << "freed with its text: " << std::string(seen, seen_length);
  }
}

}  // namespace
