// The engine built without a model: name recognition is unavailable and
// deep scan changes nothing, while everything else still works.
#include <gtest/gtest.h>

#include "capi_fixture.h"

namespace {

using pellorin_test::Engine;
using pellorin_test::Result;
using pellorin_test::sanitize_text;

TEST(DeepScanWithoutModel, UnavailableAndHarmless) {
  EXPECT_EQ(Engine::get().ner_available(), 0u);
  const Result r = sanitize_text("Alice Smith wrote to alice@example.com",
                                 [](SanitizeRequestFfi& req) { req.deepScan = 1; });
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.markdown, "Alice Smith wrote to [EMAIL_1]");
  EXPECT_EQ(r.counts, R"({"EMAIL":1})");
  EXPECT_EQ(Engine::get().ner_available(), 0u);
}

}  // namespace
