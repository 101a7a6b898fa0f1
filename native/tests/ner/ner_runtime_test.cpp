// The ONNX Runtime layer and model loading, on the generated test model.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "ner/breakable_mutex.h"
#include "ner/ner_resources.h"
#include "ner/ner_spans.h"
#include "ner/ner_state.h"
#include "ner/onnx_runtime.h"

namespace pellorin {
namespace {

// Reads the whole file in binary mode into a string, then copies its bytes out as std::byte.
std::vector<std::byte> read_bytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  const std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto* p = reinterpret_cast<const std::byte*>(s.data());
  return {p, p + s.size()};
}

// Ids of the generated vocabulary (the standard prefix, then its word list).
constexpr std::int64_t kCls = 101, kSep = 102, kPad = 0, kAlice = 104, kSmith = 114;

// The function-local statics create the environment and the session once, on first use, and share
// them across all tests in the fixture. session() calls env() first, so the environment always
// exists before the session that is built on it.
struct Runtime : ::testing::Test {
  static onnx::Environment& env() {
    static onnx::Environment e = *onnx::Environment::create();
    return e;
  }
  static const onnx::Session& session() {
    static const onnx::Session s = *onnx::Session::from_bytes(env(), read_bytes(PELLORIN_NER_TEST_MODEL), 3);
    return s;
  }
};

TEST_F(Runtime, RunsOverOurBuffersAndReadsTheLogits) {
  // Two rows of four positions: [CLS] Alice Smith [SEP], and [CLS] Smith [SEP] followed by one
  // padding id whose mask is 0.
  std::vector<std::int64_t> ids = {kCls, kAlice, kSmith, kSep, kCls, kSmith, kSep, kPad};
  std::vector<std::int64_t> mask = {1, 1, 1, 1, 1, 1, 1, 0};
  const std::int64_t shape[] = {2, 4};
  auto id_tensor = onnx::tensor_over(ids, shape);
  auto mask_tensor = onnx::tensor_over(mask, shape);
  ASSERT_TRUE(id_tensor && mask_tensor);
  // The tensors are views over ids and mask, so both vectors must outlive the run. Inputs and the
  // output are chosen by name.
  auto out = session().run({"input_ids", "attention_mask"}, {id_tensor->get(), mask_tensor->get()}, "logits");
  ASSERT_TRUE(out) << out.error().message;
  auto view = onnx::read_float_tensor(out->get());
  ASSERT_TRUE(view) << view.error().message;
  // The output is 2 rows × 4 positions × 9 classes = 72 floats. A position counts across both
  // rows, so position 5 is row two's index 1, read with subspan(5 * 9, 9).
  EXPECT_EQ(view->shape, (std::vector<std::int64_t>{2, 4, 9}));
  ASSERT_EQ(view->values.size(), 72u);
  struct Expect {
    std::size_t position;
    std::uint8_t tag;
    float score;
  };
  // Masked padding yields nine equal logits. The softmax is then 1/9 each, and the tie goes to
  // class 0, which is Other.
  const Expect expected[] = {
      {1, kNerTagStart, 0.99f},         // Alice
      {2, kNerTagContinuation, 0.95f},  // Smith
      {5, kNerTagContinuation, 0.95f},  // Smith, second row
      {7, kNerTagOther, 1.0f / 9},      // padding: all logits masked to 0
  };
  for (const Expect& e : expected) {
    const NerTagScore ts = ner_softmax(view->values.subspan(e.position * 9, 9));
    EXPECT_EQ(ts.tag, e.tag) << e.position;
    EXPECT_NEAR(ts.score, e.score, 1e-5) << e.position;
  }
}

// Every failure comes back as an error value rather than an exception: an unknown input name, an
// unknown output name, fewer names than tensors, a shape of 3 elements over 2 values, and 513
// positions against the model's 512.
TEST_F(Runtime, ErrorsAreValues) {
  std::vector<std::int64_t> ids(2, kCls), mask(2, 1);
  const std::int64_t shape[] = {1, 2};
  auto id_tensor = onnx::tensor_over(ids, shape);
  auto mask_tensor = onnx::tensor_over(mask, shape);
  ASSERT_TRUE(id_tensor && mask_tensor);
  EXPECT_FALSE(session().run({"input_ids", "mask"}, {id_tensor->get(), mask_tensor->get()}, "logits"));
  EXPECT_FALSE(session().run({"input_ids", "attention_mask"}, {id_tensor->get(), mask_tensor->get()}, "scores"));
  EXPECT_FALSE(session().run({"input_ids"}, {id_tensor->get(), mask_tensor->get()}, "logits"));
  const std::int64_t wrong_shape[] = {1, 3};
  EXPECT_FALSE(onnx::tensor_over(ids, wrong_shape));
  // Like the real model, the test model has 512 positions.
  std::vector<std::int64_t> long_ids(513, kCls), long_mask(513, 1);
  const std::int64_t long_shape[] = {1, 513};
  auto long_id_tensor = onnx::tensor_over(long_ids, long_shape);
  auto long_mask_tensor = onnx::tensor_over(long_mask, long_shape);
  ASSERT_TRUE(long_id_tensor && long_mask_tensor);
  EXPECT_FALSE(
      session().run({"input_ids", "attention_mask"}, {long_id_tensor->get(), long_mask_tensor->get()}, "logits"));
  // An int64 tensor is not read as floats.
  EXPECT_FALSE(onnx::read_float_tensor(id_tensor->get()));
}

// load_ner_model returns a state for empty, half-length or non-model bytes as well; only
// available() tells them apart from a working model.
TEST(NerLoad, OnlyAWorkingModelMakesTheStateAvailable) {
  const std::vector<std::byte> model = read_bytes(PELLORIN_NER_TEST_MODEL);
  std::vector<std::byte> truncated(model.begin(), model.begin() + static_cast<std::ptrdiff_t>(model.size() / 2));
  const std::string text = "not a model";
  const auto* garbage = reinterpret_cast<const std::byte*>(text.data());
  EXPECT_TRUE(load_ner_model(model)->available());
  EXPECT_FALSE(load_ner_model({})->available());
  EXPECT_FALSE(load_ner_model(truncated)->available());
  EXPECT_FALSE(load_ner_model({garbage, text.size()})->available());
}

// The built-in model's size is compared with the test model file's size, and ner_state returns the
// same object on every call.
TEST(NerLoad, TheBuiltInModelIsTheLinkedOne) {
  EXPECT_EQ(ner_builtin_model().size(), read_bytes(PELLORIN_NER_TEST_MODEL).size());
  EXPECT_TRUE(ner_state().available());
  EXPECT_EQ(&ner_state(), &ner_state());
}

// An exception that escapes the callable marks the mutex broken and propagates to the caller.
// Every later run_locked refuses to run its callable and returns false, so runs stops at 2.
TEST(NerLock, AHolderThatUnwindsBreaksTheLock) {
  BreakableMutex m;
  int runs = 0;
  EXPECT_TRUE(m.run_locked([&] { ++runs; }));
  EXPECT_THROW(m.run_locked([&] {
    ++runs;
    throw std::runtime_error("fault");
  }),
               std::runtime_error);
  EXPECT_TRUE(m.broken());
  EXPECT_FALSE(m.run_locked([&] { ++runs; }));
  EXPECT_EQ(runs, 2);
}

// The exception never reaches run_locked, so the call returns true and the lock stays usable.
TEST(NerLock, AnExceptionCaughtInsideDoesNotBreakIt) {
  BreakableMutex m;
  EXPECT_TRUE(m.run_locked([] {
    try {
      throw std::runtime_error("handled");
    } catch (const std::runtime_error&) {
    }
  }));
  EXPECT_FALSE(m.broken());
}

}  // namespace
}  // namespace pellorin
