// The name recognizer's per-thread vocabulary slot. This build carries no
// vocabulary (the test model is linked into other programs), so the slot is
// absent, and an absent slot must not cost a parse per call.
#include <gtest/gtest.h>

#include <thread>

#include "ner/ner_vocabulary.h"
#include "tokens/tokenizer_slots.h"

namespace pellorin {
namespace {

TEST(NerVocabularySlot, AnAbsentSlotIsNotRetried) {
  std::thread t([] {
    const std::uint64_t before = tokenizer_definition_parses();
    const Tokenizer* first = tokenizer_ner_tls_init();
    const std::uint64_t after_first = tokenizer_definition_parses();
    EXPECT_EQ(after_first - before, 1u);
    EXPECT_EQ(tokenizer_ner_tls_init(), first);
    EXPECT_EQ(tokenizer_definition_parses(), after_first);
  });
  t.join();
}

}  // namespace
}  // namespace pellorin
