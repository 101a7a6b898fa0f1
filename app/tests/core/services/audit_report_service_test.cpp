/*
 * Tests the audit report service. buildData turns an AuditReportInput (document name, time,
 * config, result and detail level) into AuditReportData, and renderMarkdown and renderPdf both
 * draw from that data. The Markdown is compared with golden files. The PDF is read back with
 * pdftotext or pdfinfo, and those tests are skipped when the tool is not installed. The static
 * helpers for masking values, listing detectors and naming report files are tested on their own.
 */
#include "core/services/audit_report_service.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimeZone>

#include <bit>

#include "pellorin_common/pii_categories.h"

namespace pellorin {
namespace {

// 09:30:05 at UTC+2, so the local and UTC lines differ.
QDateTime fixedTime() { return QDateTime(QDate(2026, 3, 14), QTime(9, 30, 5), QTimeZone(2 * 3600)); }

// The findings include a secret listed last, four distinct emails, a custom value with a pipe and
// a line break, a right-to-left name and an unknown kind. Together they test ranking, escaping and
// fallback labels.
SanitizeSuccess richResult() {
  SanitizeSuccess r;
  r.markdown = QStringLiteral("...");
  r.originalTokens = 1200;
  r.sanitizedTokens = 1100;
  r.redactions = 11;
  r.executionMs = 42;
  r.chunkCount = 2;
  r.pageCount = 3;
  r.findings = {
      {QStringLiteral("SSN"), 1, QStringLiteral("123-45-6789"), QStringLiteral("[SSN_1]")},
      {QStringLiteral("CUSTOM"), 1, QStringLiteral("PRJ|7\nX"), QStringLiteral("[CUSTOM_1]")},
      {QStringLiteral("EMAIL"), 1, QStringLiteral("dana@example.com"), QStringLiteral("[EMAIL_1]")},
      {QStringLiteral("ZZ_NEW"), 1, QStringLiteral("q"), QStringLiteral("[ZZ_NEW_1]")},
      {QStringLiteral("EMAIL"), 2, QStringLiteral("@odd.org"), QStringLiteral("[EMAIL_2]")},
      {QStringLiteral("NAME"), 1, QStringLiteral("דנה כהן"), QStringLiteral("[NAME_1]")},
      {QStringLiteral("EMAIL"), 3, QStringLiteral("b@x.io"), QStringLiteral("[EMAIL_3]")},
      {QStringLiteral("EMAIL"), 4, QStringLiteral("fourth@x.io"), QStringLiteral("[EMAIL_4]")},
      {QStringLiteral("SECRET"), 1, QStringLiteral("sk-abcdef"), QStringLiteral("[SECRET_1]")},
  };
  // Counts exist only for EMAIL (6) and SSN (1). Every other row has to take its occurrences from
  // its distinct values.
  r.counts = {{QStringLiteral("EMAIL"), 6}, {QStringLiteral("SSN"), 1}};
  return r;
}

// Everything but the detail level and the result is fixed here. For example, a two-entry allowlist
// gives allowlistCount 2, and pseudonymize gives "Reversible pseudonyms".
AuditReportInput inputFor(AuditReportDetail detail, SanitizeSuccess result) {
  AuditReportInput in;
  in.documentName = QStringLiteral("Q3 | Report.pdf");
  in.generatedAt = fixedTime();
  in.config = SanitizeConfig{}.copyWith({.pseudonymize = true, .allowlist = QStringList{"a", "b"}, .deepScan = true});
  in.engineUsed = true;
  in.nameRecognitionAvailable = true;
  in.detail = detail;
  in.engineLabel = AuditReportService::engineLabelFor(false);
  in.appVersion = QStringLiteral("1.4.0");
  in.result = std::move(result);
  in.profile = SanitizationProfile::legal;
  return in;
}

QString readGolden(const QString& name) {
  QFile f(QStringLiteral(PELLORIN_AUDIT_GOLDEN_DIR "/") + name);
  // A missing golden file becomes a marker text, so the comparison fails and names the file.
  if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("<missing golden %1>").arg(name);
  return QString::fromUtf8(f.readAll());
}

// PELLORIN_UPDATE_GOLDEN=1 rewrites the golden files (review the diff).
void writeGoldenIfAsked(const QString& name, const QString& text) {
  // With the variable set, the golden file is rewritten first, so the comparison that follows
  // always passes against the new text.
  if (qEnvironmentVariableIsEmpty("PELLORIN_UPDATE_GOLDEN")) return;
  QFile f(QStringLiteral(PELLORIN_AUDIT_GOLDEN_DIR "/") + name);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text.toUtf8());
}

TEST(AuditReportMarkdownTest, MatchesGoldenFiles) {
  const struct {
    const char* golden;
    AuditReportDetail detail;
    bool findings;
  } cases[] = {
      {"audit_summary.md", AuditReportDetail::summary, true},
      {"audit_masked.md", AuditReportDetail::masked, true},
      {"audit_full.md", AuditReportDetail::full, true},
      {"audit_no_findings.md", AuditReportDetail::full, false},
  };
  for (const auto& c : cases) {
    SanitizeSuccess result = richResult();
    // The no-findings case also clears the counts and the redactions, so nothing is left that
    // could bring back a findings row.
    if (!c.findings) {
      result.findings.clear();
      result.counts.clear();
      result.redactions = 0;
    }
    const QString md = AuditReportService::renderMarkdown(AuditReportService::buildData(inputFor(c.detail, result)));
    writeGoldenIfAsked(QString::fromLatin1(c.golden), md);
    EXPECT_EQ(md, readGolden(QString::fromLatin1(c.golden))) << c.golden;
  }
}

// The secret comes first even though it is found last, and SSN, though found first, ranks after
// names. The unknown ZZ_NEW comes last, under its raw kind.
TEST(AuditReportDataTest, RowsFollowRankThenFirstAppearance) {
  const AuditReportData d = AuditReportService::buildData(inputFor(AuditReportDetail::full, richResult()));
  QStringList labels;
  for (const auto& r : d.rows) labels << r.label;
  EXPECT_EQ(labels, (QStringList{"API keys & secrets", "Email addresses", "Person names (Deep Scan)",
                                 "US Social Security Numbers", "Custom rules", "ZZ_NEW"}));
  // Four distinct emails are found, but the counts say 6 occurrences.
  EXPECT_EQ(d.rows[1].distinctCount, 4);
  EXPECT_EQ(d.rows[1].occurrences, 6);        // from the counts
  EXPECT_EQ(d.rows[2].occurrences, 1);        // no count: the distinct values
  // Four emails are found, but only three are shown as examples.
  EXPECT_EQ(d.rows[1].examples.size(), 3);    // at most three
  EXPECT_EQ(d.replacementMode, QStringLiteral("Reversible pseudonyms"));
  EXPECT_EQ(d.allowlistCount, 2);
}

// An email keeps the first character of the local part and the domain, unless the local part is
// one character long. A value without '@' keeps its first and last character. A card keeps its
// last four digits, or nothing when it has fewer.
TEST(AuditReportMaskTest, MasksByKind) {
  const struct {
    const char* kind;
    QString value;
    QString masked;
  } cases[] = {
      {"EMAIL", QStringLiteral("dana@example.com"), QStringLiteral("d•••@example.com")},
      {"EMAIL", QStringLiteral("d@x.io"), QStringLiteral("d@x.io")},
      {"EMAIL", QStringLiteral("@odd.org"), QStringLiteral("@•••g")},
      {"EMAIL", QStringLiteral("nobody"), QStringLiteral("n•••y")},
      {"IP", QStringLiteral("10.1.2.3"), QStringLiteral("10.•••")},
      {"IP", QStringLiteral("localhost"), QStringLiteral("l•••t")},
      {"IPV6", QStringLiteral("fe80::1"), QStringLiteral("fe80:•••")},
      {"CARD", QStringLiteral("4111 1111 1111 1234"), QStringLiteral("•••• 1234")},
      {"CARD", QStringLiteral("1-2-3"), QStringLiteral("••••")},
      {"PHONE", QStringLiteral("+1 (555) 010-9988"), QStringLiteral("••• 88")},
      {"PHONE", QStringLiteral("12"), QStringLiteral("••")},
      {"PHONE", QStringLiteral("x1"), QStringLiteral("••")},
      {"SSN", QStringLiteral("123-45-6789"), QStringLiteral("1•••9")},
      {"NAME", QStringLiteral("A"), QStringLiteral("•")},
      {"NAME", QStringLiteral("דנה"), QStringLiteral("ד•••ה")},
      {"NAME", QStringLiteral("\U0001D400x\U0001D401"), QStringLiteral("\U0001D400•••\U0001D401")},
      {"NAME", QString(), QString()},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AuditReportService::maskValue(QString::fromLatin1(c.kind), c.value), c.masked)
        << c.kind << " " << c.value.toStdString();
}

// One label per bit set in the default mask, checked by counting its bits with popcount.
TEST(AuditReportDetectorsTest, ListsEnabledDetectorsInOrder) {
  // The default mask names every one of its categories, NHS among them.
  const QStringList defaults = AuditReportService::detectorLabels(SanitizeConfig{}, true, true).split(QStringLiteral(", "));
  EXPECT_EQ(defaults.size(), std::popcount(common::kDefaultPiiMask));
  EXPECT_TRUE(defaults.contains(QStringLiteral("UK NHS Numbers")));

  // Scrub off and an empty mask give different texts. Bit PELLORIN_PII_UK_AND_IL gives two labels,
  // and the 65536 bit gives none. Deep Scan is only listed when both the engine and name
  // recognition are available.
  const SanitizeConfig base;
  const struct {
    const char* name;
    SanitizeConfig config;
    bool engine;
    bool names;
    QString label;
  } cases[] = {
      {"scrub off", base.copyWith({.scrubPii = false}), true, true, QStringLiteral("None (redaction off)")},
      {"nothing on", base.copyWith({.piiMask = 0}), true, true, QStringLiteral("None")},
      {"only NHS bit", base.copyWith({.piiMask = PELLORIN_PII_NHS_NUMBER}), true, true, QStringLiteral("UK NHS Numbers")},
      {"ranked like findings", base.copyWith({.piiMask = PELLORIN_PII_SSN | PELLORIN_PII_EMAIL | PELLORIN_PII_MRN}), true, true,
       QStringLiteral("Email addresses, Medical record numbers, US Social Security Numbers")},
      {"bit 8 both ids", base.copyWith({.piiMask = PELLORIN_PII_UK_AND_IL}), true, true,
       QStringLiteral("Israeli Teudat Zehut, UK National Insurance Numbers")},
      {"partial masking is no detector", base.copyWith({.piiMask = PELLORIN_PII_EMAIL | 65536u}), true, true,
       QStringLiteral("Email addresses")},
      {"deep scan", base.copyWith({.deepScan = true, .piiMask = 1}), true, true,
       QStringLiteral("Email addresses, Person names (Deep Scan)")},
      {"deep scan, stub", base.copyWith({.deepScan = true, .piiMask = 1}), false, true, QStringLiteral("Email addresses")},
      {"deep scan, no model", base.copyWith({.deepScan = true, .piiMask = 1}), true, false, QStringLiteral("Email addresses")},
      {"custom rule", base.copyWith({.customRules = QList<CustomPiiRule>{CustomPiiRule{.id = "1", .name = "P", .pattern = "PRJ-\\d+", .enabled = true}},
                                     .piiMask = 0}),
       true, true, QStringLiteral("Custom rules")},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AuditReportService::detectorLabels(c.config, c.engine, c.names), c.label) << c.name;
}

// Letters are lowercased, and runs of other characters become one hyphen, trimmed at both ends. A
// name with no Latin letters becomes "document". The time stamp is the local 09:30:05 of the given
// time, not UTC.
TEST(AuditReportFileNameTest, SlugsTheDocumentName) {
  const QDateTime t = fixedTime();
  const struct {
    QString name;
    const char* ext;
    QString file;
  } cases[] = {
      {QStringLiteral("Q3 Report.final.PDF"), "pdf", QStringLiteral("privacy-audit-q3-report-final-20260314-093005.pdf")},
      {QStringLiteral("document"), "md", QStringLiteral("privacy-audit-document-20260314-093005.md")},
      {QStringLiteral("דוח.docx"), "md", QStringLiteral("privacy-audit-document-20260314-093005.md")},
      {QStringLiteral("--A__b--"), "md", QStringLiteral("privacy-audit-a-b-20260314-093005.md")},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AuditReportService::auditReportFileName(c.name, t, QString::fromLatin1(c.ext)), c.file);
}

// Writes the PDF to a temporary directory and returns what pdftotext prints as UTF-8. A file that
// cannot be written gives an empty text.
QString pdfText(const QByteArray& pdf) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("r.pdf"));
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return {};
  f.write(pdf);
  f.close();
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(AuditReportPdfTest, TextReadsBackWithPdftotext) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "pdftotext missing";
  const QByteArray pdf =
      AuditReportService::renderPdf(AuditReportService::buildData(inputFor(AuditReportDetail::full, richResult())));
  ASSERT_TRUE(pdf.startsWith("%PDF-"));
  const QString text = pdfText(pdf);
  for (const QString& expected :
       {QStringLiteral("Privacy Audit Report"), QStringLiteral("Q3 | Report.pdf"), QStringLiteral("Pellorin 1.4.0 (native engine)"),
        QStringLiteral("2026-03-14T07:30:05Z"), QStringLiteral("Engine time"), QStringLiteral("42 ms"),
        QStringLiteral("Reversible pseudonyms"), QStringLiteral("Distinct values"), QStringLiteral("Examples"),
        QStringLiteral("PRJ|7"), QStringLiteral("דנה כהן"), QStringLiteral("Allowlisted values were intentionally kept"),
        QStringLiteral("Notes")})
    EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n--- got ---\n" << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("PRJ\\|7")));  // nothing is escaped in the PDF
  EXPECT_FALSE(text.contains(QStringLiteral("- All processing")));
}

