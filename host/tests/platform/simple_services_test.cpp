#include "platform/simple_services.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QScreen>
#include <QTemporaryDir>

#include <functional>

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

// Writes reach the file on a thread of their own: a burst of them must land
// in the order made, and reads in between see the newest value at once.
TEST(QSettingsPreferences, TheLastOfManyWritesIsWhatTheFileKeeps) {
  QTemporaryDir dir;
  const QString ini = dir.filePath("prefs.ini");
  {
    QSettingsPreferences prefs(ini);
    for (int i = 0; i < 200; ++i) {
      prefs.setValue("window_width", i);
      if (i % 2 == 0) prefs.setValue("theme", QStringLiteral("dark"));
      else prefs.remove("theme");
      ASSERT_EQ(prefs.value("window_width"), QVariant(qint64(i)));
    }
  }
  QSettingsPreferences reread(ini);
  EXPECT_EQ(reread.value("window_width"), QVariant(qint64(199)));
  EXPECT_FALSE(reread.value("theme").isValid());
}

TEST(QtFileDialogs, FiltersListTheExtensions) {
  EXPECT_EQ(QtFileDialogs::nameFilter({"pdf", "MD"}), "Supported files (*.pdf *.md)");
  EXPECT_EQ(QtFileDialogs::nameFilter({}), "All files (*)");
}

// Opening and saving remember a folder each: an export does not move
// where the next document is opened from, nor an opened document where
// the next result is saved. Home before the first choice. The save dialog
// asks about an existing file only when the caller does not ask afterwards.
// Every dialog opens large enough to show names and dates, within its
// screen.
TEST(QtFileDialogs, OpenAndSaveEachStartInTheirOwnLastFolder) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath("sub"));
  ASSERT_TRUE(QDir(dir.path()).mkpath("docs"));
  QtFileDialogs dialogs;
  auto openDialog = [] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* d = qobject_cast<QFileDialog*>(w); d != nullptr && d->isVisible()) return d;
    }
    return static_cast<QFileDialog*>(nullptr);
  };
  struct Step {
    const char* what;
    std::function<QFuture<QString>()> open;
    QString choose;
    QString expectedStart;
    bool confirms;
  };
  const QString sub = dir.filePath("sub");
  const QString docs = dir.filePath("docs");
  auto openOne = [&] {
    return dialogs.openFiles({"Open", {"pdf"}, false}).then([](const QStringList& files) {
      return files.value(0);
    });
  };
  const Step steps[] = {
      {"save, asked after", [&] { return dialogs.saveFile({"Save", "a.md", {"md"}, false}); }, dir.filePath("a.md"),
       QDir::homePath(), false},
      {"open after a save", openOne, docs + "/x.pdf", QDir::homePath(), false},
      {"folder", [&] { return dialogs.chooseDirectory("Folder"); }, sub, dir.path(), true},
      {"save, asked by the dialog", [&] { return dialogs.saveFile({"Save", "b.md", {"md"}}); }, sub + "/b.md", sub, true},
      {"open after an export", openOne, docs + "/y.pdf", docs, false},
  };
  for (const Step& step : steps) {
    QFuture<QString> answer = step.open();
    QFileDialog* d = openDialog();
    ASSERT_NE(d, nullptr) << step.what;
    EXPECT_EQ(QDir(d->directory()).canonicalPath(), QDir(step.expectedStart).canonicalPath()) << step.what;
    const QSize screen = d->screen()->availableGeometry().size();
    EXPECT_EQ(d->size(), QSize(900, 600).boundedTo(screen * 0.9)) << step.what;
    if (d->acceptMode() == QFileDialog::AcceptSave) {
      EXPECT_EQ(!d->testOption(QFileDialog::DontConfirmOverwrite), step.confirms) << step.what;
      Q_EMIT d->fileSelected(step.choose);
    } else if (d->fileMode() == QFileDialog::Directory) {
      Q_EMIT d->fileSelected(step.choose);
    } else {
      Q_EMIT d->filesSelected({step.choose});
    }
    d->close();
    QCoreApplication::processEvents();
    ASSERT_TRUE(answer.isFinished()) << step.what;
    EXPECT_EQ(answer.result(), step.choose) << step.what;
  }
}

}  // namespace
}  // namespace pellorin::host
