// What other applications read from the clipboard after a copy: the text
// as UTF8_STRING, exactly, however it was handed to the clipboard.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

#include "platform/qt_clipboard.h"
#include "platform/x11_selection_reader.h"

namespace pellorin::host {
namespace {

TEST(QtClipboardX11, OtherApplicationsReadTheCopiedTextExactly) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X server";
  const QString mixed = QStringLiteral("caf\u00E9 \U0001F600 \u05E9\u05DC\u05D5\u05DD\n");
  const struct {
    const char* name;
    QString text;
    bool asUtf8;
  } cases[] = {
      {"short, as UTF-16", mixed, false},
      {"short, as UTF-8 bytes", mixed, true},
      // Larger than one X request: the reader assembles the increments.
      {"long, as UTF-8 bytes", mixed.repeated(40'000), true},
  };
  QtClipboard clipboard;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.asUtf8) {
      clipboard.setUtf8Text(c.text.toUtf8());
    } else {
      clipboard.setText(c.text);
    }
    // Another client's read, served by this process's event loop.
    QFuture<std::optional<QString>> read = QtConcurrent::run([] { return readX11ClipboardText(10'000); });
    QElapsedTimer clock;
    clock.start();
    while (!read.isFinished() && clock.elapsed() < 15'000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(read.isFinished());
    const std::optional<QString> got = read.result();
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->size(), c.text.size());
    EXPECT_TRUE(*got == c.text);
  }
}

}  // namespace
}  // namespace pellorin::host
