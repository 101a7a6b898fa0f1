#include "platform/simple_services.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/qt_file_dialogs.h"

namespace pellorin::host {
namespace {

TEST(QSettingsPreferences, ValuesComeBackWithTheirTypesAfterARestart) {
  QTemporaryDir dir;
  const QString ini = dir.filePath("prefs.ini");
  const QList<std::pair<QString, QVariant>> rows{
      {"desktop_instant_sanitize_enabled", false},
      {"window_width", 1180.5},
      {"com.pellorin.theme_mode", QStringLiteral("dark")},
      {"com.pellorin.ocr_languages", QStringList{"en-US", "he", "a\\b\nc"}},
      {"com.pellorin.onboarding_completed", true},
      {"empty_list", QStringList{}},
      {"text_like_a_bool", QStringLiteral("true")},
  };
  {
    QSettingsPreferences prefs(ini);
    for (const auto& [key, value] : rows) prefs.setValue(key, value);
  }
  QSettingsPreferences reread(ini);
  for (const auto& [key, value] : rows) {
    const QVariant got = reread.value(key);
    EXPECT_EQ(got.metaType(), value.metaType()) << key.toStdString();
    EXPECT_EQ(got, value) << key.toStdString();
  }
  EXPECT_FALSE(reread.value("absent").isValid());
  reread.remove("window_width");
  EXPECT_FALSE(QSettingsPreferences(ini).value("window_width").isValid());
}

TEST(QtFileDialogs, FiltersListTheExtensions) {
  EXPECT_EQ(QtFileDialogs::nameFilter({"pdf", "MD"}), "Supported files (*.pdf *.md)");
  EXPECT_EQ(QtFileDialogs::nameFilter({}), "All files (*)");
}

}  // namespace
}  // namespace pellorin::host
