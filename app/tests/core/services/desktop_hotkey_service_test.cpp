// The hot-key flow and the desktop-integration client against a fake host
// on the window's channel registry and a fake clipboard.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPromise>

#include <vector>

#include "pellorin/app/app_engine.h"
#include "core/providers/app_providers.h"
#include "core/channels/window_message_hub.h"
#include "core/services/desktop_hotkey_service.h"
#include "core/services/input_limits.h"
#include "core/services/desktop_integration.h"
#include "support/await_future.h"
#include "support/fake_platform.h"

namespace pellorin {
namespace {

using testing::await;
using testing::FakePlatform;

// A cancelled future counts as not finished, so a flow that was cut short fails the check instead
// of passing.
bool finishes(QFuture<void> future) {
  return testing::spinUntil([&] { return future.isFinished(); }, 10000) && !future.isCanceled();
}

constexpr char kChannel[] = "com.pellorin/desktop_integration";

// The host side of the channel: answers as the X11 host would and records
// the calls. The copy chord "copies" `selection` onto the fake clipboard.
struct FakeHost {
  // Each call's method name is appended to calls before it is answered, so tests can check which
  // host steps ran and in what order. Methods not listed here get notImplemented.
  explicit FakeHost(MethodChannelRegistry& registry, testing::FakeClipboard& clipboard) {
    registry.setMethodCallHandler(QString::fromLatin1(kChannel), ChannelSide::host,
                                  [this, &clipboard](const MethodCall& call, MethodReply reply) {
                                    calls.append(call.method);
                                    if (call.method == u"caps") return reply.success(caps);
                                    if (call.method == u"registerHotkey") {
                                      registerArgs = call.arguments;
                                      return reply.success(registerAnswer);
                                    }
                                    if (call.method == u"injectCopySelection") {
                                      // With no selection set, the copy chord leaves the clipboard
                                      // as it was, which the flow treats as nothing selected.
                                      if (selection) clipboard.text = *selection;
                                      return reply.success(copyAnswer);
                                    }
                                    if (call.method == u"finishReplace") return reply.success(pasteAnswer);
                                    if (call.method == u"beginCapture" || call.method == u"cancelCapture" ||
                                        call.method == u"unregisterHotkey") {
                                      return reply.success();
                                    }
                                    reply.notImplemented();
                                  });
  }
  // Both capabilities are on by default, so registration and keystroke injection are allowed
  // unless a test changes this.
  QVariantMap caps{{QStringLiteral("hotkeyAvailable"), true}, {QStringLiteral("injectKeystrokes"), true}};
  bool registerAnswer = true;
  bool copyAnswer = true;
  bool pasteAnswer = true;
  std::optional<QString> selection;
  QVariant registerArgs;
  QStringList calls;
};

// The "[clean] " prefix and the count of 2 let tests tell a sanitized payload from the original
// text.
SanitizeSuccess successFor(const QString& text) {
  SanitizeSuccess s;
  s.markdown = QStringLiteral("[clean] ") + text;
  s.redactions = 2;
  return s;
}

class HotkeyFlowTest : public ::testing::Test {
 protected:
  // Wires the service to fakes: the engine reaches the FakeHost through the attached registry,
  // name detection is off, and the sanitizer and presenter record what they get. Both hand back
  // futures that are already finished, so each flow runs without real engine or window work.
  HotkeyFlowTest() {
    engine.attachChannel(QString::fromLatin1(kChannel), channels);
    service().setNamesDetected([] { return false; });
    service().setSanitizer([this](QString text, SanitizeConfig) {
      sanitized.append(text);
      QPromise<SanitizeResult> p;
      p.start();
      if (sanitizeFails) {
        // The failure text here is what appears after the colon in kNotSanitized.
        p.addResult(SanitizeResult(SanitizeFailure{SanitizeErrorCode::unknown,
                                                   QStringLiteral("A custom rule hit its search limit")}));
      } else {
        p.addResult(SanitizeResult(successFor(text)));
      }
      p.finish();
      return p.future();
    });
    service().setPresenter([this](const InstantSanitizePayload& payload) {
      presented.append(payload);
      QPromise<void> p;
      p.start();
      p.finish();
      return p.future();
    });
  }

