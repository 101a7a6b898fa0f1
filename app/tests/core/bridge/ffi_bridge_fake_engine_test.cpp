// The bridge against fake engine libraries built beside this test: request
// layout, result decoding, string release, stub mode and the worker runs.
#include <sys/mman.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>

#include "core/bridge/ffi_bridge.h"
#include "core/bridge/sanitize_request.h"
#include "fake_engine/fake_engine_control.h"
#include "support/qt_printers.h"

namespace pellorin {
namespace {

using pellorin_test::FakeEngine;

template <typename T>
T field(const FakeEngineRequest& r, std::size_t offset) {
  T v;
  std::memcpy(&v, r.raw + offset, sizeof v);
  return v;
}

FakeEngine& fake() {
  static FakeEngine f = FakeEngine::open(PELLORIN_FAKE_ENGINE);
  return f;
}

NativeBindings::LookupPlan fakePlan() { return NativeBindings::libraryOnly(fake().path); }

// Captures the "pellorin.ffi" lines written while it lives.
class LogCapture {
 public:
  LogCapture() {
    std::lock_guard lock(mutex());
    lines().clear();
    previous_ = qInstallMessageHandler(&LogCapture::handler);
  }
  ~LogCapture() { qInstallMessageHandler(previous_); }
  QStringList captured() const {
    std::lock_guard lock(mutex());
    return lines();
  }

 private:
  static std::mutex& mutex() {
    static std::mutex m;
    return m;
  }
  static QStringList& lines() {
    static QStringList l;
    return l;
  }
  static void handler(QtMsgType, const QMessageLogContext& context, const QString& message) {
    if (context.category != nullptr && std::strcmp(context.category, "pellorin.ffi") == 0) {
      std::lock_guard lock(mutex());
      lines().append(message);
    }
  }
  QtMessageHandler previous_ = nullptr;
};

class FakeEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(fake().handle, nullptr);
    fake().fake_engine_reset();
  }
  void TearDown() override {
    // Whatever the bridge did, it released every string it received.
    EXPECT_EQ(fake().fake_engine_outstanding(), 0);
    EXPECT_EQ(fake().fake_engine_foreign_frees(), 0);
  }
  FfiBridge bridge() { return FfiBridge::create(fakePlan()); }
};

// ---- The request record, field by field at its offset.

struct RequestCase {
  const char* name;
  SanitizeConfig config;
};

