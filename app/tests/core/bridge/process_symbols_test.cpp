// The engine already in the process (a host that links it). Its own test
// program, since loading libraries globally changes the whole process.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include "core/bridge/ffi_bridge.h"
#include "fake_engine/fake_engine_control.h"
#include "support/qt_printers.h"

namespace pellorin {
namespace {

TEST(ProcessSymbolsTest, AllExportsComeFromTheEngineImage) {
  ASSERT_NE(dlopen(PELLORIN_FREE_STRING_ONLY, RTLD_NOW | RTLD_GLOBAL), nullptr) << dlerror();
  ASSERT_NE(dlopen(PELLORIN_FAKE_ENGINE, RTLD_NOW | RTLD_GLOBAL), nullptr) << dlerror();
  pellorin_test::FakeEngine fake = pellorin_test::FakeEngine::open(PELLORIN_FAKE_ENGINE);
  fake.fake_engine_reset();

  const NativeBindings::LookupPlan processOnly{.searchProcess = true, .searchExecutable = false, .libraryPath = {}};
  const FfiBridge bridge = FfiBridge::create(processOnly);
  ASSERT_FALSE(bridge.isStub());
  fake.fake_engine_set_strings("md", "src", "[]", "{}");
  ASSERT_TRUE(bridge.sanitize(QStringLiteral("x"), SanitizeConfig{}).isSuccess());
  EXPECT_EQ(fake.fake_engine_frees(), 4);
  EXPECT_EQ(fake.fake_engine_outstanding(), 0) << "the engine's strings went to another library's free_string";
}

}  // namespace
}  // namespace pellorin
