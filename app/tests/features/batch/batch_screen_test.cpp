// The batch screen offscreen, over fakes of the document seams.
#include "features/batch/batch_screen.h"

#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include "core/providers/provider_scope.h"
#include "core/screens/batch/batch_notifier.h"
#include "core/screens/batch/batch_test_support.h"
#include "kit/navigator.h"
#include "kit/views/desktop_drop_target.h"
#include "core/seams/document_seams.h"
#include "support/fake_platform.h"
#include "support/test_files.h"

namespace pellorin {
namespace {

using testing::echo;
using testing::fileDoc;
using testing::textDoc;
using testing::waitFor;

// Rows of removed items are deleted later: let that happen before looking.
void settle() {
  // processEvents alone does not run deleteLater; the DeferredDelete pass destroys removed rows,
  // so findChild can no longer see them.
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class BatchScreenTest : public ::testing::Test {
 protected:
  // The fakes go into the scope before the screen is built, so the screen reaches them through its
  // providers.
  void SetUp() override {
    fakes.install(scope);
    stack.resize(1200, 800);
    // The navigator starts with a home page below the batch screen, so leaving the batch route
    // lands on path /.
    nav = new Navigator(&stack, new QLabel(QStringLiteral("home")), {}, scope);
    // Holds any document the screen hands back, so tests can tell whether one came.
    screen = new BatchScreen(scope, [this](const SourceDocument& d) { returned = d; });
    nav->push(screen, QStringLiteral("/batch"));
    stack.show();
  }

  BatchNotifier& batch() { return scope.read(batchProvider); }
  template <typename T = QWidget>
  T* find(const QString& name) {
    settle();
    return screen->findChild<T*>(name);
  }
  bool shown(const QString& name) {
    QWidget* w = find(name);
    // isVisibleTo the screen asks whether the widget would show with its screen, whatever the
    // state of the window.
    return w != nullptr && w->isVisibleTo(screen);
  }

  testing::FakePlatform platform;
  testing::FakeSeams fakes = testing::batchFakes();
  ProviderScope scope;
  QStackedWidget stack;
  Navigator* nav = nullptr;
  // Becomes null once the screen is deleted.
  QPointer<BatchScreen> screen;
  std::optional<SourceDocument> returned;
};

// Builds n pasted documents t0.txt, t1.txt and so on, each with its own text and no file to read.
QList<SourceDocument> texts(int n) {
  QList<SourceDocument> out;
  for (int i = 0; i < n; ++i) out.append(textDoc(QStringLiteral("t%1.txt").arg(i), QStringLiteral("text %1").arg(i)));
  return out;
}

TEST_F(BatchScreenTest, EmptyBatchShowsTheIdlePanelWhoseButtonOpensThePicker) {
  auto* bodies = screen->findChild<QStackedWidget*>();
  ASSERT_TRUE(bodies);
  EXPECT_EQ(bodies->currentWidget()->objectName(), QStringLiteral("batchIdle"));
  EXPECT_FALSE(find<QToolButton>(QStringLiteral("batchClear"))->isVisible());
  find<QPushButton>(QStringLiteral("batchAddFiles"))->click();
  // The idle panel's button asks the source for at most 60 files.
  ASSERT_EQ(fakes.source->pickCalls.size(), 1u);
  EXPECT_EQ(fakes.source->pickCalls.front().limit, 60);
}

TEST_F(BatchScreenTest, AFullBatchHasNoAddFilesUntilOneIsRemoved) {
  // Sixty items fill the batch: the add button is hidden and the total reads 60 / 60, and removing
  // any one row brings it back.
  ASSERT_TRUE(waitFor(batch().addFiles(texts(60))));
  EXPECT_FALSE(shown(QStringLiteral("batchAddMore")));
  EXPECT_EQ(find<QLabel>(QStringLiteral("batchTotalFiles"))->text(), QStringLiteral("60 / 60"));
  EXPECT_EQ(find<QLabel>(QStringLiteral("batchSelectedCount"))->text(), QStringLiteral("60 files selected"));
  find<QToolButton>(QStringLiteral("batchRemove3"))->click();
  ASSERT_TRUE(shown(QStringLiteral("batchAddMore")));
  EXPECT_EQ(find<QLabel>(QStringLiteral("batchTotalFiles"))->text(), QStringLiteral("59 / 60"));
  EXPECT_TRUE(find<QToolButton>(QStringLiteral("batchClear"))->isVisible());
}

TEST_F(BatchScreenTest, WhileExtractingActionsWaitButDropsStillAdd) {
  // With no respond function, each sanitizer call stays pending, holding the item in extraction
  // until the test finishes it.
  fakes.sanitizer->bytesCalls.respond = nullptr;
  fakes.source->files.insert(QStringLiteral("/d/a.docx"), "a");
  (void)batch().addFiles({fileDoc(QStringLiteral("/d/a.docx"), SourceDocumentKind::docx)});
  ASSERT_TRUE(testing::waitUntil([&] { return fakes.sanitizer->bytesCalls.size() == 1; }));
  EXPECT_FALSE(find<QToolButton>(QStringLiteral("batchClear"))->isVisible());
  EXPECT_FALSE(find<QPushButton>(QStringLiteral("batchSanitize"))->isEnabled());
  EXPECT_FALSE(find<QPushButton>(QStringLiteral("batchAddMore"))->isEnabled());
  EXPECT_TRUE(shown(QStringLiteral("batchHeaderBusy")));

  fakes.source->shared.insert(QStringLiteral("/d/n.txt"), textDoc(QStringLiteral("n.txt"), QStringLiteral("n")));
  QMimeData drop;
  drop.setUrls({QUrl::fromLocalFile(QStringLiteral("/d/n.txt"))});
  auto* target = screen->findChild<DesktopDropTarget*>(QStringLiteral("batchDropTarget"));
  ASSERT_TRUE(target);
  // A drop made during extraction is still accepted and added as a second item, even though the
  // other actions are disabled.
  EXPECT_TRUE(target->deliver(drop));
  ASSERT_TRUE(testing::waitUntil([&] { return batch().value().items.size() == 2; }));

  // Finishing the held call ends processing, and sanitize is enabled again.
  fakes.sanitizer->bytesCalls.front().answer.finish(echo("A"));
  ASSERT_TRUE(testing::waitUntil([&] { return !batch().value().processing(); }));
  EXPECT_TRUE(find<QPushButton>(QStringLiteral("batchSanitize"))->isEnabled());
  EXPECT_FALSE(shown(QStringLiteral("batchHeaderBusy")));
}

// One row goes through every stage of its item: what an earlier stage
// showed (the spinner, the accent colour) must not stay behind.
TEST_F(BatchScreenTest, ARowShowsOnlyItsItemsCurrentStage) {
  fakes.sanitizer->bytesCalls.respond = nullptr;
  fakes.source->files.insert(QStringLiteral("/d/a.docx"), "a");
  (void)batch().addFiles({fileDoc(QStringLiteral("/d/a.docx"), SourceDocumentKind::docx)});
  ASSERT_TRUE(testing::waitUntil([&] { return fakes.sanitizer->bytesCalls.size() == 1; }));
  // The row is kept so that later checks show the same widget is updated in place rather than
  // replaced.
  QWidget* row = find(QStringLiteral("batchRow0"));
  auto* status = row->findChild<QLabel*>(QStringLiteral("batchStatusText"));
  auto spinning = [&] {
    for (QWidget* w : row->findChildren<QWidget*>(QStringLiteral("spinner")))
      if (w->isVisibleTo(row)) return true;
    return false;
  };
  EXPECT_TRUE(spinning());
  // A non-empty style sheet is how the accent colour appears.
  EXPECT_FALSE(status->styleSheet().isEmpty()) << "in the accent colour";

  fakes.sanitizer->bytesCalls.front().answer.finish(echo("A"));
  ASSERT_TRUE(testing::waitUntil([&] { return !batch().value().processing(); }));
  EXPECT_EQ(find(QStringLiteral("batchRow0")), row);
  EXPECT_FALSE(spinning());
  // A ready row shows the kind in capitals, a middle dot, then Ready.
  EXPECT_EQ(status->text(), QStringLiteral("DOCX \u00B7 Ready"));
  EXPECT_TRUE(status->styleSheet().isEmpty());
}

// A row lives as long as its item: removing one keeps the other rows (and
// where the list is scrolled to), and each remove button goes on removing
// its own item when the ones above it have gone.
TEST_F(BatchScreenTest, RowsFollowTheirItemsAcrossRemovals) {
  ASSERT_TRUE(waitFor(batch().addFiles(texts(30))));
  // batchRows sits in the scroll area's viewport, so its grandparent is the scroll area itself.
  auto* scroll = find<QWidget>(QStringLiteral("batchRows"))->parentWidget()->parentWidget();
  QScrollBar* bar = static_cast<QScrollArea*>(scroll)->verticalScrollBar();
  // The 30 rows must be laid out before the bar can reach 100.
  ASSERT_TRUE(testing::waitUntil([&] { return bar->maximum() > 100; }));
  bar->setValue(100);
  QPointer<QWidget> third = find(QStringLiteral("batchRow2"));
  QPointer<QToolButton> thirdRemove = find<QToolButton>(QStringLiteral("batchRemove2"));

  // Removing the first row shifts the names down, so the old third row is now batchRow1, and the
  // scroll offset does not move.
  find<QToolButton>(QStringLiteral("batchRemove0"))->click();
  EXPECT_EQ(find(QStringLiteral("batchRow1")), third.data());
  EXPECT_EQ(bar->value(), 100);
  // The old third row's button still removes its own item, t2.txt, leaving t1, t3 and t4 at the
  // front and 28 items in all.
  thirdRemove->click();
  settle();
  EXPECT_TRUE(third.isNull());
  QStringList names;
  for (const BatchItem& item : batch().value().items.mid(0, 3)) names << item.document.name;
  EXPECT_EQ(names, (QStringList{"t1.txt", "t3.txt", "t4.txt"}));
  EXPECT_EQ(find<QLabel>(QStringLiteral("batchSelectedCount"))->text(), QStringLiteral("28 files selected"));
}

TEST_F(BatchScreenTest, OnlyFailedItemsKeepSanitizeDisabled) {
  // The path has no content in the fakes, so its only item fails with the read message and
  // sanitize stays disabled.
  ASSERT_TRUE(waitFor(batch().addFiles({fileDoc(QStringLiteral("/gone.csv"), SourceDocumentKind::csv)})));
  EXPECT_FALSE(find<QPushButton>(QStringLiteral("batchSanitize"))->isEnabled());
  auto* status = find<QWidget>(QStringLiteral("batchRow0"))->findChild<QLabel*>(QStringLiteral("batchStatusText"));
  EXPECT_EQ(status->text(), QStringLiteral("Could not read gone.csv: the file no longer exists."));
}

TEST_F(BatchScreenTest, SanitizeClosesThePageAndReturnsOnlyTheReadyItems) {
  // With one failed and one ready item, sanitize is allowed and hands back only the ready one. Its
  // text is headed by its name, as ## ok.txt, a blank line, then fine, and the page returns to /.
  ASSERT_TRUE(waitFor(batch().addFiles({fileDoc(QStringLiteral("/gone.csv"), SourceDocumentKind::csv),
                                        textDoc(QStringLiteral("ok.txt"), QStringLiteral("fine"))})));
  EXPECT_EQ(find<QLabel>(QStringLiteral("batchReadyCount"))->text(), QStringLiteral("1"));
  auto* status = find<QWidget>(QStringLiteral("batchRow1"))->findChild<QLabel*>(QStringLiteral("batchStatusText"));
  EXPECT_EQ(status->text(), QStringLiteral("TEXT \u00B7 Ready"));
  find<QPushButton>(QStringLiteral("batchSanitize"))->click();
  ASSERT_TRUE(testing::waitUntil([&] { return returned.has_value(); }));
  EXPECT_EQ(returned->name, QStringLiteral("ok.txt"));
  EXPECT_EQ(returned->text, QStringLiteral("## ok.txt\n\nfine"));
  EXPECT_EQ(nav->currentPath(), QStringLiteral("/"));
}

TEST_F(BatchScreenTest, BackReturnsNoDocumentAndTheBatchKeepsItsItems) {
  ASSERT_TRUE(waitFor(batch().addFiles(texts(2))));
  // Back pops the page without calling the return callback, and the batch provider keeps its
  // items.
  find<QToolButton>(QStringLiteral("batchBack"))->click();
  settle();
  EXPECT_EQ(nav->currentPath(), QStringLiteral("/"));
  EXPECT_FALSE(returned);
  EXPECT_EQ(batch().value().items.size(), 2);
}

// Files read from disk by the real intake: one whose content is not what
// its name claims fails in its row with the reason, a real one is labelled
// by its content, and one the engine finds too complex is named as such.
TEST(BatchScreenIntakeTest, EachRowSaysWhyItsFileCouldNotBeRead) {
  testing::FakePlatform platform;
  testing::FakeSeams fakes = testing::batchFakes();
  ProviderScope scope;
  fakes.install(scope);
  const DocumentIntakeService intake;
  // The real intake replaces the fake source, so files are read from disk and their content
  // checked against their names.
  scope.read(documentSourceProvider).source = std::make_shared<IntakeDocumentSource>(intake);
  // Any file whose bytes contain hostile is answered as too complex; every other file is echoed.
  fakes.sanitizer->bytesCalls.respond = [](const testing::FakeSanitizer::BytesCall& call) -> SanitizeResult {
    if (call.bytes.contains("hostile")) {
      return SanitizeFailure{SanitizeErrorCode::documentTooComplex, QStringLiteral("fixed message of the bridge")};
    }
    return echo(call.bytes);
  };
  QTemporaryDir dir;
  QByteArray noise(3 * 1024, '\0');
  // A fixed, repeatable byte pattern that is not a PDF, saved under a .pdf name.
  for (qsizetype i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919 + 13) % 256);
  // fake.docx holds plain text rather than a ZIP package, and scan.docx holds PDF content, so it
  // is labelled PDF by its content and not by its name.
  const std::pair<const char*, QByteArray> files[] = {
      {"broken.pdf", noise},
      {"fake.docx", "Minutes of the meeting.\n"},
      {"scan.docx", "%PDF-1.7\nreal content\n"},
      {"hostile.pdf", "%PDF-1.7\nhostile\n"},
  };
  QStringList paths;
  for (const auto& [name, bytes] : files) {
    paths << dir.filePath(QLatin1String(name));
    testing::put(paths.back(), bytes);
  }
  QStackedWidget stack;
  stack.resize(1200, 800);
  auto* nav = new Navigator(&stack, new QLabel(QStringLiteral("home")), {}, scope);
  auto* screen = new BatchScreen(scope, [](const SourceDocument&) {});
  nav->push(screen, QStringLiteral("/batch"));
  stack.show();
  BatchNotifier& batch = scope.read(batchProvider);
  // Waits for the intake to add all four files, then for every extraction to finish.
  ASSERT_TRUE(waitFor(batch.addDroppedPaths(paths)));
  ASSERT_TRUE(testing::waitUntil([&] { return !batch.value().processing(); }));
  settle();
  const char* const expected[] = {
      "Could not read broken.pdf: the name says PDF, but the content is not a PDF document.",
      "Could not read fake.docx: the name says DOCX, but the content is not a DOCX document (a ZIP package).",
      "PDF \u00B7 Ready",
      "hostile.pdf is too complex to read safely.",
  };
  for (int i = 0; i < 4; ++i) {
    QWidget* row = screen->findChild<QWidget*>(QStringLiteral("batchRow%1").arg(i));
    ASSERT_NE(row, nullptr) << i;
    EXPECT_EQ(row->findChild<QLabel*>(QStringLiteral("batchStatusText"))->text(), QString::fromUtf8(expected[i]));
  }
  // No file goes to recognition, in particular not the one the engine called too complex.
  EXPECT_TRUE(fakes.recognizer->calls.empty()) << "a file too complex to read is not rendered for recognition either";
}

TEST(BatchRouteTest, TheRouteEmptiesTheBatch) {
  ProviderScope scope;
  testing::batchFakes().install(scope);
  ASSERT_TRUE(waitFor(scope.read(batchProvider).addFiles(texts(3))));
  // Building the route empties a batch that already holds three items.
  std::unique_ptr<QWidget> page(buildBatchRoute(scope, {}));
  EXPECT_FALSE(scope.read(batchProvider).value().hasFiles());
}

}  // namespace
}  // namespace pellorin
