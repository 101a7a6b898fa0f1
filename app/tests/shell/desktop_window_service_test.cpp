// The main window's size: the limits, the saved size read back only when
// whole and in range, and the saving moments.
#include <QMainWindow>
#include <QTest>

#include <gtest/gtest.h>

#include "shell/desktop_window_service.h"
#include "pellorin/app/platform_services.h"
#include "support/fake_platform.h"

namespace pellorin {
namespace {

namespace dws = DesktopWindowService;

// A screen large enough for every size the limits allow, frame included.
const QRect kRoomyScreen(0, 0, 4000, 2400);

// The table checks that a saved size is used only when both keys exist and both hold numbers (the
// string "1500" and NaN are rejected). Each side must also lie within 960x640 to 3840x2160, bounds
// included. Any other case falls back to 1280x840. The limits and the title are asserted on every
// row, whatever the preferences held.
TEST(DesktopWindowServiceTest, ConfigureRestoresOnlyAWholeInRangeSize) {
  struct Row {
    const char* what;
    QVariant width;
    QVariant height;
    QSize expected;
  };
  // Each row is judged as a pair: in "height past the limit", 2161 is one above the 2160 maximum,
  // so the whole size is dropped even though the width 1500 alone would pass.
  const Row rows[] = {
      {"nothing saved", {}, {}, {1280, 840}},
      {"too small", 800.0, 600.0, {1280, 840}},
      {"too large", 4000.0, 2000.0, {1280, 840}},
      {"largest", 3840.0, 2160.0, {3840, 2160}},
      {"smallest", 960.0, 640.0, {960, 640}},
      {"ordinary", 1500.0, 900.0, {1500, 900}},
      {"width only", 1500.0, {}, {1280, 840}},
      {"height only", {}, 900.0, {1280, 840}},
      {"text, not a number", QStringLiteral("1500"), 900.0, {1280, 840}},
      {"not a number", qQNaN(), 900.0, {1280, 840}},
      {"height past the limit", 1500.0, 2161.0, {1280, 840}},
  };
  for (const Row& row : rows) {
    testing::FakePreferences prefs;
    // Only valid variants are inserted, so a default QVariant in the table means the key is
    // absent, not stored as an empty value.
    if (row.width.isValid()) prefs.values.insert(QStringLiteral("window_width"), row.width);
    if (row.height.isValid()) prefs.values.insert(QStringLiteral("window_height"), row.height);
    QMainWindow window;
    // kRoomyScreen leaves room for the largest allowed size plus the frame, so fitting never
    // alters these rows and only the preferences decide the result.
    dws::configure(window, &prefs, kRoomyScreen);
    EXPECT_EQ(window.size(), row.expected) << row.what;
    EXPECT_EQ(window.minimumSize(), QSize(960, 640)) << row.what;
    EXPECT_EQ(window.maximumSize(), QSize(3840, 2160)) << row.what;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Pellorin")) << row.what;
  }
}

// The expected sizes trace the fitting. On 1280x800 the default 1280x840 does not fit, so it is
// cut to the area less the frame allowance, while a saved 1000x700 fits and is kept. On 1440x960
// the default plus the allowance fits and stays. On an 800x600 screen the minimum itself drops to
// the fitted size.
TEST(DesktopWindowServiceTest, TheWindowFitsTheScreenItOpensOn) {
  // Screens given as their usable area (panels already taken off). The
  // window and the frame allowance must fit inside: the title bar and the
  // bottom of the panes stay on the screen.
  const QMargins frame = dws::kFrameAllowance;
  struct Row {
    const char* what;
    QRect available;
    QVariant width;
    QVariant height;
    QSize expected;
    QSize minimum;
  };
  const Row rows[] = {
      {"1280x800, nothing saved", {0, 0, 1280, 800}, {}, {}, QSize(1280, 800).shrunkBy(frame), {960, 640}},
      {"1280x800 under a top panel", {0, 27, 1280, 773}, {}, {}, QSize(1280, 773).shrunkBy(frame), {960, 640}},
      {"1280x800, a saved size from a larger screen", {0, 0, 1280, 800}, 1900.0, 1100.0,
       QSize(1280, 800).shrunkBy(frame), {960, 640}},
      {"1280x800, a saved size that fits", {0, 0, 1280, 800}, 1000.0, 700.0, {1000, 700}, {960, 640}},
      {"1440x960 keeps the default", {0, 0, 1440, 960}, {}, {}, {1280, 840}, {960, 640}},
      {"a screen smaller than the minimum", {0, 0, 800, 600}, {}, {}, QSize(800, 600).shrunkBy(frame),
       QSize(800, 600).shrunkBy(frame)},
      {"second screen to the right", {1920, 0, 1280, 800}, {}, {}, QSize(1280, 800).shrunkBy(frame), {960, 640}},
  };
  for (const Row& row : rows) {
    testing::FakePreferences prefs;
    if (row.width.isValid()) prefs.values.insert(QStringLiteral("window_width"), row.width);
    if (row.height.isValid()) prefs.values.insert(QStringLiteral("window_height"), row.height);
    QMainWindow window;
    dws::configure(window, &prefs, row.available);
    EXPECT_EQ(window.size(), row.expected) << row.what;
    EXPECT_EQ(window.minimumSize(), row.minimum) << row.what;
    // The outer window is rebuilt from its position and the allowance grown around it. contains()
    // then checks it against the real area, offset included, such as the 27-pixel top panel or the
    // second screen starting at x=1920.
    const QRect framed(window.pos(), window.size().grownBy(frame));
    EXPECT_TRUE(row.available.contains(framed)) << row.what << ": " << framed.x() << "," << framed.y() << " "
                                                << framed.width() << "x" << framed.height();
  }
}

// Each side shrinks on its own, and only when size plus margins exceeds the area. With the first
// size, 840+30 is over 800, so the height becomes 770 while 1280+0 fits. With the second, 1000+4
// and 600+32 both fit, so nothing changes. An empty area floors at 1x1.
TEST(DesktopWindowServiceTest, FitToAreaShrinksOnlyWhatDoesNotFit) {
  const QRect screen(0, 0, 1280, 800);
  EXPECT_EQ(dws::fitToArea({1280, 840}, screen, {0, 30, 0, 0}), QSize(1280, 770));
  EXPECT_EQ(dws::fitToArea({1000, 600}, screen, {2, 30, 2, 2}), QSize(1000, 600));
  EXPECT_EQ(dws::fitToArea({3000, 2000}, screen, {}), QSize(1280, 800));
  EXPECT_EQ(dws::fitToArea({1280, 840}, QRect(), {4, 32, 4, 4}), QSize(1, 1)) << "never an empty window";
}

// A desktop of one screen whose usable area is given.
class OneScreen final : public ScreenService {
 public:
  // The same area is returned for any window asked about, including a null one.
  explicit OneScreen(QRect area) : area_(area) {}
  QRect availableGeometry(const QWindow*) const override { return area_; }

