// The engine already in the process (a host that links it). Its own test
// program, since loading libraries globally changes the whole process.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include "core/bridge/ffi_bridge.h"
#include "fake_engine/fake_engine_control.h"
#include "support/qt_printers.h"

namespace pellorin {
namespace {

// A library exporting only a free_string of its own is loaded globally
// first, then the fake engine: a lookup that takes each export from the
// global scope on its own pairs the engine with the wrong free_string.
class ProcessSymbolsTest : public ::testing::TestWithParam<bool> {
 protected:
  static void SetUpTestSuite() {
    ASSERT_NE(dlopen(PELLORIN_FREE_STRING_ONLY, RTLD_NOW | RTLD_GLOBAL), nullptr) << dlerror();
    ASSERT_NE(dlopen(PELLORIN_FAKE_ENGINE, RTLD_NOW | RTLD_GLOBAL), nullptr) << dlerror();
  }
};

// Parameter: true searches the process's symbols (step 1), false the main
// executable's global scope (step 2); both must bind every export from the
// one image that holds sanitize_document.
TEST_P(ProcessSymbolsTest, AllExportsComeFromTheEngineImage) {
  pellorin_test::FakeEngine fake = pellorin_test::FakeEngine::open(PELLORIN_FAKE_ENGINE);
  fake.fake_engine_reset();

  const NativeBindings::LookupPlan plan{.searchProcess = GetParam(), .searchExecutable = !GetParam(), .libraryPath = {}};
  const FfiBridge bridge = FfiBridge::create(plan);
  ASSERT_FALSE(bridge.isStub());
  fake.fake_engine_set_strings("md", "src", "[]", "{}");
  ASSERT_TRUE(bridge.sanitize(QStringLiteral("x"), SanitizeConfig{}).isSuccess());
  EXPECT_EQ(fake.fake_engine_frees(), 4);
  EXPECT_EQ(fake.fake_engine_outstanding(), 0) << "the engine's strings went to another library's free_string";
}

INSTANTIATE_TEST_SUITE_P(LookupSteps, ProcessSymbolsTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "ProcessSymbols" : "MainExecutable";
                         });

}  // namespace
}  // namespace pellorin
