// A result is the user's document: whatever images or style sheets its
// Markdown names must never be opened, neither by the pane on the GUI
// thread nor by the rendering worker nor by Qt's own fallbacks.
#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "kit/views/markdown_view.h"
#include "shared/text/inert_text_document.h"
#include "support/fake_platform.h"

namespace pellorin {
namespace {

// Watches a FIFO from a thread of its own for as long as it lives: a
// writer can open a FIFO without blocking only once a reader has it open,
// so a successful open means something in the process opened the path.
// The watcher then closes it again, which ends the reader's wait with an
// empty file instead of leaving the test hanging.
class FifoWatch {
 public:
  explicit FifoWatch(const QString& path) : path_(QFile::encodeName(path)) {
    watcher_ = std::thread([this] {
      while (!stop_) {
        const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
          opened_ = true;
          ::close(fd);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
  }
  ~FifoWatch() {
    stop_ = true;
    watcher_.join();
  }
  [[nodiscard]] bool opened() const { return opened_; }

 private:
  QByteArray path_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> opened_{false};
  std::thread watcher_;
};

// Lays the pane out and paints it, as the window would.
QImage paint(MarkdownView& view) {
  view.resize(600, 400);
  view.show();
  testing::drainEvents();
  return view.viewport()->grab().toImage();
}

int reddishPixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() > 200 && c.green() < 60 && c.blue() < 60) ++n;
    }
  return n;
}

struct Names {
  QString absolute;  // /tmp/.../name
  QString relative;  // name, found only against the working folder
};

// The ways a Markdown text can name a local file, each at once and on the
// worker (a text past the render-at-once size).
QList<QString> markdownNaming(const Names& n) {
  const QString filler = QStringLiteral("Line of ordinary report text.\n\n").repeated(200);
  QList<QString> out;
  for (const QString& target : {n.absolute, QUrl::fromLocalFile(n.absolute).toString(), n.relative}) {
    const QString image = QStringLiteral("# Report\n\n![chart](%1)\n\nAfter the chart.\n").arg(target);
    out << image << image + filler;
  }
  return out;
}

// Sets the text and waits until it is laid out: a long text is rendered on
// a worker and arrives later.
[[nodiscard]] bool showRendered(MarkdownView& view, const QString& markdown) {
  bool rendered = markdown.size() <= MarkdownView::kRenderAtOnce;
  const QMetaObject::Connection done =
      QObject::connect(&view, &MarkdownView::renderedMarkdown, [&] { rendered = true; });
  view.setMarkdownText(markdown);
  const bool shown = testing::waitUntil([&] { return rendered; });
  QObject::disconnect(done);
  return shown;
}

TEST(MarkdownViewResources, AFifoNamedAsAnImageIsNeverOpened) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString fifo = dir.filePath(QStringLiteral("chart.png"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  FifoWatch watch(fifo);
  for (const QString& markdown : markdownNaming({fifo, QStringLiteral("chart.png")})) {
    SCOPED_TRACE(markdown.left(60).toStdString());
    MarkdownView view;
    ASSERT_TRUE(showRendered(view, markdown));
    (void)paint(view);
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("After the chart.")));
  }
  QDir::setCurrent(previous);
  EXPECT_FALSE(watch.opened()) << "the pane opened a path the document named";
}

TEST(MarkdownViewResources, ALocalImageNamedByTheDocumentIsNotDrawn) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString png = dir.filePath(QStringLiteral("photo.png"));
  QImage red(120, 120, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(png));
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  for (const QString& markdown : markdownNaming({png, QStringLiteral("photo.png")})) {
    SCOPED_TRACE(markdown.left(60).toStdString());
    MarkdownView view;
    ASSERT_TRUE(showRendered(view, markdown));
    EXPECT_EQ(reddishPixels(paint(view)), 0);
    const QVariant resource = view.document()->resource(QTextDocument::ImageResource, QUrl::fromLocalFile(png));
    EXPECT_EQ(resource.value<QImage>().size(), QSize(1, 1));
  }
  QDir::setCurrent(previous);
}

// Any document the application lays out itself (the rendering worker's, the
// audit report's) answers every kind of resource with something Qt takes
// as loaded, so it never falls back to the file system.
TEST(InertTextDocument, AnswersEveryResourceWithoutOpeningIt) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString fifo = dir.filePath(QStringLiteral("style.css"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  FifoWatch watch(fifo);
  InertTextDocument doc;
  doc.setHtml(QStringLiteral("<html><head><link rel=\"stylesheet\" href=\"%1\"/></head>"
                             "<body><p>Text</p><img src=\"%1\"/><img src=\"file://%1\"/></body></html>")
                  .arg(fifo));
  QImage canvas(400, 300, QImage::Format_ARGB32);
  QPainter painter(&canvas);
  (void)doc.documentLayout()->documentSize();
  doc.drawContents(&painter);
  painter.end();
  for (const int type : {QTextDocument::ImageResource, QTextDocument::StyleSheetResource,
                         QTextDocument::HtmlResource, QTextDocument::MarkdownResource}) {
    const QVariant r = doc.resource(type, QUrl::fromLocalFile(fifo));
    EXPECT_TRUE(r.isValid()) << type;
    EXPECT_FALSE(r.isNull()) << type;
  }
  EXPECT_FALSE(watch.opened());
}

}  // namespace
}  // namespace pellorin