TEST_F(FakeEngineTest, TextRequestCarriesEveryOptionAtItsOffset) {
  const CustomPiiRule rule{QStringLiteral("1"), QStringLiteral("codes"), QStringLiteral("  PRJ-\\d+ "), true};
  const RequestCase cases[] = {
      {"defaults", SanitizeConfig{}},
      {"everything flipped",
       SanitizeConfig{}.copyWith({.stripHeadersFooters = false,
                                  .scrubPii = false,
                                  .normalizeLayout = false,
                                  .wrapXml = true,
                                  .tokenizer = TokenizerType::claude,
                                  .customRules = QList<CustomPiiRule>{rule},
                                  .autoChunk = true,
                                  .chunkBudget = 1234,
                                  .pseudonymize = true,
                                  .allowlist = QStringList{QStringLiteral("Acme")},
                                  .deepScan = true,
                                  .piiMask = 0x80000001u})},
      {"o200k", SanitizeConfig{}.copyWith({.tokenizer = TokenizerType::o200kBase})},
      {"cl100k", SanitizeConfig{}.copyWith({.tokenizer = TokenizerType::cl100kBase})},
  };
  for (const RequestCase& c : cases) {
    SCOPED_TRACE(c.name);
    fake().fake_engine_reset();
    const SanitizeResult result = bridge().sanitize(QStringLiteral("Grüße, ann"), c.config);
    ASSERT_TRUE(result.isSuccess());
    const FakeEngineRequest r = fake().fake_engine_last_request();
    const SanitizeConfig& k = c.config;
    EXPECT_EQ(field<std::uint32_t>(r, 0x00), 9u);
    EXPECT_EQ(field<std::uint32_t>(r, 0x04), 0u) << "padding";
    EXPECT_EQ(field<const void*>(r, 0x08), nullptr) << "filePath";
    ASSERT_TRUE(r.text_present);
    EXPECT_EQ(QString::fromUtf8(r.text), QStringLiteral("Grüße, ann"));
    EXPECT_EQ(field<std::uint32_t>(r, 0x18), 12u) << "UTF-8 bytes, no terminator";
    EXPECT_EQ(field<const void*>(r, 0x20), nullptr) << "bytes";
    EXPECT_EQ(field<std::uint32_t>(r, 0x28), 0u);
    EXPECT_EQ(field<std::uint8_t>(r, 0x2c), k.stripHeadersFooters ? 1 : 0);
    EXPECT_EQ(field<std::uint8_t>(r, 0x2d), k.scrubPii ? 1 : 0);
    EXPECT_EQ(field<std::uint8_t>(r, 0x2e), k.normalizeLayout ? 1 : 0);
    EXPECT_EQ(field<std::uint8_t>(r, 0x2f), k.wrapXml ? 1 : 0);
    EXPECT_EQ(field<std::uint8_t>(r, 0x30), wireCode(k.tokenizer));
    EXPECT_EQ(field<std::uint8_t>(r, 0x31), 0) << "reserved";
    for (std::size_t pad = 0x32; pad < 0x38; ++pad) EXPECT_EQ(r.raw[pad], 0) << "padding at " << pad;
    if (const auto pattern = k.customPiiRegex()) {
      ASSERT_TRUE(r.pattern_present);
      EXPECT_EQ(QString::fromUtf8(r.pattern), *pattern);
      EXPECT_EQ(field<std::uint32_t>(r, 0x40), static_cast<std::uint32_t>(pattern->toUtf8().size()));
    } else {
      EXPECT_FALSE(r.pattern_present);
      EXPECT_EQ(field<std::uint32_t>(r, 0x40), 0u);
    }
    EXPECT_EQ(field<std::uint8_t>(r, 0x44), k.autoChunk ? 1 : 0);
    EXPECT_EQ(field<std::uint32_t>(r, 0x48), static_cast<std::uint32_t>(k.chunkBudget));
    EXPECT_EQ(r.allowlist_present, !k.allowlist.isEmpty());
    EXPECT_EQ(field<std::uint32_t>(r, 0x5c), k.pseudonymize ? 1u : 0u);
    EXPECT_EQ(field<std::uint8_t>(r, 0x60), k.deepScan ? 1 : 0);
    EXPECT_EQ(field<std::uint32_t>(r, 0x64), k.piiMask);
  }
}

TEST_F(FakeEngineTest, BytesRequestPointsAtTheDocumentAndNotAtText) {
  const QByteArray doc("%PDF-1.7\0binary", 15);
  ASSERT_TRUE(bridge().sanitizeBytes(doc, SanitizeConfig{}).isSuccess());
  const FakeEngineRequest r = fake().fake_engine_last_request();
  EXPECT_EQ(field<const void*>(r, 0x10), nullptr) << "text";
  EXPECT_EQ(field<std::uint32_t>(r, 0x18), 0u);
  ASSERT_TRUE(r.bytes_present);
  EXPECT_EQ(field<std::uint32_t>(r, 0x28), 15u);
  EXPECT_EQ(std::memcmp(r.bytes, doc.constData(), 15), 0);
  EXPECT_EQ(field<std::uint8_t>(r, 0x31), 0) << "reserved";
}

TEST_F(FakeEngineTest, EmptyInputsAreLoneNulsNotNulls) {
  ASSERT_TRUE(bridge().sanitize(QString(), SanitizeConfig{}).isSuccess());
  FakeEngineRequest r = fake().fake_engine_last_request();
  ASSERT_TRUE(r.text_present) << "a null text would be 'no input' to the engine";
  EXPECT_STREQ(r.text, "");
  EXPECT_EQ(field<std::uint32_t>(r, 0x18), 0u);

  ASSERT_TRUE(bridge().sanitizeBytes(QByteArray(), SanitizeConfig{}).isSuccess());
  r = fake().fake_engine_last_request();
  EXPECT_TRUE(r.bytes_present) << "an empty document is still a document";
  EXPECT_EQ(field<std::uint32_t>(r, 0x28), 0u);
}

