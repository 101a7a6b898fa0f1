// The hub between the windows' engines: a message is delivered after the
// sender's current event, and one that nobody can take answers false
// instead of hanging or reaching a window that is gone.
#include <gtest/gtest.h>

#include <QPromise>

#include <memory>
#include <stdexcept>
#include <vector>

#include "core/channels/window_message_hub.h"
#include "support/await_future.h"

namespace pellorin {
namespace {

using testing::await;

// Returns an already finished future that holds an exception, standing in for a handler whose
// asynchronous answer fails; the hub must turn it into false.
QFuture<bool> failedAnswer() {
  QPromise<bool> p;
  p.start();
  p.setException(std::make_exception_ptr(std::runtime_error("paste failed")));
  p.finish();
  return p.future();
}

TEST(WindowMessageHubTest, ActionsReachTheMainEndAfterTheCurrentEventOrAnswerFalse) {
  enum class End { listening, none, contextGone, throws, answerFails };
  const struct {
    const char* name;
    End end;
    bool answer;
  } rows[] = {
      {"listening", End::listening, true},
      {"no main end", End::none, false},
      {"main end gone", End::contextGone, false},
      {"handler throws", End::throws, false},
      {"answer fails", End::answerFails, false},
  };
  // The hub is a single shared instance, so each row clears its handler at the end to keep it out
  // of later rows and tests.
  auto& hub = WindowMessageHub::instance();
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    auto context = std::make_unique<QObject>();
    int calls = 0;
    // calls counts deliveries; end is captured by value so each row's handler keeps its own mode.
    hub.setActionHandler(context.get(), [&calls, end = r.end](PopupAction) -> QFuture<bool> {
      ++calls;
      if (end == End::throws) throw std::runtime_error("broken");
      if (end == End::answerFails) return failedAnswer();
      return WindowMessageHub::ready(true);
    });
    // Registers and then clears, so there is no main end when the action is sent.
    if (r.end == End::none) hub.setActionHandler(context.get(), {});
    QFuture<bool> answer = hub.sendAction(PopupAction::closed);
    EXPECT_EQ(calls, 0) << "delivered inside the send";
    // The owner is destroyed after the send but before delivery, so the hub must answer false
    // instead of calling the handler.
    if (r.end == End::contextGone) context.reset();
    EXPECT_EQ(await(answer), r.answer);
    hub.setActionHandler(context.get(), {});
  }
}

TEST(WindowMessageHubTest, WindowMessagesReachOnlyALiveWindowOfThatId) {
  auto& hub = WindowMessageHub::instance();
  auto page = std::make_unique<QObject>();
  std::vector<std::int64_t> shown;
  // Only id 3 has a handler, so the send to id 4 answers false.
  hub.setWindowHandler(3, page.get(), [&](const PopupWindowMessage& m) {
    if (const auto* show = std::get_if<ShowPayload>(&m)) shown.push_back(show->payload.redactions);
  });
  InstantSanitizePayload payload;
  payload.redactions = 4;
  EXPECT_EQ(await(hub.sendToWindow(3, ShowPayload{payload})), true);
  EXPECT_EQ(await(hub.sendToWindow(4, ShowPayload{payload})), false);
  // Sent while the window was there, arriving after it went.
  QFuture<bool> late = hub.sendToWindow(3, ShowPayload{payload});
  // The page goes before await lets the queued delivery run, so the late message answers false and
  // shown keeps only the first 4.
  page.reset();
  EXPECT_EQ(await(late), false);
  EXPECT_EQ(shown, std::vector<std::int64_t>{4});
  hub.setWindowHandler(3, nullptr, {});
}

}  // namespace
}  // namespace pellorin
