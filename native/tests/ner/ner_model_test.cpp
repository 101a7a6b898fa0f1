// ner_detect_names for real: the generated test model through ONNX Runtime
// and the vocabulary built in beside it. The model's words and scores are
// listed in scripts/ner/make_test_model.py.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ner/ner_detect.h"
#include "ner/ner_encoding.h"

namespace pellorin {
namespace {

std::vector<std::string> names(std::string_view text) {
  std::vector<std::string> out;
  std::size_t previous_end = 0;
  for (const NerSpan& s : ner_detect_names(text)) {
    EXPECT_LE(previous_end, s.start) << "spans overlap or are out of order";
    previous_end = s.end;
    out.emplace_back(text.substr(s.start, s.end - s.start));
  }
  return out;
}

using Names = std::vector<std::string>;

TEST(NerDetect, NamesInText) {
  struct Case {
    const char* name;
    std::string text;
    Names found;
  };
  const Case cases[] = {
      {"start and continuation", "Alice Smith met Bob.", {"Alice Smith", "Bob"}},
      {"the lowest token score decides: 0.90 is kept", "Alice Smith Jones said hello", {"Alice Smith Jones"}},
      {"0.851 is kept", "the Alice Moreau", {"Alice Moreau"}},
      {"0.849 drops the whole name", "the Alice Lowe and Bob", {"Bob"}},
      {"word pieces merge into one name", "Jackson said hello", {"Jackson"}},
      {"a continuation without a start opens a name", "Smith met Alice", {"Smith", "Alice"}},
      {"two starts are two names", "Alice Bob", {"Alice", "Bob"}},
      {"another entity class separates names", "Alice Acme Smith", {"Alice", "Smith"}},
      {"unknown words are not names", "Alicia met Bobby", {}},
      {"one letter, digits and symbols are not names", "Q met 42 and \u00D7\u00F7 in x", {}},
      {"two letters are", "Ed said hello", {"Ed"}},
      {"letters beyond ASCII", "Zo\u00EB and \u0396\u03C9\u03AE", {"Zo\u00EB", "\u0396\u03C9\u03AE"}},
      {"punctuation ends a name", "Alice. Smith", {"Alice", "Smith"}},
      {"blank text", " \n\t ", {}},
      {"empty text", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(names(c.text), c.found) << c.name;
}

// `tokens` filler words ("x", one token each) separated by spaces.
std::string filler(std::size_t tokens) {
  std::string s;
  for (std::size_t i = 0; i < tokens; ++i) s += i == 0 ? "x" : " x";
  return s;
}

TEST(NerDetect, OnlyTheFirst64WindowsAreRead) {
  // Each line is exactly one window of 250 tokens: 249 fillers and a name
  // at its end, so every window's last token matters.
  std::string text;
  for (int line = 1; line <= 66; ++line) text += filler(249) + (line == 64 ? " Bob\n" : line > 64 ? " Carol\n" : " Ed\n");
  const Names found = names(text);
  ASSERT_EQ(found.size(), 64u);
  EXPECT_EQ(found.front(), "Ed");
  EXPECT_EQ(found.back(), "Bob");
}

TEST(NerDetect, NamesInEveryBatchAndEveryRow) {
  // Twenty lines of 130 to 250 tokens, so each is a window of its own
  // (three batches, the last one short), with a name at a different place
  // in each.
  const char* const people[] = {"Alice", "Bob", "Carol Smith", "Jackson", "Ed"};
  std::string text;
  Names expected;
  for (std::size_t w = 0; w < 20; ++w) {
    const std::size_t before = 126 + (w * 37) % 80, after = (w * 53) % 40;
    const std::string person = people[w % 5];
    text += filler(before + 1) + " " + person + " " + filler(after + 1) + ".\n";
    expected.push_back(person);
  }
  EXPECT_EQ(names(text), expected);
}

TEST(NerDetect, AnOverlongWordDoesNotCostItsBatchTheNames) {
  // 600 punctuation tokens without white space form one window of their
  // own, longer than the model's 512 positions.
  const std::string text = "Alice said hello.\n" + std::string(600, '-') + "\nBob said hello.";
  EXPECT_EQ(names(text), (Names{"Alice", "Bob"}));
  const auto encoded = ner_encode_window(text, {18, 618});
  ASSERT_TRUE(encoded.has_value());
  EXPECT_EQ(encoded->ids.size(), kNerMaxWindowIds);
}

TEST(NerDetect, SpansAreByteRangesOfTheCallersText) {
  const std::string text = "\u00C0 la Zo\u00EB Smith!";
  const std::vector<NerSpan> spans = ner_detect_names(text);
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans[0].start, text.find("Zo"));
  EXPECT_EQ(spans[0].end, text.find('!'));
  EXPECT_NEAR(spans[0].score, 0.95f, 1e-5);
}

TEST(NerDetect, ConcurrentCallersGetWhatASingleCallerGets) {
  const std::vector<std::string> texts = {
      "Alice Smith met Bob.", "Jackson said hello", "Zo\u00EB and \u0396\u03C9\u03AE", filler(300) + " Carol",
      "Q met 42", "Smith met Alice\nEd said hello", "the Alice Lowe and Bob", "Alice Bob"};
  std::vector<Names> expected;
  for (const std::string& t : texts) expected.push_back(names(t));
  std::vector<Names> got(texts.size());
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < texts.size(); ++i)
    threads.emplace_back([&, i] {
      for (int round = 0; round < 5; ++round) got[i] = names(texts[i]);
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(got, expected);
}

}  // namespace
}  // namespace pellorin