// A QString may hold a lone surrogate (pasted text, a broken file name);
// it goes to the engine as U+FFFD, as the fallback reads it, and a valid
// pair stays one character.
TEST_F(FakeEngineTest, LoneSurrogatesAreSentAsReplacementCharacters) {
  const QString lone = QString(QChar(0xD83D)) + u'x' + QChar(0xDE00);
  const QString pair = QString::fromUtf8("\xF0\x9F\x98\x80");
  const SanitizeConfig config = SanitizeConfig{}.copyWith(
      {.customRules = QList<CustomPiiRule>{{QStringLiteral("1"), QStringLiteral("r"), QStringLiteral("A") + lone, true}},
       .allowlist = QStringList{QStringLiteral("B") + lone}});
  ASSERT_TRUE(bridge().sanitize(QStringLiteral("T") + lone + pair, config).isSuccess());
  const FakeEngineRequest r = fake().fake_engine_last_request();
  EXPECT_STREQ(r.text, "T\xEF\xBF\xBDx\xEF\xBF\xBD\xF0\x9F\x98\x80");
  EXPECT_EQ(field<std::uint32_t>(r, 0x18), std::strlen(r.text));
  EXPECT_STREQ(r.pattern, "A\xEF\xBF\xBDx\xEF\xBF\xBD");
  EXPECT_STREQ(r.allowlist, "B\xEF\xBF\xBDx\xEF\xBF\xBD");
}

struct AllowlistCase {
  const char* name;
  QStringList entries;
  const char* sent;  // null: no allowlist pointer
};

TEST_F(FakeEngineTest, AllowlistEncoding) {
  const AllowlistCase cases[] = {
      {"blank entries send nothing", {QStringLiteral(" "), QStringLiteral("  ")}, nullptr},
      {"entries go as entered", {QStringLiteral("  a "), QStringLiteral("b")}, "  a \nb"},
      {"blank entries between are dropped", {QStringLiteral("x"), QString(), QStringLiteral("@corp.example")},
       "x\n@corp.example"},
      // "12\n34" would reach the engine as "12" and "34" and shield those
      // digits inside every other number.
      {"an entry with a line break is not sent", {QStringLiteral("12\n34"), QStringLiteral("Acme")}, "Acme"},
      {"only line-break entries send nothing", {QStringLiteral("a\r\nb")}, nullptr},
      {"a carriage return alone is fine", {QStringLiteral("a\rb")}, "a\rb"},
  };
  for (const AllowlistCase& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    ASSERT_TRUE(bridge().sanitize(QStringLiteral("t"), SanitizeConfig{}.copyWith({.allowlist = c.entries})).isSuccess());
    const FakeEngineRequest r = fake().fake_engine_last_request();
    if (c.sent == nullptr) {
      EXPECT_FALSE(r.allowlist_present);
      EXPECT_EQ(field<std::uint32_t>(r, 0x58), 0u);
    } else {
      ASSERT_TRUE(r.allowlist_present);
      EXPECT_STREQ(r.allowlist, c.sent);
      EXPECT_EQ(field<std::uint32_t>(r, 0x58), std::strlen(c.sent));
    }
    const bool dropped = std::any_of(c.entries.begin(), c.entries.end(), [](const QString& e) { return e.contains(u'\n'); });
    const QStringList lines = log.captured();
    EXPECT_EQ(std::any_of(lines.begin(), lines.end(), [](const QString& l) { return l.contains(QStringLiteral("line break")); }),
              dropped);
    for (const QString& line : lines) EXPECT_FALSE(line.contains(QStringLiteral("12"))) << "no values in the log";
  }
}

