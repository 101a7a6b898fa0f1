// The bridge against the real engine library of this build, found the way
// the application finds it (beside the executable, in ../lib), and the
// fallback sanitizer held to the engine on inputs where both must agree.
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/bridge/ffi_bridge.h"
#include "core/bridge/sanitize_request.h"
#include "core/bridge/sanitize_response_reader.h"
#include "core/fallback/ffi_stub.h"
#include "core/seams/document_sanitizer.h"
#include "core/services/document_intake_service.h"
#include "support/qt_printers.h"

namespace pellorin {
namespace {

// Preparation off, so both sides see the same text.
SanitizeConfig bare() {
  return SanitizeConfig{}.copyWith({.stripHeadersFooters = false, .normalizeLayout = false, .wrapXml = false});
}

TEST(RealEngineTest, IsFoundBesideTheExecutableAndAnswers) {
  const FfiBridge bridge = FfiBridge::create();
  ASSERT_FALSE(bridge.isStub()) << "expected " << NativeBindings::defaultPlan().libraryPath->toStdString();
  (void)bridge.supportsDeepScan();  // either answer is fine; it must not crash

  const SanitizeResult text = bridge.sanitize(QStringLiteral("Grüße aus Köln"), bare());
  ASSERT_TRUE(text.isSuccess()) << text.failure().message.toStdString();
  EXPECT_EQ(text.success().sourceText, QStringLiteral("Grüße aus Köln"));
  EXPECT_EQ(text.success().chunkCount, 1);

  const SanitizeResult empty = bridge.sanitize(QString(), bare().copyWith({.scrubPii = false}));
  ASSERT_TRUE(empty.isSuccess());
  EXPECT_EQ(empty.success().markdown, QString());

  const SanitizeResult bytes = bridge.sanitizeBytes(QByteArray("plain bytes"), bare());
  ASSERT_TRUE(bytes.isSuccess());
  EXPECT_EQ(bytes.success().sourceText, QStringLiteral("plain bytes"));
}

TEST(RealEngineTest, MissingLibraryMeansStubMode) {
  EXPECT_TRUE(FfiBridge::create(NativeBindings::libraryOnly(QStringLiteral("/nonexistent/libpellorin_native.so"))).isStub());
  NativeBindings::LookupPlan nothing{.searchProcess = true, .searchExecutable = true, .libraryPath = std::nullopt};
  EXPECT_TRUE(FfiBridge::create(nothing).isStub()) << "the test program itself exports no engine";
}

// Agreement with an engine that finds nothing would only show that the
// fallback finds nothing either where the inputs hold nothing; a detection
// regression in the engine must fail these tests, not pass them vacuously.
::testing::AssertionResult engineDetects() {
  const SanitizeResult r = FfiBridge::create().sanitize(QStringLiteral("mail ann@example.com"), bare());
  if (!r.isSuccess()) return ::testing::AssertionFailure() << "the engine failed: " << r.failure().message.toStdString();
  if (r.success().findings.isEmpty() || r.success().findings[0].kind != u"EMAIL")
    return ::testing::AssertionFailure() << "the engine found no e-mail address in \"mail ann@example.com\"";
  return ::testing::AssertionSuccess();
}

struct AgreementCase {
  const char* name;
  const char* text;
  SanitizeConfig config;
};

TEST(RealEngineTest, FallbackAgreesWithTheEngine) {
  ASSERT_TRUE(engineDetects());
  const SanitizeConfig partial = bare().copyWith({.piiMask = kDefaultPiiMask | kPartialMaskBit});
  const SanitizeConfig pseudo = bare().copyWith({.pseudonymize = true});
  const AgreementCase cases[] = {
      {"contact data", "Write to ann.lee@corp.example or bob@corp.example, call +44 20 7946 0958, host 10.0.0.12.", bare()},
      {"repeats share one finding", "x@y.example x@y.example z@y.example x@y.example", bare()},
      {"money", "Card 4111 1111 1111 1111, IBAN DE89 3704 0044 0532 0130 00 BIC COBADEFF, Account No. 4820-1937-5561",
       bare()},
      {"money, partial masks", "Card 4111 1111 1111 1111 and SSN 123-45-6789, Account No. 4820-1937-5561", partial},
      {"national numbers",
       "IL 123-456-782, NINO AB 12 34 56 C, NHS 943 476 5919, SIN 130 692 544, MyNumber 1234 5678 9018, "
       "Steuer 86095742719, NIR 1 85 05 78 006 084 91, CF RSSMRA85T10A562S, DNI 12345678Z, TFN 123456782, "
       "BSN 111222333, RRN 900101-1234567",
       bare()},
      {"run order between nine-digit numbers", "123456782 111222333 130692544", bare()},
      {"health and legal", "MRN: 4827163, Case No. 1:24-cv-00123, NPI 1234567893, DEA AB1234563, NDC 12345-6789-01, "
                           "Dx J45.909",
       bare()},
      {"secrets", "AKIAIOSFODNN7EXAMPLE and ghp_abcdefghijklmnopqrstuvwxyz0123456789", bare()},
      {"look-alikes with wrong check digits", "4111 1111 1111 1112 and DE89 3704 0044 0532 0130 01 and 123-456-789", bare()},
      {"clock times are no IPv6", "at 12:30:45 and fe80::1", bare()},
      {"pseudonyms", "hosts 10.0.0.1, 10.0.0.2 and fe80::1, phone +44 20 7946 0958, mail a@x.example b@x.example",
       pseudo},
      {"IBAN before an upper-case word", "GB82 WEST 1234 5698 7654 32 EUR and DE89 3704 0044 0532 0130 00 BIC X", bare()},
      {"values wrapped in narrow table cells",
       "IBAN GB82 WEST \n1234 5698 \n7654 32\nCard 4111-1111-\n1111-1111 (Visa)\nAPI key sk-live-\n4eC39HqLyjWD\n"
       "arjtT1zdp7dc\nE-mail jane.doe@exam\nple.com\nBilling accounts.payabl\ne@northwind-\ntraders.co.uk\nKind regards, "
       "GB82 WEST 1234 5698 7654 32",
       bare()},
      {"rows of figures are no wrapped card", "Totals 2019 2020 2021\n2022 2023; Ref 8111 1111 1111\n1111", bare()},
      {"figures around phone numbers",
       "Total 6120.82\n10000 units; Gross 7,215.40 30000 items; Brutto 7.215,40 30000; SSN 078-05-1120\n61000.5; "
       "6100 078-05-1120 61000; 4200\t15000; call +44 20\n7946 0958 or (212)\n555-0143, 1-800-555-0143, "
       "1.212.555.0143; Lee,42,555-123-4567,7; Total 6120.82 555-123-4567; Price 12.50 98765 43210",
       bare()},
      {"a card after a short number", "Card 2 4012 8888 8888 1881, No. 12 4012-8888-8888-1882, at 12:30:45 4111 1111 "
                                      "1111 1111 and 1200 3400 5600 7800 9000",
       bare()},
      {"allowlist", "Acme Corp: support@acme.example, bob@partner.example, eve@corp.example",
       bare().copyWith({.allowlist = QStringList{QStringLiteral("acme corp"), QStringLiteral("@partner.example")}})},
      {"custom rule", "Ticket PROJECT-42 for x@y.example",
       bare().copyWith({.customRules = QList<CustomPiiRule>{
                            {QStringLiteral("1"), QStringLiteral("p"), QStringLiteral("PROJECT-\\d+"), true}}})},
      {"allowlisted domain with EMAIL off", "bob@partner.example eve@corp.example",
       bare().copyWith({.customRules = QList<CustomPiiRule>{{QStringLiteral("1"), QStringLiteral("m"),
                                                             QStringLiteral("\\S+@\\S+"), true}},
                        .allowlist = QStringList{QStringLiteral("@Partner.Example")},
                        .piiMask = 0})},
      {"custom rule sees tokens", "x@y.example",
       bare().copyWith({.customRules = QList<CustomPiiRule>{
                            {QStringLiteral("1"), QStringLiteral("t"), QStringLiteral("\\[EMAIL_1\\]"), true}}})},
  };
  const FfiBridge engine = FfiBridge::create();
  for (const AgreementCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QString text = QString::fromUtf8(c.text);
    const SanitizeResult native = engine.sanitize(text, c.config);
    const SanitizeResult fallback = stubSanitize(text, c.config);
    ASSERT_TRUE(native.isSuccess());
    ASSERT_TRUE(fallback.isSuccess());
    EXPECT_EQ(fallback.success().markdown, native.success().markdown);
    EXPECT_EQ(fallback.success().findings, native.success().findings);
    EXPECT_EQ(fallback.success().counts, native.success().counts);
    EXPECT_EQ(fallback.success().redactions, native.success().redactions);
  }
}

// Random prose of ASCII values of every kind, valid and not, in all three
// replacement modes.
QString randomDocument(QRandomGenerator& rng) {
  static const char* kValues[] = {
      "ann@corp.example", "bob.lee+x@mail.corp.example", "10.0.0.12", "192.168.1.300", "fe80::1", "12:30:45",
      "+44 20 7946 0958", "(212) 555-0147", "4111 1111 1111 1111", "4111 1111 1111 1112", "123-45-6789",
      "DE89 3704 0044 0532 0130 00", "DE89 3704 0044 0532 0130 00 BIC COBADEFF", "123-456-782", "AB 12 34 56 C",
      "943 476 5919", "130 692 544", "1234 5678 9018", "86095742719", "1 85 05 78 006 084 91", "RSSMRA85T10A562S",
      "12345678Z", "X1234567L", "123456782", "111222333", "900101-1234567", "MRN: 4827163", "Case No. 1:24-cv-00123",
      "23-CR-456", "Account No. 4820-1937-5561", "NPI 1234567893", "DEA AB1234563", "NDC 12345-6789-01", "J45.909",
      "AKIAIOSFODNN7EXAMPLE", "order 12345678", "version 1.2.3.4", "PROJECT-7",
      // Values where an early branch of the IPV6 or PHONE alternation stops
      // short of the whole address or number.
      "2001:db8:85a3::8a2e:370:7334", "fe80::1ff:fe23:4567:890a", "2001:db8::ff00:42:8329", "::ffff:c000:280",
      "+91 98765 43210", "+91-98765-43210", "+972 52 123 4567", "+33 1 23 45 67 89", "+1 (212) 555-0147",
      "+49 30 1234 5678", "+81 3-1234-5678",
      // Figures of tables and ledgers beside phone-like groups.
      "6120.82", "7,215.40", "7.215,40", "30000", "61000.5", "078-05-1120", "4200\t15000", "1-800-555-0143",
      "1.212.555.0143", "42,555-123-4567", "98765 43210", "12.4111"};
  static const char* kGlue[] = {" ", ", ", ". ", "; see ", " and ", "\n", " (", ") "};
  QString doc;
  for (int i = 0; i < 40; ++i)
    doc += QString::fromUtf8(kValues[rng.bounded(int(std::size(kValues)))]) +
           QString::fromUtf8(kGlue[rng.bounded(int(std::size(kGlue)))]);
  return doc;
}

TEST(RealEngineTest, FallbackAgreesWithTheEngineOnRandomDocuments) {
  ASSERT_TRUE(engineDetects());
  const FfiBridge engine = FfiBridge::create();
  const SanitizeConfig modes[] = {
      bare(), bare().copyWith({.pseudonymize = true}),
      bare().copyWith({.piiMask = kDefaultPiiMask | kPartialMaskBit}),
      bare().copyWith({.customRules = QList<CustomPiiRule>{
                           {QStringLiteral("1"), QStringLiteral("p"), QStringLiteral("PROJECT-\\d+"), true}}})};
  QRandomGenerator rng(7);
  for (int round = 0; round < 50; ++round) {
    const QString doc = randomDocument(rng);
    for (const SanitizeConfig& config : modes) {
      SCOPED_TRACE(doc.toStdString());
      const SanitizeResult native = engine.sanitize(doc, config);
      const SanitizeResult fallback = stubSanitize(doc, config);
      ASSERT_TRUE(native.isSuccess());
      ASSERT_TRUE(fallback.isSuccess());
      EXPECT_EQ(fallback.success().markdown, native.success().markdown);
      EXPECT_EQ(fallback.success().findings, native.success().findings);
    }
  }
}

// More distinct allowlisted values than there are placeholders: both sides
// keep them all, because each match is also checked against the list.
TEST(RealEngineTest, FallbackAgreesWithTheEngineBeyondThePlaceholders) {
  ASSERT_TRUE(engineDetects());
  QStringList allow;
  QString text;
  for (int i = 0; i < 6500; ++i) {
    const QString ssn = QStringLiteral("%1-%2-%3").arg(100 + i / 100).arg(i % 100, 2, 10, QChar(u'0')).arg(1000 + i);
    allow.append(ssn);
    text += ssn + u' ';
  }
  text += QStringLiteral("and 999-99-9999");
  const SanitizeConfig config = bare().copyWith({.allowlist = allow, .piiMask = 1u << 5});
  const SanitizeResult native = FfiBridge::create().sanitize(text, config);
  const SanitizeResult fallback = stubSanitize(text, config);
  ASSERT_TRUE(native.isSuccess());
  ASSERT_TRUE(fallback.isSuccess());
  EXPECT_EQ(native.success().redactions, 1);
  EXPECT_TRUE(fallback.success().markdown == native.success().markdown);
  EXPECT_EQ(fallback.success().findings, native.success().findings);
}

// The bridge puts the text it sent in place of the engine's echo when the
// two are the same; what the app shows and counts must be what reading the
// whole record gives, NUL characters and repaired surrogates included.
SanitizeSuccess withoutTime(SanitizeSuccess s) {
  s.executionMs = 0;
  return s;
}

SanitizeResult echoedCall(const NativeBindings& engine, EncodedRequest request) {
  const SanitizeResponseFfi record = engine.sanitizeDocument(&request.record);
  return readResponse(record, engine.freeString);
}

TEST(RealEngineTest, TextResultsAreThoseOfACallThatGetsTheEcho) {
  ASSERT_TRUE(engineDetects());
  const std::optional<NativeBindings> engine = NativeBindings::load(NativeBindings::defaultPlan());
  ASSERT_TRUE(engine.has_value());
  const FfiBridge bridge = FfiBridge::create();
  QString longText;
  for (int i = 0; i < 20000; ++i) longText += QStringLiteral("Row %1: ann%1@corp.example, +44 20 7946 0958\n").arg(i);
  struct Case {
    const char* name;
    QString text;
    SanitizeConfig config;
  };
  const Case cases[] = {
      {"contact data, defaults", QStringLiteral("Page 1\nMail ann@corp.example\r\ncall +44 20 7946 0958.\n\n\nPage 1"),
       SanitizeConfig{}},
      {"NUL characters", QStringLiteral("a") + QChar(0) + QStringLiteral("nn@corp.example ") + QChar(0) +
                             QStringLiteral("10.0.0.12"),
       SanitizeConfig{}},
      {"lone surrogate", QStringLiteral("x@y.example ") + QChar(0xD83D) + QStringLiteral(" Grüße"), bare()},
      {"empty", QString(), SanitizeConfig{}},
      {"long and chunked", longText, SanitizeConfig{}.copyWith({.autoChunk = true, .chunkBudget = 20000})},
      {"pseudonyms and wrapper", QStringLiteral("hosts 10.0.0.1 and fe80::1"),
       SanitizeConfig{}.copyWith({.wrapXml = true, .pseudonymize = true})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QString expectedSource = c.text;
    expectedSource.remove(QChar(0)).replace(QChar(0xD83D), QChar(0xFFFD));
    auto request = encodeTextRequest(c.text, c.config);
    ASSERT_TRUE(request.has_value());
    const SanitizeResult before = echoedCall(*engine, std::move(*request));
    const SanitizeResult after = bridge.sanitize(c.text, c.config);
    ASSERT_TRUE(before.isSuccess());
    ASSERT_TRUE(after.isSuccess());
    EXPECT_TRUE(withoutTime(after.success()) == withoutTime(before.success())) << after.success().toString().toStdString();
    EXPECT_TRUE(after.success().sourceText == expectedSource);

    // The same text handed over as the UTF-8 bytes of a text file.
    const QByteArray utf8 = c.text.toUtf8();
    auto utf8Request = encodeUtf8TextRequest(utf8, 0, c.config);
    ASSERT_TRUE(utf8Request.has_value());
    const SanitizeResult utf8Before = echoedCall(*engine, std::move(*utf8Request));
    const SanitizeResult utf8After = bridge.sanitizeUtf8(utf8, 0, c.config);
    ASSERT_TRUE(utf8Before.isSuccess());
    ASSERT_TRUE(utf8After.isSuccess());
    EXPECT_TRUE(withoutTime(utf8After.success()) == withoutTime(utf8Before.success()));
  }
}

TEST(RealEngineTest, InvalidCustomRuleFailsOnBothSides) {
  ASSERT_TRUE(engineDetects());
  const SanitizeConfig bad = bare().copyWith(
      {.customRules = QList<CustomPiiRule>{{QStringLiteral("1"), QStringLiteral("b"), QStringLiteral("("), true}}});
  const SanitizeResult native = FfiBridge::create().sanitize(QStringLiteral("x"), bad);
  const SanitizeResult fallback = stubSanitize(QStringLiteral("x"), bad);
  ASSERT_TRUE(native.isFailure());
  ASSERT_TRUE(fallback.isFailure());
  EXPECT_EQ(native.failure(), fallback.failure());
}

// A spreadsheet's semicolon CSV and a letter written on Windows reach the
// engine as the UTF-8 they stand for, whether intake read their bytes or
// the run reads the file at their path: the CSV is read as a table and
// no letter of either becomes a replacement character.
TEST(RealEngineTest, LegacyEncodedFilesAreReadWhole) {
  QTemporaryDir dir;
  struct Row {
    const char* name;
    QByteArray bytes;
    const char* expected;  // in the sanitized text
  };
  const Row rows[] = {
      {"clients.csv", "Nom;Pr\xE9nom;Ville\r\nDupr\xE9;H\xE9l\xE8ne;Orl\xE9" "ans\r\nM\xFCller;Fran\xE7ois;S\xE8te\r\n",
       "| Dupré | Hélène | Orléans |"},
      {"lettre.txt", "Ch\xE8re H\xE9l\xE8ne Dupr\xE9,\r\nvoici la facture de 1 250 \x80.\r\n",
       "Chère Hélène Dupré,"},
  };
  const FfiBridge bridge = FfiBridge::create();
  ASSERT_FALSE(bridge.isStub());
  const SanitizeConfig config = bare().copyWith({.scrubPii = false});
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const QString path = dir.filePath(QLatin1String(row.name));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(row.bytes);
    f.close();
    const ServiceResult<SourceDocument> read = DocumentIntakeService::readDocument(path, TextDecoding::keepBytes);
    ASSERT_TRUE(read.isDone());
    SourceDocument pathOnly = read.value();
    pathOnly.bytes.reset();
    for (const SourceDocument& document : {read.value(), pathOnly}) {
      const SanitizeResult result = sanitizeDocumentInWorker(
          document, config, [&](const QByteArray& b, const SanitizeConfig& c) { return bridge.sanitizeBytes(b, c); },
          [&](const QByteArray& t, qsizetype from, const SanitizeConfig& c) { return bridge.sanitizeUtf8(t, from, c); },
          DocumentIntakeService::readFile);
      ASSERT_TRUE(result.isSuccess()) << result.failure().message.toStdString();
      const QString markdown = result.success().markdown.toString();
      EXPECT_TRUE(markdown.contains(QString::fromUtf8(row.expected))) << markdown.toStdString();
      EXPECT_FALSE(result.success().sourceText.toString().contains(QChar(0xFFFD)));
    }
  }
}

}  // namespace
}  // namespace pellorin