// A full report without findings draws no table. A summary draws the table but no examples and no
// raw values.
TEST(AuditReportPdfTest, NoFindingsAndSummaryTables) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) GTEST_SKIP() << "pdftotext missing";
  SanitizeSuccess none = richResult();
  none.findings.clear();
  QString text = pdfText(AuditReportService::renderPdf(AuditReportService::buildData(inputFor(AuditReportDetail::full, none))));
  EXPECT_TRUE(text.contains(QStringLiteral("No personal data was found or removed.")));
  EXPECT_FALSE(text.contains(QStringLiteral("Distinct values")));

  text = pdfText(AuditReportService::renderPdf(AuditReportService::buildData(inputFor(AuditReportDetail::summary, richResult()))));
  EXPECT_TRUE(text.contains(QStringLiteral("Distinct values")));
  EXPECT_FALSE(text.contains(QStringLiteral("Examples")));
  EXPECT_FALSE(text.contains(QStringLiteral("dana@example.com")));
}

TEST(AuditReportPdfTest, ManyFindingsFlowOntoFurtherPages) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) GTEST_SKIP() << "pdfinfo missing";
  SanitizeSuccess many = richResult();
  many.findings.clear();
  for (int i = 0; i < 200; ++i)
    many.findings.append({QStringLiteral("K%1").arg(i), 1, QStringLiteral("v%1").arg(i), QStringLiteral("[K]")});
  const QByteArray pdf = AuditReportService::renderPdf(AuditReportService::buildData(inputFor(AuditReportDetail::full, many)));
  const QString text = pdfText(pdf);
  EXPECT_TRUE(text.contains(QStringLiteral("K199")));
  // pdftotext ends each page with a form feed, so two or more form feeds mean at least two pages.
  EXPECT_GE(text.count(QLatin1Char('\f')), 2) << "expected several pages";
}

}  // namespace
}  // namespace pellorin