TEST_F(FakeEngineTest, CustomRulesSendTheJoinedPatternOnlyWhenSwitchedOn) {
  const QList<CustomPiiRule> rules = {{QStringLiteral("1"), QStringLiteral("a"), QStringLiteral("A-\\d+"), true},
                                      {QStringLiteral("2"), QStringLiteral("b"), QStringLiteral("B-\\d+"), true}};
  ASSERT_TRUE(bridge().sanitize(QStringLiteral("t"), SanitizeConfig{}.copyWith({.customRules = rules})).isSuccess());
  FakeEngineRequest r = fake().fake_engine_last_request();
  ASSERT_TRUE(r.pattern_present);
  EXPECT_STREQ(r.pattern, "(A-\\d+)|(B-\\d+)");

  ASSERT_TRUE(bridge()
                  .sanitize(QStringLiteral("t"), SanitizeConfig{}.copyWith({.useCustomPii = false, .customRules = rules}))
                  .isSuccess());
  r = fake().fake_engine_last_request();
  EXPECT_FALSE(r.pattern_present);
  EXPECT_EQ(field<std::uint32_t>(r, 0x40), 0u);
}

// ---- The result record.

struct StatusCase {
  std::int32_t status;
  SanitizeErrorCode code;
  const char* message;
};

TEST_F(FakeEngineTest, StatusesBecomeFailuresWithFixedMessages) {
  const StatusCase cases[] = {
      {1, SanitizeErrorCode::abiMismatch,
       "The app and the native engine are out of sync. Please rebuild the native engine."},
      {2, SanitizeErrorCode::invalidRequest, "The request was invalid."},
      {3, SanitizeErrorCode::unsupportedFileType, "This file type is not supported yet."},
      {4, SanitizeErrorCode::fileOpenFailed, "The file could not be opened."},
      {5, SanitizeErrorCode::parseFailed, "The file could not be parsed."},
      {6, SanitizeErrorCode::encryptedPdf,
       "This PDF is encrypted. Pellorin cannot read password-protected files."},
      {7, SanitizeErrorCode::scannedPdfNeedsOcr, "This PDF is image-only (scanned), and no readable text was found in it."},
      {8, SanitizeErrorCode::tokenizerVocabMissing,
       "The tokenizer vocab file is missing. Download it from Settings, or switch to the Char Count tokenizer."},
      {9, SanitizeErrorCode::outOfMemory, "The engine ran out of memory."},
      {10, SanitizeErrorCode::invalidPiiRegex, "Your custom PII regex is invalid. Edit it in Settings."},
      {99, SanitizeErrorCode::unknown, "An unknown error occurred."},
      {42, SanitizeErrorCode::unknown, "An unknown error occurred."},
      {-1, SanitizeErrorCode::unknown, "An unknown error occurred."},
  };
  for (const StatusCase& c : cases) {
    SCOPED_TRACE(c.status);
    fake().fake_engine_set_status(c.status);
    for (const SanitizeResult& result :
         {bridge().sanitize(QStringLiteral("x"), SanitizeConfig{}), bridge().sanitizeBytes("x", SanitizeConfig{})}) {
      ASSERT_TRUE(result.isFailure());
      EXPECT_EQ(result.failure().code, c.code);
      EXPECT_EQ(result.failure().message, QString::fromUtf8(c.message));
    }
  }
  EXPECT_EQ(fake().fake_engine_frees(), 0) << "a failed result has nothing to release";
}

// The engine's one status for a custom pattern covers one it cannot compile
// and one whose search ran out of its limits; the app tells them apart by
// compiling the pattern itself.
TEST_F(FakeEngineTest, CustomRuleStatusSaysWhetherThePatternOrItsSearchFailed) {
  struct Row {
    const char* pattern;
    const char* message;
  };
  const Row rows[] = {
      {"(a+)+$", "Your custom PII rule hit its search limit on this text. Simplify the rule in Settings."},
      {"(unclosed", "Your custom PII regex is invalid. Edit it in Settings."},
  };
  fake().fake_engine_set_status(10);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.pattern);
    const SanitizeConfig config = SanitizeConfig{}.copyWith(
        {.useCustomPii = true,
         .customRules = QList<CustomPiiRule>{
             {QStringLiteral("1"), QStringLiteral("R"), QString::fromUtf8(r.pattern), true}}});
    for (const SanitizeResult& result :
         {bridge().sanitize(QStringLiteral("x"), config), bridge().sanitizeBytes("x", config)}) {
      ASSERT_TRUE(result.isFailure());
      EXPECT_EQ(result.failure().code, SanitizeErrorCode::invalidPiiRegex);
      EXPECT_EQ(result.failure().message, QString::fromUtf8(r.message));
    }
  }
}