  // Both services come from the engine's provider scope, so they use the channel attached in the
  // constructor.
  DesktopHotkeyService& service() { return scope.read(desktopHotkeyProvider); }
  DesktopIntegration& desktop() { return scope.read(desktopIntegrationProvider); }

  FakePlatform platform;
  // The main window's engine with the host's channel attached.
  std::shared_ptr<MethodChannelRegistry> channels = std::make_shared<MethodChannelRegistry>();
  MethodChannelRegistry& registry = *channels;
  AppEngine engine{QStringList{}};
  ProviderScope& scope = engine.scope();
  // Members are initialised in declaration order; host must follow platform and registry because
  // it binds to both at construction.
  FakeHost host{registry, *platform.clipboard};
  QStringList sanitized;
  QList<InstantSanitizePayload> presented;
  bool sanitizeFails = false;
};

struct FlowCase {
  const char* name;
  // std::nullopt means the clipboard holds no text at all, which differs from an empty string.
  std::optional<QString> previous;  // clipboard before the press
  std::optional<QString> selection;  // what the copy chord puts there
  bool copyAnswer;
  bool sanitizeFails;
  InstantSanitizeOutcome outcome;
  std::optional<QString> clipboardAfter;
  const char* notice;  // shown instead of a result; null for a result
};

constexpr char kNothingSelected[] = "Nothing was selected. Select some text, then press Ctrl+Shift+S again.";
constexpr char kNotSanitized[] =
    "The selection could not be sanitized: A custom rule hit its search limit. Nothing was pasted and your clipboard "
    "is as it was before.";

TEST_F(HotkeyFlowTest, OutcomesClipboardAndNotices) {
  // Worked cases: "copy refused" still puts "copied anyway" on the clipboard, but the refused
  // answer makes the flow put back "before". With "same" before and after, the clipboard never
  // changes and counts as nothing selected. A whitespace-only copy is also nothing, and an absent
  // previous text is restored as absent.
  const FlowCase cases[] = {
      {"delivered keeps the copied selection", u"before"_qs, u"Mail a@b.example"_qs, true, false,
       InstantSanitizeOutcome::delivered, u"Mail a@b.example"_qs, nullptr},
      {"whitespace-only selection restores", u"before"_qs, u" \n\t "_qs, true, false,
       InstantSanitizeOutcome::captureFailed, u"before"_qs, kNothingSelected},
      {"unchanged clipboard", u"same"_qs, u"same"_qs, true, false, InstantSanitizeOutcome::captureFailed, u"same"_qs,
       kNothingSelected},
      {"copy refused restores", u"before"_qs, u"copied anyway"_qs, false, false,
       InstantSanitizeOutcome::captureFailed, u"before"_qs, kNothingSelected},
      {"empty previous text comes back", u""_qs, u"   "_qs, true, false, InstantSanitizeOutcome::captureFailed,
       u""_qs, kNothingSelected},
      {"no previous text: cleared", std::nullopt, u"   "_qs, true, false, InstantSanitizeOutcome::captureFailed,
       std::nullopt, kNothingSelected},
      {"a copy that empties the clipboard is undone", u"before"_qs, u""_qs, true, false,
       InstantSanitizeOutcome::captureFailed, u"before"_qs, kNothingSelected},
      {"no previous text, selection taken", std::nullopt, u"x"_qs, true, false, InstantSanitizeOutcome::delivered,
       u"x"_qs, nullptr},
      {"sanitize failure restores", u"before"_qs, u"text"_qs, true, true, InstantSanitizeOutcome::sanitizeFailed,
       u"before"_qs, kNotSanitized},
      {"sanitize failure without previous text clears", std::nullopt, u"secret"_qs, true, true,
       InstantSanitizeOutcome::sanitizeFailed, std::nullopt, kNotSanitized},
  };
  for (const FlowCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform.clipboard->text = c.previous;
    host.selection = c.selection;
    host.copyAnswer = c.copyAnswer;
    sanitizeFails = c.sanitizeFails;
    host.calls.clear();
    presented.clear();
    // await gives an empty outer optional on timeout; the inner optional is empty only when a
    // press was dropped.
    const auto outcome = await(service().runFlow());
    ASSERT_TRUE(outcome.has_value() && outcome->has_value());
    EXPECT_EQ(**outcome, c.outcome);
    EXPECT_EQ(platform.clipboard->text, c.clipboardAfter);
    // beginCapture always comes first, before the copy chord is injected.
    EXPECT_EQ(host.calls.first(), u"beginCapture"_qs);
    // The capture is kept only for the pop-up's action.
    EXPECT_EQ(host.calls.contains(u"cancelCapture"_qs), c.outcome != InstantSanitizeOutcome::delivered);
    // Exactly one presentation per press: a result, or a notice with empty sanitized and original
    // texts.
    ASSERT_EQ(presented.size(), 1);
    EXPECT_EQ(presented[0].notice, c.notice ? QString::fromUtf8(c.notice) : QString());
    if (c.notice) {
      EXPECT_TRUE(presented[0].sanitized.isEmpty() && presented[0].original.isEmpty());
    }
    // The flow counts as ended once the pop-up is shown, even though the user has not answered
    // yet.
    EXPECT_FALSE(service().isRunning());
    // The user answers the pop-up, so the next press starts afresh.
    ASSERT_TRUE(await(WindowMessageHub::instance().sendAction(PopupAction::copied)));
  }
}

// A selection larger than the memory free can take is refused before the
// engine sees it, and the clipboard goes back to what it was.
TEST_F(HotkeyFlowTest, ASelectionTooLargeForTheMemoryFreeIsRefusedBeforeSanitizing) {
  // Sets the free memory seen by the input limit to 100 MB while this object lives.
  const ScopedAvailableMemory free(100'000'000);
  platform.clipboard->text = u"before"_qs;
  // An ASCII string one character past the text limit for 100 MB, so it is one byte too many.
  host.selection = QString(inputLimitBytes(SourceDocumentKind::text, 100'000'000) + 1, u'a');
  host.copyAnswer = true;
  const auto outcome = await(service().runFlow());
  ASSERT_TRUE(outcome.has_value() && outcome->has_value());
  EXPECT_EQ(**outcome, InstantSanitizeOutcome::sanitizeFailed);
  EXPECT_TRUE(sanitized.isEmpty()) << "nothing reaches the engine";
  EXPECT_EQ(platform.clipboard->text, u"before"_qs);
  ASSERT_EQ(presented.size(), 1);
  EXPECT_EQ(presented[0].notice,
            u"The selection is too large for this computer's memory (0.1 GB needed, 0.1 GB free). Nothing was "
            "sanitized or pasted, and your clipboard is as it was before."_qs);
  host.selection.reset();
}

// The limit follows the memory free and the kind's appetite, and a text
// counts as the UTF-8 the engine is given.
TEST(InputLimitTest, TheLimitIsTheFreeMemoryOverTheKindsPeakPerByte) {
  // Each kind's limit is free × kMemoryShare ÷ peakBytesPerInputByte(kind), allowed to differ by 1
  // byte for truncation.
  constexpr qint64 free = 1'000'000'000;
  for (const SourceDocumentKind kind : {SourceDocumentKind::text, SourceDocumentKind::pdf, SourceDocumentKind::docx,
                                        SourceDocumentKind::xlsx, SourceDocumentKind::epub, SourceDocumentKind::csv}) {
    SCOPED_TRACE(name(kind).toStdString());
    const qint64 limit = inputLimitBytes(kind, free);
    EXPECT_NEAR(static_cast<double>(limit), free * kMemoryShare / peakBytesPerInputByte(kind), 1.0);
    // A size equal to the limit gives no message; one byte more gives one.
    EXPECT_FALSE(tooLargeForMemory(QStringLiteral("a"), limit, kind, free));
    EXPECT_TRUE(tooLargeForMemory(QStringLiteral("a"), limit + 1, kind, free));
    EXPECT_EQ(inputLimitBytes(kind, 2 * free), 2 * limit) << "twice the memory, twice the file";
  }
  // More memory than the engine's interface can address in one call.
  EXPECT_EQ(inputLimitBytes(SourceDocumentKind::text, qint64{1} << 45), kEngineInputCeiling);
  EXPECT_EQ(tooLargeForMemory(QStringLiteral("huge.txt"), kEngineInputCeiling + 1, SourceDocumentKind::text,
                              qint64{1} << 45),
            QStringLiteral("huge.txt is larger than the 4 GB the engine can read in one call."));
  // Zero free memory gives a zero limit.
  EXPECT_EQ(inputLimitBytes(SourceDocumentKind::text, 0), 0);

  const qint64 limit = inputLimitBytes(SourceDocumentKind::text, 100'000'000);
  EXPECT_FALSE(textTooLargeForMemory(QStringLiteral("x"), QString(limit, u'a'), 100'000'000));
  EXPECT_TRUE(textTooLargeForMemory(QStringLiteral("x"), QString(limit + 1, u'a'), 100'000'000));
  // Three bytes each in UTF-8: too large long before the length is.
  EXPECT_TRUE(textTooLargeForMemory(QStringLiteral("x"), QString(limit / 3 + 1, QChar(0x20AC)), 100'000'000));
  EXPECT_FALSE(textTooLargeForMemory(QStringLiteral("x"), QString(limit / 3, QChar(0x20AC)), 100'000'000));
}

TEST_F(HotkeyFlowTest, DeliveredPayloadCarriesTheUntrimmedTextAndTheEngineCount) {
  platform.clipboard->text = u"old"_qs;
  // The surrounding spaces are kept: trimming only decides whether the selection is empty.
  host.selection = u"  Call 555-0100  "_qs;
  ASSERT_TRUE(await(service().runFlow()));
  ASSERT_EQ(presented.size(), 1);
  EXPECT_EQ(sanitized, QStringList{u"  Call 555-0100  "_qs});
  // Fields in order: original, sanitized, redaction count from the engine, deepScan chip, and an
  // empty notice.
  EXPECT_EQ(presented[0], (InstantSanitizePayload{u"  Call 555-0100  "_qs, u"[clean]   Call 555-0100  "_qs, 2, false, {}}));
}

// The pop-up's "Deep Scan" chip says names were looked for: only when the
// switch is on and the engine has a name model.
TEST_F(HotkeyFlowTest, DeepScanChipNeedsTheSwitchAndANameModel) {
  const struct {
    bool deepScan;
    bool namesDetected;
    bool chip;
  } rows[] = {{true, true, true}, {true, false, false}, {false, true, false}};
  for (const auto& r : rows) {
    SCOPED_TRACE(::testing::Message() << "switch " << r.deepScan << " model " << r.namesDetected);
    auto& config = scope.read(sanitizeConfigProvider);
    // Changes only deepScan and leaves the rest of the stored config as it was.
    config.set(config.value().copyWith({.deepScan = r.deepScan}));
    // Captures the row by reference; this works because the flow finishes inside this iteration.
    service().setNamesDetected([&] { return r.namesDetected; });
    platform.clipboard->text = u"old"_qs;
    host.selection = u"Jane Roe"_qs;
    presented.clear();
    ASSERT_TRUE(await(service().runFlow()));
    ASSERT_EQ(presented.size(), 1);
    EXPECT_EQ(presented[0].deepScan, r.chip);
  }
}

// What the clipboard holds after the user answers the pop-up of a result.
TEST_F(HotkeyFlowTest, PopupActionsDecideTheClipboard) {
  const struct {
    PopupAction action;
    std::optional<QString> previous;
    std::optional<QString> after;
    bool pastes;
  } rows[] = {
      {PopupAction::closed, u"before"_qs, u"before"_qs, false},
      {PopupAction::closed, std::nullopt, std::nullopt, false},
      {PopupAction::copied, u"before"_qs, u"[clean] secret"_qs, false},  // as the pop-up left it
      {PopupAction::replace, u"before"_qs, u"[clean] secret"_qs, true},  // never the copied original
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(::testing::Message() << "action " << static_cast<int>(r.action) << (r.previous ? " after text" : " after none"));
    platform.clipboard->text = r.previous;
    host.selection = u"secret"_qs;
    ASSERT_TRUE(await(service().runFlow()));
    // Until the user answers, the clipboard holds the copied selection.
    ASSERT_EQ(platform.clipboard->text, std::optional<QString>(u"secret"_qs));
    // The pop-up puts the sanitized text there itself before "copied".
    if (r.action == PopupAction::copied) platform.clipboard->text = u"[clean] secret"_qs;
    host.calls.clear();
    // closed puts back the text from before the press, or clears it if there was none. copied
    // leaves the pop-up's text. replace keeps the sanitized text and asks the host to paste with
    // finishReplace.
    ASSERT_TRUE(await(WindowMessageHub::instance().sendAction(r.action)));
    EXPECT_EQ(platform.clipboard->text, r.after);
    EXPECT_EQ(host.calls.contains(u"finishReplace"_qs), r.pastes);
    // A second answer to the same result changes nothing.
    platform.clipboard->text = u"later"_qs;
    // The result was used up by the first answer, so "later" stays.
    ASSERT_TRUE(await(WindowMessageHub::instance().sendAction(PopupAction::closed)));
    EXPECT_EQ(platform.clipboard->text, std::optional<QString>(u"later"_qs));
  }
}

// A second press while the first result waits in the pop-up: closing the
// second still gives back what was there before the first.
TEST_F(HotkeyFlowTest, ASecondPressKeepsTheClipboardOfTheFirst) {
  platform.clipboard->text = u"mine"_qs;
  host.selection = u"first secret"_qs;
  // The first result stays pending with "mine" saved as the earlier clipboard.
  ASSERT_TRUE(await(service().runFlow()));
  host.selection = u"second secret"_qs;
  ASSERT_TRUE(await(service().runFlow()));
  // Closing gives back "mine" from before the first press, not "first secret", which the clipboard
  // held when the second press began.
  ASSERT_TRUE(await(WindowMessageHub::instance().sendAction(PopupAction::closed)));
  EXPECT_EQ(platform.clipboard->text, std::optional<QString>(u"mine"_qs));
}

// With "same" both before and after the copy, no change is ever seen and the flow keeps polling
// until it gives up.
TEST_F(HotkeyFlowTest, UnchangedClipboardPollsTwelveRounds) {
  platform.clipboard->text = u"same"_qs;
  host.selection = u"same"_qs;
  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(await(service().runFlow()));
  // 12 rounds of 35 ms; a shorter wait would mean fewer rounds.
  EXPECT_GE(clock.elapsed(), 12 * 35);
}

TEST_F(HotkeyFlowTest, APressDuringARunningFlowIsDropped) {
  platform.clipboard->text = u"before"_qs;
  host.selection = u"text"_qs;
  // Not awaited yet, so the flow is still running when the second press arrives.
  auto first = service().runFlow();
  EXPECT_TRUE(service().isRunning());
  // The dropped press finishes at once with an empty inner optional, and it sends no second
  // beginCapture.
  const auto second = await(service().runFlow());
  ASSERT_TRUE(second.has_value());
  EXPECT_FALSE(second->has_value());
  ASSERT_TRUE(await(first));
  EXPECT_EQ(host.calls.count(u"beginCapture"_qs), 1);
}

// A presentation whose future is cancelled (a window that went away) still
// ends the flow, for a result and for a notice: a chained step skipped on
// cancellation must not leave the hot key busy for good.
TEST_F(HotkeyFlowTest, ACancelledPresentationStillEndsTheFlow) {
  // The presenter's future is cancelled before it finishes, as when its window goes away.
  service().setPresenter([this](const InstantSanitizePayload& payload) {
    presented.append(payload);
    QPromise<void> p;
    p.start();
    p.future().cancel();
    p.finish();
    return p.future();
  });
  // "text" yields a result. An unset selection leaves "before" on the clipboard, which yields the
  // nothing-selected notice.
  for (const std::optional<QString>& selection : {std::optional<QString>(u"text"_qs), std::optional<QString>()}) {
    SCOPED_TRACE(selection ? "result" : "notice");
    platform.clipboard->text = u"before"_qs;
    host.selection = selection;
    const auto outcome = await(service().runFlow(), 5000);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_TRUE(outcome->has_value());
    EXPECT_FALSE(service().isRunning());
  }
  // One presentation per run, even though both were cancelled.
  EXPECT_EQ(presented.size(), 2);
}

TEST_F(HotkeyFlowTest, HostPressRunsTheFlowThroughTheRegisteredCallback) {
  // Installs the app-side handler that routes host calls such as onHotkeyPressed to the registered
  // press listener.
  desktop().ensureNativeDispatchHandler();
  ASSERT_TRUE(finishes(service().start()));
  EXPECT_TRUE(service().isRegistered());
  EXPECT_EQ(host.registerArgs.toMap(),
            (QVariantMap{{u"key"_qs, u"S"_qs}, {u"modifiers"_qs, 3}}));
  platform.clipboard->text = u"before"_qs;
  host.selection = u"selected"_qs;
  // The call is answered right away with a value; the flow runs afterwards, so the test spins
  // until the pop-up payload arrives.
  const auto answer = await(registry.invoke(QString::fromLatin1(kChannel), ChannelSide::app, {u"onHotkeyPressed"_qs, {}}));
  ASSERT_TRUE(answer && answer->isValue());
  ASSERT_TRUE(testing::spinUntil([&] { return presented.size() == 1; }, 5000));
  const auto unknown = await(registry.invoke(QString::fromLatin1(kChannel), ChannelSide::app, {u"focus"_qs, {}}));
  // A method the app side does not know is answered with an error naming the method.
  ASSERT_TRUE(unknown && unknown->isError());
  EXPECT_EQ(unknown->error().message, u"desktop_integration: unknown focus"_qs);
}

TEST_F(HotkeyFlowTest, CapsReadWithDefaults) {
  host.caps = {{u"hotkeyAvailable"_qs, true}, {u"injectKeystrokes"_qs, true}};
  auto caps = await(desktop().caps());
  ASSERT_TRUE(caps);
  // The host sent only two keys; the third flag still comes out true and the session stays null.
  EXPECT_EQ(*caps, (DesktopIntegrationCaps{true, true, true, std::nullopt}));
  EXPECT_EQ(toString(*caps), u"DesktopIntegrationCaps(hotkey: true, inject: true, ax: true, session: null)"_qs);
  // Without a host every capability is off and nothing is registered.
  registry.setMethodCallHandler(QString::fromLatin1(kChannel), ChannelSide::host, {});
  caps = await(desktop().caps());
  ASSERT_TRUE(caps);
  EXPECT_EQ(*caps, (DesktopIntegrationCaps{false, false, false, std::nullopt}));
  ASSERT_TRUE(finishes(service().start()));
  EXPECT_FALSE(service().isRegistered());
  EXPECT_FALSE(await(desktop().copySelection()).value_or(true));
}

TEST_F(HotkeyFlowTest, PreferenceGatesRegistration) {
  // With the stored preference false, start neither registers nor asks the host to.
  platform.preferences->values.insert(u"desktop_instant_sanitize_enabled"_qs, false);
  ASSERT_TRUE(finishes(service().start()));
  EXPECT_FALSE(service().isRegistered());
  EXPECT_FALSE(host.calls.contains(u"registerHotkey"_qs));

  ASSERT_TRUE(finishes(service().setEnabled(true)));
  EXPECT_EQ(platform.preferences->values.value(u"desktop_instant_sanitize_enabled"_qs), QVariant(true));
  // Two caps calls in total: setEnabled(true) asks the host again rather than reusing the first
  // answer.
  EXPECT_EQ(host.calls.count(u"caps"_qs), 2);  // fetched again
  EXPECT_TRUE(service().isRegistered());
  // Enabling adds exactly one press listener, and disabling removes it along with the host
  // registration.
  EXPECT_EQ(desktop().pressListenerCount(), 1);

  ASSERT_TRUE(finishes(service().setEnabled(false)));
  EXPECT_FALSE(service().isRegistered());
  EXPECT_EQ(desktop().pressListenerCount(), 0);
  EXPECT_TRUE(host.calls.contains(u"unregisterHotkey"_qs));
}

TEST_F(HotkeyFlowTest, RefusedRegistrationIsRetriedByTheNextStart) {
  host.registerAnswer = false;
  ASSERT_TRUE(finishes(service().start()));
  EXPECT_FALSE(service().isRegistered());
  host.registerAnswer = true;
  ASSERT_TRUE(finishes(service().start()));
  EXPECT_TRUE(service().isRegistered());
  // The retry sends registerHotkey again but reuses the caps from the first start.
  EXPECT_EQ(host.calls.count(u"caps"_qs), 1);
}

// The main window's end of the pop-up's actions: what each asks of the host
// and what it answers.
TEST_F(HotkeyFlowTest, PopupActionAnswers) {
  (void)service();
  // replace answers with the host's paste result and keeps the capture; copied and closed cancel
  // the capture and answer true.
  const struct {
    PopupAction action;
    bool pasteAnswer;
    bool answer;
    bool cancelsCapture;
    bool pastes;
  } rows[] = {
      {PopupAction::replace, true, true, false, true},
      {PopupAction::replace, false, false, false, true},
      {PopupAction::copied, false, true, true, false},
      {PopupAction::closed, false, true, true, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(::testing::Message() << "action " << static_cast<int>(r.action) << " paste " << r.pasteAnswer);
    host.calls.clear();
    host.pasteAnswer = r.pasteAnswer;
    EXPECT_EQ(await(WindowMessageHub::instance().sendAction(r.action)), r.answer);
    EXPECT_EQ(host.calls.contains(u"cancelCapture"_qs), r.cancelsCapture);
    EXPECT_EQ(host.calls.contains(u"finishReplace"_qs), r.pastes);
  }
}

// Stands in for the secondary-window service and for the page of each
// window it makes, which records what reaches it.
struct FakeWindows final : QObject, SecondaryWindowService {
  // Returns 0, meaning no window, when refuse is set. Ids start at 7 so they differ from 0 and
  // from list indexes, and each new window's hub handler records every ShowPayload sent to it.
  int createWindow(const QString& argument, bool hidden) override {
    if (refuse) return 0;
    const int id = static_cast<int>(created.size()) + 7;
    created.append({argument, hidden});
    WindowMessageHub::instance().setWindowHandler(id, this, [this, id](const PopupWindowMessage& m) {
      if (const auto* show = std::get_if<ShowPayload>(&m)) received.append({id, show->payload});
    });
    return id;
  }
  bool showWindow(int id) override {
    shown.push_back(id);
    return true;
  }
  bool refuse = false;
  QList<std::pair<QString, bool>> created;
  QList<std::pair<int, InstantSanitizePayload>> received;
  std::vector<int> shown;  // not a QList: Qt compares empty ones through a null pointer
};

TEST_F(HotkeyFlowTest, ResultsReachOnePopupWindowAsValues) {
  auto windows = std::make_shared<FakeWindows>();
  PlatformServices::instance().registerSecondaryWindows(windows);
  const InstantSanitizePayload first{u"a"_qs, u"[EMAIL_1]"_qs, 1, true, {}};
  const InstantSanitizePayload second = InstantSanitizePayload::noticeOnly(u"Nothing was selected."_qs);
  // The first payload creates one hidden window with the pop-up argument and reaches it before any
  // show call.
  ASSERT_TRUE(finishes(desktop().showInstantWindow(first)));
  // Made hidden with the pop-up's argument: it shows itself when ready.
  EXPECT_EQ(windows->created, (QList<std::pair<QString, bool>>{{QString::fromLatin1(kInstantPopupArgument), true}}));
  EXPECT_TRUE(windows->shown.empty());
  // A second payload reuses window 7; only now is it shown, and the main window is never focused.
  ASSERT_TRUE(finishes(desktop().showInstantWindow(second)));
  EXPECT_EQ(windows->created.size(), 1) << "no second window";
  EXPECT_EQ(windows->received, (QList<std::pair<int, InstantSanitizePayload>>{{7, first}, {7, second}}));
  EXPECT_EQ(windows->shown, std::vector<int>{7});
  EXPECT_FALSE(host.calls.contains(u"focusMainWindow"_qs));
  // Unregisters the fake so later tests do not reach this fixture's windows.
  PlatformServices::instance().registerSecondaryWindows(nullptr);
}

TEST_F(HotkeyFlowTest, WithoutAPopupWindowTheMainWindowComesForward) {
  auto windows = std::make_shared<FakeWindows>();
  windows->refuse = true;
  for (const bool registered : {false, true}) {
    SCOPED_TRACE(registered ? "creation refused" : "no window service");
    PlatformServices::instance().registerSecondaryWindows(registered ? windows : nullptr);
    host.calls.clear();
    // Whether the service is missing or refuses creation, the payload has nowhere to go, so the
    // only host call is focusMainWindow and no pop-up id is kept.
    ASSERT_TRUE(finishes(desktop().showInstantWindow(InstantSanitizePayload{})));
    EXPECT_EQ(host.calls, QStringList{u"focusMainWindow"_qs});
    EXPECT_EQ(desktop().popupWindowId(), 0);
  }
  // Removes the fake that the last loop pass registered.
  PlatformServices::instance().registerSecondaryWindows(nullptr);
}

}  // namespace
}  // namespace pellorin
