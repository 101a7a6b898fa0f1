/*
 * Checks the start-up test for a usable display. displayProblem must give a readable message when
 * X11 would be used without a display, and must say nothing when another platform is chosen,
 * either by a -platform argument or by QT_QPA_PLATFORM. Each variable is changed only for one
 * scope through EnvOverride, which restores the earlier value.
 */
#include "platform/display_check.h"

#include <gtest/gtest.h>

namespace pellorin::host {
namespace {

// Sets an environment variable for one scope.
class EnvOverride {
 public:
  // Records whether the variable was set and its old value before changing it. A null value unsets
  // it. `name` is kept as a pointer, so it must outlive the object.
  EnvOverride(const char* name, const char* value) : name_(name), had_(qEnvironmentVariableIsSet(name)),
                                                        old_(qgetenv(name)) {
    if (value == nullptr) {
      qunsetenv(name);
    } else {
      qputenv(name, value);
    }
  }
  // Restores the exact earlier state: the old value, or no variable at all.
  ~EnvOverride() {
    if (had_) {
      qputenv(name_, old_);
    } else {
      qunsetenv(name_);
    }
  }

 private:
  const char* name_;
  bool had_;
  QByteArray old_;
};

TEST(DisplayCheck, SaysClearlyWhenThereIsNoDisplay) {
  char program[] = "./build/release/bin/pellorin";
  char* argv[] = {program, nullptr};
  // With no platform forced by the environment, the missing DISPLAY alone decides the result.
  EnvOverride platform("QT_QPA_PLATFORM", nullptr);
  {
    EnvOverride display("DISPLAY", nullptr);
    const auto problem = displayProblem(1, argv);
    ASSERT_TRUE(problem.has_value());
    EXPECT_TRUE(problem->contains("no X11 display")) << problem->toStdString();
    // The hint names the program as it was started, not a bare name PATH may not hold.
    EXPECT_TRUE(problem->contains("(xvfb-run ./build/release/bin/pellorin)")) << problem->toStdString();
  }
  {
    // A DISPLAY that is set but unusable is quoted in the message.
    EnvOverride display("DISPLAY", ":4242");
    const auto problem = displayProblem(1, argv);
    ASSERT_TRUE(problem.has_value());
    EXPECT_TRUE(problem->contains("\":4242\"")) << problem->toStdString();
  }
}

TEST(DisplayCheck, OtherPlatformsAreLeftToQt) {
  char program[] = "pellorin";
  char flag[] = "-platform";
  char offscreen[] = "offscreen";
  char* argv[] = {program, flag, offscreen, nullptr};
  EnvOverride display("DISPLAY", nullptr);
  EXPECT_EQ(chosenPlatform(3, argv), "offscreen");
  EXPECT_FALSE(displayProblem(3, argv).has_value());
  EnvOverride platform("QT_QPA_PLATFORM", "wayland");
  // With argc 1 only the program name is read, so the platform comes from QT_QPA_PLATFORM alone.
  EXPECT_FALSE(displayProblem(1, argv).has_value());
}

}  // namespace
}  // namespace pellorin::host