TEST_F(FakeEngineTest, SuccessCopiesEveryStringAndCounterThenReleasesThem) {
  fake().fake_engine_set_strings("Hi [EMAIL_1]", "Hi ann@example.com",
                                 R"([{"kind":"EMAIL","index":1,"original":"ann@example.com","replacement":"[EMAIL_1]"}])",
                                 R"({"EMAIL":1})");
  fake().fake_engine_set_counters(4000000000u, 7, 1, 2, 3, 5);
  const SanitizeResult result = bridge().sanitize(QStringLiteral("ignored"), SanitizeConfig{});
  ASSERT_TRUE(result.isSuccess());
  const SanitizeSuccess& s = result.success();
  EXPECT_EQ(s.markdown, QStringLiteral("Hi [EMAIL_1]"));
  EXPECT_EQ(s.sourceText, QStringLiteral("Hi ann@example.com"));
  EXPECT_EQ(s.originalTokens, 4000000000ll) << "counters are unsigned 32-bit";
  EXPECT_EQ(s.sanitizedTokens, 7);
  EXPECT_EQ(s.redactions, 1);
  EXPECT_EQ(s.chunkCount, 2);
  EXPECT_EQ(s.executionMs, 3);
  EXPECT_EQ(s.pageCount, 5);
  ASSERT_EQ(s.findings.size(), 1);
  EXPECT_EQ(s.findings[0],
            (RedactionFinding{QStringLiteral("EMAIL"), 1, QStringLiteral("ann@example.com"), QStringLiteral("[EMAIL_1]")}));
  ASSERT_EQ(s.counts.size(), 1u);
  EXPECT_EQ(s.counts[0].first, QStringLiteral("EMAIL"));
  EXPECT_EQ(fake().fake_engine_frees(), 4);
  // The source text and the findings' originals do not linger in freed
  // engine memory.
  EXPECT_EQ(fake().fake_engine_unwiped_frees(), 0);
}

TEST_F(FakeEngineTest, AbsentOptionalStringsReadAsEmpty) {
  fake().fake_engine_set_strings("out", nullptr, nullptr, nullptr);
  const SanitizeResult result = bridge().sanitize(QStringLiteral("x"), SanitizeConfig{});
  ASSERT_TRUE(result.isSuccess());
  EXPECT_EQ(result.success().sourceText, QString());
  EXPECT_TRUE(result.success().findings.isEmpty());
  EXPECT_TRUE(result.success().counts.empty());
  EXPECT_EQ(fake().fake_engine_frees(), 1);
}

struct SourceCase {
  const char* name;
  QString sent;
  const char* source;  // the engine's source text
  QString expected;
  bool sharesSent;  // the result holds the sent text itself, not a decoded copy
};

