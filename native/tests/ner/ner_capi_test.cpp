// Deep scan end to end through the C interface, on the engine built with
// the generated test model (PELLORIN_NATIVE_PATH names that library).
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "capi_fixture.h"

namespace {

using pellorin_test::Engine;
using pellorin_test::Result;
using pellorin_test::sanitize_text;

// Runs sanitize_text with deepScan set to 1. The allowlist is attached only when it is non-empty,
// as a pointer into the caller's string plus its byte length, so that string has to stay alive for
// the whole sanitize_text call.
Result deep_scan(const std::string& text, const std::string& allowlist = "") {
  return sanitize_text(text, [&](SanitizeRequestFfi& r) {
    r.deepScan = 1;
    if (!allowlist.empty()) {
      r.allowlist = allowlist.c_str();
      r.allowlistLength = static_cast<uint32_t>(allowlist.size());
    }
  });
}

// ner_available reports 1 only in the engine built with the test model.
TEST(DeepScan, TheModelIsAvailable) { EXPECT_EQ(Engine::get().ner_available(), 1u); }

TEST(DeepScan, NamesAreReplaced) {
  struct Case {
    const char* name;
    std::string text;
    std::string allowlist;
    std::string markdown;
    std::string counts;
  };
  // Counts tally occurrences, not distinct names: "Alice Smith" twice gives NAME 2 but one number.
  // When "Alice Lowe" is spared, Bob becomes NAME_1, so numbering follows the names actually
  // replaced. The expected counts JSON lists EMAIL before NAME.
  const Case cases[] = {
      {"names become NAME tokens", "Alice Smith met Bob.", "", "[NAME_1] met [NAME_2].", R"({"NAME":2})"},
      {"a repeated name keeps its number", "Alice Smith met Alice Smith.", "", "[NAME_1] met [NAME_1].",
       R"({"NAME":2})"},
      {"an uncertain token spares the whole name", "the Alice Lowe and Bob", "", "the Alice Lowe and [NAME_1]",
       R"({"NAME":1})"},
      {"implausible spans stay", "Q met 42 and \u00D7\u00F7", "", "Q met 42 and \u00D7\u00F7", "{}"},
      {"allowlisted names stay", "Alice met Bob", "Bob", "[NAME_1] met Bob", R"({"NAME":1})"},
      {"names beside other findings", "Mail Alice at alice@example.com", "", "Mail [NAME_1] at [EMAIL_1]",
       R"({"EMAIL":1,"NAME":1})"},
      {"blank text", "  \n ", "", "  \n ", "{}"},
  };
  for (const Case& c : cases) {
    const Result r = deep_scan(c.text, c.allowlist);
    // ASSERT stops the test at the first failing status, because markdown and counts mean nothing
    // without a successful call.
    ASSERT_EQ(r.status, 0) << c.name;
    EXPECT_EQ(r.markdown, c.markdown) << c.name;
    EXPECT_EQ(r.counts, c.counts) << c.name;
  }
}

TEST(DeepScan, FindingsNameEachDistinctName) {
  const Result r = deep_scan("Alice Smith met Bob and Alice Smith.");
  ASSERT_EQ(r.status, 0);
  // Findings hold one entry per distinct name with its index, while redactions counts every
  // replaced occurrence: Alice Smith twice and Bob once make 3.
  EXPECT_EQ(r.findings,
            R"([{"kind":"NAME","index":1,"original":"Alice Smith","replacement":"[NAME_1]"},)"
            R"({"kind":"NAME","index":2,"original":"Bob","replacement":"[NAME_2]"}])");
  EXPECT_EQ(r.redactions, 3u);
}

TEST(DeepScan, OffLeavesNamesAlone) {
  // No callback is given, so deepScan keeps its default and the names pass through with empty
  // counts.
  const Result r = sanitize_text("Alice Smith met Bob.");
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.markdown, "Alice Smith met Bob.");
  EXPECT_EQ(r.counts, "{}");
}

TEST(DeepScan, EightThreadsAtOnce) {
  // The threads make the process's first deep scans, so loading the model
  // and each thread's vocabulary happen concurrently too.
  const std::vector<std::string> texts = {
      "Alice Smith met Bob.", "Jackson said hello", "Zo\u00EB and \u0396\u03C9\u03AE", "Carol Smith Jones",
      "Q met 42",             "Smith met Alice\nEd said hello", "the Alice Lowe and Bob", "Alice Bob"};
  // Each thread writes only its own slot of got, so no lock is needed, and join happens before any
  // slot is read.
  std::vector<std::string> got(texts.size());
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < texts.size(); ++i)
    threads.emplace_back([&, i] {
      for (int round = 0; round < 3; ++round) got[i] = deep_scan(texts[i]).markdown;
    });
  for (std::thread& t : threads) t.join();
  // Once all threads have finished, a single-threaded scan of each text must give the same
  // markdown as the concurrent one.
  for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(got[i], deep_scan(texts[i]).markdown) << texts[i];
  // One absolute result is pinned, so outputs that merely agree with each other while all being
  // wrong still fail.
  EXPECT_EQ(got[0], "[NAME_1] met [NAME_2].");
}

}  // namespace