 private:
  QRect area_;
};

// The one-argument configure finds both the preferences and the screen through PlatformServices.
// The screen is registered after FakePlatform is built because its constructor resets the
// registry. The empty fake preferences leave the fitted default.
TEST(DesktopWindowServiceTest, TheProgramsOwnConfigureAsksThePlatformForTheScreen) {
  testing::FakePlatform platform;
  PlatformServices::instance().registerScreen(std::make_shared<OneScreen>(QRect(0, 0, 1280, 800)));
  QMainWindow window;
  dws::configure(window);
  EXPECT_EQ(window.size(), QSize(1280, 800).shrunkBy(dws::kFrameAllowance));
}

// A null QRect means the screen is unknown. Unlike fitToArea's 1x1 floor, configure then keeps the
// default size and the normal minimum, with null preferences as well.
TEST(DesktopWindowServiceTest, AnUnknownScreenFitsNothing) {
  QMainWindow window;
  dws::configure(window, nullptr, QRect());
  EXPECT_EQ(window.size(), QSize(1280, 840));
  EXPECT_EQ(window.minimumSize(), QSize(960, 640));
}

TEST(DesktopWindowServiceTest, ConfigureWithoutPreferencesUsesTheDefault) {
  QMainWindow window;
  dws::configure(window, nullptr, kRoomyScreen);
  EXPECT_EQ(window.size(), QSize(1280, 840));
  // The program's icon, not the toolkit's generic one.
  EXPECT_FALSE(window.windowIcon().isNull());
  // Sampling the centre pixel of a 48x48 rendering catches an icon that exists but is fully
  // transparent.
  EXPECT_FALSE(window.windowIcon().pixmap(48, 48).toImage().pixelColor(24, 24).alpha() == 0);
}

// Both keys are written only when the width is at least 960 and the height at least 640. Sizes
// above the maximum are still stored, and readSavedSize later rejects them. The preset 1111x777
// shows when nothing was written.
TEST(DesktopWindowServiceTest, PersistStoresSizesFromTheMinimumUpAndBothTogether) {
  struct Row {
    QSize size;
    bool stored;
  };
  const Row rows[] = {
      {{1500, 900}, true}, {{960, 640}, true}, {{4000, 2500}, true},  // read back as the default
      {{959, 900}, false}, {{1500, 639}, false},
  };
  for (const Row& row : rows) {
    testing::FakePreferences prefs;
    prefs.values.insert(QStringLiteral("window_width"), 1111.0);
    prefs.values.insert(QStringLiteral("window_height"), 777.0);
    QWidget window;
    window.resize(row.size);
    dws::persistSize(window, &prefs);
    const QSize expected = row.stored ? row.size : QSize(1111, 777);
    // The comparison is against a QVariant holding a double, so the value must be stored as a
    // double, not an int.
    EXPECT_EQ(prefs.values.value(QStringLiteral("window_width")), QVariant(double(expected.width())))
        << row.size.width();
    EXPECT_EQ(prefs.values.value(QStringLiteral("window_height")), QVariant(double(expected.height())))
        << row.size.height();
  }
}

// 1777x1001 lies inside the limits, so persistSize stores it and readSavedSize accepts it
// unchanged.
TEST(DesktopWindowServiceTest, SavedSizeRoundTrips) {
  testing::FakePreferences prefs;
  QWidget window;
  window.resize(1777, 1001);
  dws::persistSize(window, &prefs);
  EXPECT_EQ(dws::readSavedSize(&prefs), QSize(1777, 1001));
}

// Persistence is reset before and after, so state left by another test neither blocks this setup
// nor outlives it. Only the first call arms saving, so the second widget's 1600x1000 must never
// appear. The extra 300 ms gives the delayed save time to run inside qWait's event loop.
TEST(DesktopWindowServiceTest, PersistenceIsSetUpOnceAndSavesAfterTheDelay) {
  testing::FakePlatform platform;
  dws::resetPersistenceForTesting();
  QWidget first;
  first.resize(1400, 900);
  QWidget second;
  second.resize(1600, 1000);
  dws::ensurePersistence(first);
  dws::ensurePersistence(second);  // a later build of the root: nothing more
  EXPECT_FALSE(platform.preferences->values.contains(QStringLiteral("window_width"))) << "not before the delay";
  QTest::qWait(dws::kFirstSaveDelayMs + 300);
  EXPECT_EQ(dws::readSavedSize(platform.preferences.get()), QSize(1400, 900));
  dws::resetPersistenceForTesting();
}

}  // namespace
}  // namespace pellorin