// The engine's echo of a text is the text without its NUL characters; when
// it is the text itself, the result holds the text the bridge sent. Any
// other source text is the engine's word, an empty one included.
TEST_F(FakeEngineTest, ASourceTextEqualToTheTextSentIsTheSentTextItself) {
  const QString lone = QStringLiteral("a") + QChar(0xD83D) + u'b';
  const QString withNul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
  const SourceCase cases[] = {
      {"echoed", QStringLiteral("Hi ann@example.com"), "Hi ann@example.com", QStringLiteral("Hi ann@example.com"), true},
      {"empty", QStringLiteral("Hi ann@example.com"), "", QString(), false},
      {"changed", QStringLiteral("Hi ann@example.com"), "Hi ann@example.com\n", QStringLiteral("Hi ann@example.com\n"),
       false},
      {"longer sent", QStringLiteral("Hi ann"), "Hi an", QStringLiteral("Hi an"), false},
      {"repaired surrogate", lone, "a\xEF\xBF\xBD" "b", QStringLiteral("a\uFFFDb"), false},
      {"a NUL inside is echoed without it", withNul, "ab", QStringLiteral("ab"), false},
      {"a NUL inside and an empty echo", withNul, "", QString(), false},
  };
  for (const SourceCase& c : cases) {
    SCOPED_TRACE(c.name);
    fake().fake_engine_reset();
    fake().fake_engine_set_strings("out", c.source, nullptr, nullptr);
    const SanitizeResult result = bridge().sanitize(c.sent, SanitizeConfig{});
    ASSERT_TRUE(result.isSuccess());
    EXPECT_EQ(result.success().sourceText, c.expected);
    EXPECT_EQ(result.success().sourceText.toString().constData() == c.sent.constData(), c.sharesSent);
    EXPECT_EQ(fake().fake_engine_unwiped_frees(), 0);
  }
  // Text sent as the UTF-8 bytes the caller holds (a text file after its
  // byte-order mark): an echo is those bytes, nothing decoded or copied.
  struct Utf8Case {
    const char* name;
    QByteArray file;
    qsizetype from;
    const char* source;
    QString expected;
    bool sharesSent;
  };
  const Utf8Case utf8Cases[] = {
      {"echoed", QByteArray("Hi ann@example.com \xC3\xA9"), 0, "Hi ann@example.com \xC3\xA9",
       QStringLiteral("Hi ann@example.com \u00E9"), true},
      {"echoed after a byte-order mark", QByteArray("\xEF\xBB\xBFHi\r\nann"), 3, "Hi\r\nann",
       QStringLiteral("Hi\r\nann"), true},
      {"changed", QByteArray("Hi\r\nann"), 0, "Hi\nann", QStringLiteral("Hi\nann"), false},
      {"empty", QByteArray(""), 0, "", QString(), true},
      {"a NUL inside is echoed without it", QByteArray("Hi\0ann", 6), 0, "Hiann", QStringLiteral("Hiann"), false},
  };
  for (const Utf8Case& c : utf8Cases) {
    SCOPED_TRACE(c.name);
    fake().fake_engine_reset();
    fake().fake_engine_set_strings("out", c.source, nullptr, nullptr);
    const QByteArray before(c.file.constData(), c.file.size());  // a deep copy
    const SanitizeResult result = bridge().sanitizeUtf8(c.file, c.from, SanitizeConfig{});
    ASSERT_TRUE(result.isSuccess());
    const FakeEngineRequest sent = fake().fake_engine_last_request();
    ASSERT_TRUE(sent.text_present);
    EXPECT_EQ(std::string(sent.text, field<std::uint32_t>(sent, 0x18)),
              std::string(c.file.constData() + c.from, c.file.size() - c.from));
    EXPECT_EQ(field<std::uint8_t>(sent, 0x31), 0) << "reserved";
    EXPECT_EQ(result.success().sourceText, c.expected);
    EXPECT_EQ(result.success().sourceText.isUtf8() &&
                  result.success().sourceText.utf8().data() == c.file.constData() + c.from,
              c.sharesSent);
    EXPECT_EQ(fake().fake_engine_unwiped_frees(), 0);
    EXPECT_EQ(c.file, before) << "the caller's bytes are not wiped";
  }
  // A document's source text is always the engine's own, empty or not.
  for (const char* source : {"doc", ""}) {
    SCOPED_TRACE(source);
    fake().fake_engine_reset();
    fake().fake_engine_set_strings("out", source, nullptr, nullptr);
    const SanitizeResult bytes = bridge().sanitizeBytes(QByteArray("doc"), SanitizeConfig{});
    ASSERT_TRUE(bytes.isSuccess());
    EXPECT_EQ(bytes.success().sourceText, QString::fromUtf8(source));
  }
}

TEST_F(FakeEngineTest, MalformedEngineTextFailsButEveryStringIsReleased) {
  const char* bad = "\xC3\x28 broken";
  const char* rows[4][4] = {
      {bad, "src", "[]", "{}"}, {"ok", bad, "[]", "{}"}, {"ok", "src", bad, "{}"}, {"ok", "src", "[]", bad}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    fake().fake_engine_reset();
    fake().fake_engine_set_strings(rows[i][0], rows[i][1], rows[i][2], rows[i][3]);
    const SanitizeResult result = bridge().sanitize(QStringLiteral("x"), SanitizeConfig{});
    ASSERT_TRUE(result.isFailure());
    EXPECT_EQ(result.failure().code, SanitizeErrorCode::unknown);
    EXPECT_EQ(fake().fake_engine_frees(), 4);
  }
}

TEST_F(FakeEngineTest, SuccessWithoutMarkdownIsAFailureNotACrash) {
  fake().fake_engine_set_echo(false);
  fake().fake_engine_set_strings(nullptr, "src", "[]", "{}");
  const SanitizeResult result = bridge().sanitize(QStringLiteral("x"), SanitizeConfig{});
  ASSERT_TRUE(result.isFailure());
  EXPECT_EQ(fake().fake_engine_frees(), 3);
}

// A document of 4 GiB or more cannot be described by the 32-bit length; it
// is refused before the call instead of being sanitized in part. The pages
// are reserved, never touched, so the test costs no memory.
TEST_F(FakeEngineTest, DocumentsOfFourGibibytesAreRefusedBeforeTheCall) {
  const qsizetype sizes[] = {0x100000000ll, 0x100000001ll};
  for (qsizetype size : sizes) {
    void* region = mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(region, MAP_FAILED);
    const QByteArray huge = QByteArray::fromRawData(static_cast<const char*>(region), size);
    const SanitizeResult result = bridge().sanitizeBytes(huge, SanitizeConfig{});
    ASSERT_TRUE(result.isFailure());
    EXPECT_EQ(result.failure(), tooLargeFailure());
    munmap(region, static_cast<std::size_t>(size));
  }
  EXPECT_EQ(fake().fake_engine_calls(), 0);
  // One byte less still fits the record.
  EXPECT_LE(0xFFFFFFFFll, kMaxRequestLength);
}

// ---- Binding and stub mode.

TEST_F(FakeEngineTest, AnotherAbiVersionMeansStubMode) {
  fake().fake_engine_set_version(8);
  LogCapture log;
  const FfiBridge b = bridge();
  EXPECT_TRUE(b.isStub());
  EXPECT_FALSE(b.supportsDeepScan());
  EXPECT_TRUE(log.captured().contains(
      QStringLiteral("Pellorin native library ABI version mismatch: expected 9, got 8. Using stub fallback.")));

  const SanitizeResult text = b.sanitize(QStringLiteral("Mail ann@example.com"), SanitizeConfig{});
  ASSERT_TRUE(text.isSuccess()) << "text goes to the in-app fallback";
  EXPECT_EQ(text.success().markdown, QStringLiteral("Mail [EMAIL_1]"));
  const SanitizeResult bytes = b.sanitizeBytes("%PDF-1.4", SanitizeConfig{});
  ASSERT_TRUE(bytes.isFailure());
  EXPECT_EQ(bytes.failure().code, SanitizeErrorCode::unsupportedFileType);
  EXPECT_EQ(bytes.failure().message,
            QStringLiteral("Binary document parsing needs the native engine, which is not bundled in this build. "
                           "Plain-text files (.txt, .md) work today."));
  EXPECT_EQ(fake().fake_engine_calls(), 0);
}

struct DeepScanCase {
  const char* library;
  std::uint32_t answer;
  bool supported;
};

TEST_F(FakeEngineTest, DeepScanNeedsTheExportAnsweringExactlyOne) {
  const DeepScanCase cases[] = {
      {PELLORIN_FAKE_ENGINE, 1, true},
      {PELLORIN_FAKE_ENGINE, 0, false},
      {PELLORIN_FAKE_ENGINE, 2, false},
      {PELLORIN_FAKE_ENGINE_NO_NER, 1, false},
  };
  for (const DeepScanCase& c : cases) {
    SCOPED_TRACE(std::string(c.library) + " answering " + std::to_string(c.answer));
    fake().fake_engine_set_ner(c.answer);
    const FfiBridge b = FfiBridge::create(NativeBindings::libraryOnly(QString::fromUtf8(c.library)));
    ASSERT_FALSE(b.isStub());
    EXPECT_EQ(b.supportsDeepScan(), c.supported);
  }
  // Without the optional export, calls still work.
  FakeEngine noNer = FakeEngine::open(PELLORIN_FAKE_ENGINE_NO_NER);
  noNer.fake_engine_reset();
  const FfiBridge b = FfiBridge::create(NativeBindings::libraryOnly(noNer.path));
  const SanitizeResult r = b.sanitize(QStringLiteral("echo me"), SanitizeConfig{});
  ASSERT_TRUE(r.isSuccess());
  EXPECT_EQ(r.success().markdown, QStringLiteral("echo me"));
  EXPECT_EQ(noNer.fake_engine_outstanding(), 0);
}

TEST_F(FakeEngineTest, NoUsableLibraryMeansStubMode) {
  const QString cases[] = {
      QStringLiteral(PELLORIN_FAKE_ENGINE_NO_FREE),  // a required export missing
      QStringLiteral("/nonexistent/lib/libpellorin_native.so"),
      QStringLiteral("libpellorin_native.so"),  // relative: never resolved against the working directory
  };
  for (const QString& path : cases) {
    SCOPED_TRACE(path.toStdString());
    EXPECT_TRUE(FfiBridge::create(NativeBindings::libraryOnly(path)).isStub());
  }
}

TEST(NativeBindingsTest, DefaultPlanLooksBesideTheExecutableNotInTheWorkingDirectory) {
  const NativeBindings::LookupPlan plan = NativeBindings::defaultPlan();
  ASSERT_TRUE(plan.libraryPath.has_value());
  const QString exeDir = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
  EXPECT_EQ(*plan.libraryPath, QDir::cleanPath(exeDir + QStringLiteral("/../lib/libpellorin_native.so")));
  EXPECT_TRUE(QDir::isAbsolutePath(*plan.libraryPath));
}

// ---- Runs on the worker pool.

template <typename T>
T await(QFuture<T> future) {
  const QDeadlineTimer deadline(30000);
  while (!future.isFinished() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_TRUE(future.isFinished());
  return future.result();
}

TEST_F(FakeEngineTest, WorkerRunsCallTheEngineOffTheCallersThreadAndAnswerOnIt) {
  QObject context;
  QThread* continuationThread = nullptr;
  QString markdown;
  auto future = FfiBridge::sanitizeOnWorker(QStringLiteral("from a worker"), SanitizeConfig{}, fakePlan())
                    .then(&context, [&](const SanitizeResult& r) {
                      continuationThread = QThread::currentThread();
                      markdown = r.isSuccess() ? r.success().markdown.toString() : QString();
                      return 0;
                    });
  await(future);
  EXPECT_EQ(continuationThread, QThread::currentThread());
  EXPECT_EQ(markdown, QStringLiteral("from a worker"));
  EXPECT_NE(fake().fake_engine_last_request().thread_id, static_cast<unsigned long>(pthread_self()));

  const SanitizeResult bytes = await(FfiBridge::sanitizeBytesOnWorker("raw", SanitizeConfig{}, fakePlan()));
  EXPECT_TRUE(bytes.isSuccess());
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(fake().fake_engine_last_request().bytes), 3), "raw");
}

TEST_F(FakeEngineTest, OverlappingRunsEachGetTheirOwnResult) {
  QList<QFuture<SanitizeResult>> futures;
  for (int i = 0; i < 24; ++i)
    futures.append(FfiBridge::sanitizeOnWorker(QStringLiteral("document %1").arg(i), SanitizeConfig{}, fakePlan()));
  for (int i = 0; i < 24; ++i) {
    const SanitizeResult r = await(futures[i]);
    ASSERT_TRUE(r.isSuccess());
    EXPECT_EQ(r.success().markdown, QStringLiteral("document %1").arg(i));
  }
  EXPECT_EQ(fake().fake_engine_calls(), 24);
}

TEST_F(FakeEngineTest, ARunKeepsTheConfigurationItWasGiven) {
  SanitizeConfig config;
  auto future = FfiBridge::sanitizeOnWorker(QStringLiteral("x"), config, fakePlan());
  config = config.copyWith({.piiMask = 1u});  // the caller changes its copy meanwhile
  ASSERT_TRUE(await(future).isSuccess());
  EXPECT_EQ(field<std::uint32_t>(fake().fake_engine_last_request(), 0x64), kDefaultPiiMask);
}

}  // namespace
}  // namespace pellorin
