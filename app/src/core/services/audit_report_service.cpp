/*
 * Turns one sanitize run into audit-report data, then renders that data as Markdown text or as PDF
 * bytes. buildData copies the run's figures, builds the detector line, and groups findings by kind
 * into rows ordered by the rank table. Both renderers read the same key-value sections from
 * keyValueSections and the same notes, so the two formats list the same fields in the same order.
 * The PDF goes through PdfBuilder, which appends titles, paragraphs, tables and bullet lists to
 * one QTextDocument through a single cursor, then prints that document into an in-memory buffer.
 * kindLabel, detectorLabels and the row sort all take their labels and ranks from one kind table.
 */
#include "core/services/audit_report_service.h"

#include <QBuffer>
#include <QFont>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <utility>

#include "pellorin_common/pii_categories.h"
#include "shared/text/inert_text_document.h"

namespace pellorin {
namespace {

// A finding kind's wire code, its position in sorted lists (lower comes first) and the label its
// row and detector entry print.
struct KindInfo {
  const char* kind;
  int rank;
  const char* label;
};

// Searched linearly by code, first match wins. Ranks need not be unique: IL_NATIONAL_ID and
// NATIONAL_ID both rank 7, so stable sorts keep those two in the order they arrived.
constexpr KindInfo kKinds[] = {
    {"SECRET", 0, "API keys & secrets"},
    {"EMAIL", 1, "Email addresses"},
    {"IBAN", 2, "IBANs"},
    {"NAME", 3, "Person names (Deep Scan)"},
    {"IPV6", 4, "IPv6 addresses"},
    {"IP", 5, "IPv4 addresses"},
    {"CARD", 6, "Credit card numbers"},
    {"IL_NATIONAL_ID", 7, "Israeli Teudat Zehut"},
    {"NATIONAL_ID", 7, "National IDs"},
    {"UK_NINO", 8, "UK National Insurance Numbers"},
    {"NHS_NUMBER", 9, "UK NHS Numbers"},
    {"CA_SIN", 10, "Canada SIN"},
    {"JP_MY_NUMBER", 11, "Japan My Number"},
    {"DE_STEUER_ID", 12, "Germany Steuer-ID"},
    {"FR_NIR", 13, "France NIR"},
    {"IT_CODICE_FISCALE", 14, "Italy Codice Fiscale"},
    {"ES_DNI", 15, "Spain DNI / NIE"},
    {"AU_TFN", 16, "Australia TFN"},
    {"NL_BSN", 17, "Netherlands BSN"},
    {"KR_RRN", 18, "South Korea RRN"},
    {"MRN", 19, "Medical record numbers"},
    {"DOCKET", 20, "Court docket numbers"},
    {"FIN_ACCOUNT", 21, "Financial account numbers"},
    {"NPI", 22, "NPI provider IDs"},
    {"DEA", 23, "DEA numbers"},
    {"NDC", 24, "NDC drug codes"},
    {"ICD10", 25, "ICD-10 codes"},
    {"PHONE", 26, "Phone numbers"},
    {"SSN", 27, "US Social Security Numbers"},
    {"CUSTOM", 28, "Custom rules"},
};
// Equal to CUSTOM's rank. An unlisted kind therefore sorts after every listed kind except CUSTOM,
// and keeps its arrival order among CUSTOM and other unknown kinds.
constexpr int kUnknownKindRank = 28;

// Exact, case-sensitive match on the code. Null when no entry matches; kindLabel turns that into
// the raw kind and rankOf into kUnknownKindRank.
const KindInfo* infoOf(const QString& kind) {
  for (const KindInfo& k : kKinds)
    if (kind == QLatin1String(k.kind)) return &k;
  return nullptr;
}

int rankOf(const QString& kind) {
  const KindInfo* k = infoOf(kind);
  return k ? k->rank : kUnknownKindRank;
}

// The one masking character every preview uses, whether it comes from maskValue, genericMask or a
// bullets() run.
const QString kBullet = QStringLiteral("\u2022");

// A count of zero gives an empty string, e.g. the EMAIL mask of a one-letter local part.
QString bullets(qsizetype n) { return kBullet.repeated(n); }

// No profile means the settings matched none of the named profiles. The trailing return covers an
// enum value outside the listed cases.
QString profileLabel(const std::optional<SanitizationProfile>& profile) {
  if (!profile) return QStringLiteral("Custom");
  switch (*profile) {
    case SanitizationProfile::standard: return QStringLiteral("Standard");
    case SanitizationProfile::legal: return QStringLiteral("Legal");
    case SanitizationProfile::developer: return QStringLiteral("Developer");
    case SanitizationProfile::gdpr: return QStringLiteral("EU/GDPR");
  }
  return QStringLiteral("Custom");
}

// The empty return covers an enum value outside the three listed cases.
QString detailLabel(AuditReportDetail detail) {
  switch (detail) {
    case AuditReportDetail::summary: return QStringLiteral("Summary (no values)");
    case AuditReportDetail::masked: return QStringLiteral("Masked previews");
    case AuditReportDetail::full: return QStringLiteral("Full values");
  }
  return {};
}

// Formats in the time's own zone, while utcTime converts first, so the "Generated" and "Generated
// (UTC)" rows name the same instant in two zones.
QString localTime(const QDateTime& t) {
  return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" (local)");
}

QString utcTime(const QDateTime& t) { return t.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'")); }

QString applicationLine(const AuditReportData& d) {
  return QStringLiteral("Pellorin ") + d.appVersion + QStringLiteral(" (") + d.engineLabel + QLatin1Char(')');
}

// Keeps only ASCII 0-9, dropping spaces, dashes, letters and non-ASCII digits. The CARD and PHONE
// masks count and show only these.
QString digitsOf(const QString& value) {
  QString out;
  for (QChar c : value)
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) out += c;
  return out;
}

// First and last character by code point, so a letter outside the Basic
// Multilingual Plane is never cut in half.
QString genericMask(const QString& value) {
  // Works on UCS-4 code points rather than UTF-16 units, so both ends are whole characters.
  const QList<uint> cps = value.toUcs4();
  if (cps.isEmpty()) return {};
  // A single character becomes one bullet so nothing of the value shows. Longer values always get
  // exactly three bullets whatever their length, e.g. "secret" gives "s•••t".
  if (cps.size() == 1) return kBullet;
  return QString::fromUcs4(reinterpret_cast<const char32_t*>(&cps.first()), 1) + bullets(3) +
         QString::fromUcs4(reinterpret_cast<const char32_t*>(&cps.last()), 1);
}

// A Markdown cell: line breaks become spaces so the table keeps one line
// per entry; with `escape`, "|" becomes "\|".
QString cell(QString text, bool escape) {
  // CRLF is tried first so it becomes one space, not two. Lone CR, LF, NEL, vertical tab, form
  // feed and the Unicode line and paragraph separators each become one space. The static pattern
  // is compiled once.
  static const QRegularExpression breaks(QStringLiteral("\r\n|[\r\n\u2028\u2029\u0085\u000B\u000C]"));
  text.replace(breaks, QStringLiteral(" "));
  if (escape) text.replace(QLatin1Char('|'), QStringLiteral("\\|"));
  return text;
}

// Builds a two-column Markdown row and does no escaping itself; callers pass cells already run
// through cell() where needed.
QString row(const QString& a, const QString& b) { return QStringLiteral("| ") + a + QStringLiteral(" | ") + b + QStringLiteral(" |"); }

// One key-value table with its two column headers. An empty heading means the table prints with no
// title of its own, right under the report title.
struct Section {
  QString heading;
  QString first;
  QString second;
  QList<std::pair<QString, QString>> rows;
};

// The three key-value tables in the order both formats print them; values
// unescaped (the Markdown escapes the ones that carry outside text).
QList<Section> keyValueSections(const AuditReportData& d) {
  // Numbers print as plain decimals, and the allowlist shows only its count, never its entries.
  // Markdown and PDF both read this one list, so adding a row here adds it to both formats.
  return {
      {QString(),
       QStringLiteral("Field"),
       QStringLiteral("Value"),
       {{QStringLiteral("Document"), d.documentName},
        {QStringLiteral("Generated"), localTime(d.generatedAt)},
        {QStringLiteral("Generated (UTC)"), utcTime(d.generatedAt)},
        {QStringLiteral("Application"), applicationLine(d)},
        {QStringLiteral("Profile"), profileLabel(d.profile)}}},
      {QStringLiteral("Summary"),
       QStringLiteral("Metric"),
       QStringLiteral("Value"),
       {{QStringLiteral("Pages"), QString::number(d.pageCount)},
        {QStringLiteral("Chunks"), QString::number(d.chunkCount)},
        {QStringLiteral("Total redactions"), QString::number(d.totalRedactions)},
        {QStringLiteral("Original tokens"), QString::number(d.originalTokens)},
        {QStringLiteral("Sanitized tokens"), QString::number(d.sanitizedTokens)},
        {QStringLiteral("Engine time"), QString::number(d.engineMs) + QStringLiteral(" ms")}}},
      {QStringLiteral("Configuration"),
       QStringLiteral("Setting"),
       QStringLiteral("Value"),
       {{QStringLiteral("Detectors"), d.detectorsLabel},
        {QStringLiteral("Replacement mode"), d.replacementMode},
        {QStringLiteral("Allowlist entries"), QString::number(d.allowlistCount) + QStringLiteral(" (values not listed)")},
        {QStringLiteral("Detail level"), detailLabel(d.detail)}}},
  };
}

// Built once on first use. The PDF prints these as a bullet list and the Markdown as "- " lines.
const QStringList& notes() {
  static const QStringList n{
      QStringLiteral("All processing happened on-device. The document and the redacted values never left this "
                     "machine; this report was generated locally at export time."),
      QStringLiteral("Allowlisted values were intentionally kept verbatim in the sanitized output."),
      QStringLiteral("Regex-based redaction is best-effort: content no pattern matches is not detected. Review the "
                     "sanitized output before sharing it."),
  };
  return n;
}

// Takes the findings table's place in both formats when there are no rows.
const QString kNoFindings = QStringLiteral("No personal data was found or removed.");

// ---- PDF ----

class PdfBuilder {
 public:
  // The cursor starts in the document's initial empty block. base_ is the 10-point normal-weight
  // format that body text and cells use and that the title and bold formats copy.
  explicit PdfBuilder(QTextDocument& doc) : cursor_(&doc) {
    base_.setFontPointSize(10);
    base_.setFontWeight(QFont::Normal);
  }

  // A bold block in the given size. Its bottom margin is zero, so the gap below a title comes only
  // from the spaceBefore of whatever follows.
  void title(const QString& text, qreal points, qreal spaceBefore) {
    QTextBlockFormat block;
    block.setTopMargin(spaceBefore);
    block.setBottomMargin(0);
    QTextCharFormat chars = base_;
    chars.setFontPointSize(points);
    chars.setFontWeight(QFont::Bold);
    insertBlock(block, chars);
    cursor_.insertText(text, chars);
  }

  void paragraph(const QString& text, qreal spaceBefore) {
    QTextBlockFormat block;
    block.setTopMargin(spaceBefore);
    insertBlock(block, base_);
    cursor_.insertText(text, base_);
  }

  // Appends a full-width table with one header row. A row shorter than the header leaves its last
  // cells empty, because value(c) returns an empty string past the end; cells beyond the header's
  // width are not printed.
  void table(const QStringList& header, const QList<QStringList>& rows, qreal spaceBefore) {
    QTextTableFormat format;
    format.setHeaderRowCount(1);  // repeated at the top of every page the table runs onto
    format.setBorder(0.5);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderCollapse(true);
    format.setCellPadding(4);
    format.setCellSpacing(0);
    format.setTopMargin(spaceBefore);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    // One extra row for the header, which goes in row 0; data row r goes in row r + 1.
    QTextTable* t = cursor_.insertTable(static_cast<int>(rows.size()) + 1, static_cast<int>(header.size()), format);
    QTextCharFormat bold = base_;
    bold.setFontWeight(QFont::Bold);
    for (int c = 0; c < header.size(); ++c) t->cellAt(0, c).firstCursorPosition().insertText(header.at(c), bold);
    for (int r = 0; r < rows.size(); ++r)
      for (int c = 0; c < header.size(); ++c)
        t->cellAt(r + 1, c).firstCursorPosition().insertText(rows.at(r).value(c), base_);
    // Moves past the table into the empty block Qt leaves after it. first_ then lets the next call
    // reuse that block.
    cursor_.movePosition(QTextCursor::End);
    // The empty block Qt leaves after a table takes the next title.
    first_ = true;
  }

  // The first item's block creates the list and each later block is added to it. The first item
  // takes spaceBefore and later items sit 2 points apart. An empty item list adds nothing.
  void bulletList(const QStringList& items, qreal spaceBefore) {
    QTextListFormat format;
    format.setStyle(QTextListFormat::ListDisc);
    QTextList* list = nullptr;
    for (qsizetype i = 0; i < items.size(); ++i) {
      QTextBlockFormat block;
      block.setTopMargin(i == 0 ? spaceBefore : 2);
      insertBlock(block, base_);
      if (list) list->add(cursor_.block());
      else list = cursor_.createList(format);
      cursor_.insertText(items.at(i), base_);
    }
  }

 private:
  // The document starts with an empty block, and a table ends with one:
  // the next call fills it instead of adding a blank line.
  void insertBlock(const QTextBlockFormat& block, const QTextCharFormat& chars) {
    // Restyles the unused empty block in place, so the output starts with no blank line and none
    // appears after a table.
    if (first_) {
      cursor_.setBlockFormat(block);
      cursor_.setBlockCharFormat(chars);
      first_ = false;
      return;
    }
    cursor_.insertBlock(block, chars);
    // A block made right after a table would otherwise inherit the list or
    // table context of the block before it.
    if (cursor_.currentList()) cursor_.currentList()->remove(cursor_.block());
  }

  // The single insertion point; every builder call appends at its position, so calls print in the
  // order they are made.
  QTextCursor cursor_;
  QTextCharFormat base_;
  // True while the cursor sits in an empty block that has not been used yet: at the start and
  // right after a table.
  bool first_ = true;
};

}  // namespace

// An unlisted kind prints as its own code, e.g. "FOO" gives the label "FOO".
QString AuditReportService::kindLabel(const QString& kind) {
  const KindInfo* k = infoOf(kind);
  return k ? QString::fromLatin1(k->label) : kind;
}

// Both strings are fixed, so the Markdown does not need to escape the engine part of the
// Application row.
QString AuditReportService::engineLabelFor(bool usedStub) {
  return usedStub ? QStringLiteral("in-app stub (demo)") : QStringLiteral("native engine");
}

QString AuditReportService::detectorLabels(const SanitizeConfig& config, bool engineUsed,
                                           bool nameRecognitionAvailable) {
  // When redaction is off, that takes precedence over every detector setting.
  if (!config.scrubPii) return QStringLiteral("None (redaction off)");
  // Every category the mask switches on, named as its findings are, so a
  // kind that appears among the findings is always among the detectors.
  // In the findings table's order.
  QStringList kinds;
  // A category counts when any of its mask bits is set in piiMask.
  for (const common::PiiCategory& c : common::kPiiCategories) {
    if ((config.piiMask & c.mask_bits) != 0) kinds << QString::fromLatin1(c.code.data(), static_cast<qsizetype>(c.code.size()));
  }
  // Stable, so categories of equal rank, or codes missing from the kind table (rank 28), keep the
  // order kPiiCategories gives them.
  std::stable_sort(kinds.begin(), kinds.end(), [](const QString& a, const QString& b) { return rankOf(a) < rankOf(b); });
  QStringList labels;
  for (const QString& kind : kinds) labels << kindLabel(kind);
  // Custom rules and then person names are added after the sorted mask kinds, so they close the
  // list when present.
  if (config.customPiiRegex()) labels << kindLabel(QStringLiteral("CUSTOM"));
  // Names are listed only when deep scan is on, the engine made the result and its name model
  // loaded. Missing any of the three, no names can have been found.
  if (config.deepScan && engineUsed && nameRecognitionAvailable) labels << kindLabel(QStringLiteral("NAME"));
  // "None" means redaction was on but no detector was selected.
  return labels.isEmpty() ? QStringLiteral("None") : labels.join(QStringLiteral(", "));
}

// Each known kind has a shape-aware mask. When a value does not fit that shape, EMAIL, IP and IPV6
// fall through to genericMask at the end. An empty value always gives an empty mask.
QString AuditReportService::maskValue(const QString& kind, const QString& value) {
  if (value.isEmpty()) return {};
  if (kind == QLatin1String("EMAIL")) {
    const qsizetype at = value.indexOf(QLatin1Char('@'));
    if (at > 0) return value.left(1) + bullets(at - 1) + value.mid(at);
  } else if (kind == QLatin1String("IP") || kind == QLatin1String("IPV6")) {
    const QChar sep = kind == QLatin1String("IP") ? QLatin1Char('.') : QLatin1Char(':');
    const QStringList parts = value.split(sep);
    if (parts.size() > 1) return parts.first() + sep + bullets(3);
  } else if (kind == QLatin1String("CARD")) {
    const QString digits = digitsOf(value);
    // "4111 1111 1111 1234" gives "•••• 1234". Fewer than four digits shows only the four bullets.
    return digits.size() >= 4 ? bullets(4) + QLatin1Char(' ') + digits.right(4) : bullets(4);
  } else if (kind == QLatin1String("PHONE")) {
    const QString digits = digitsOf(value);
    // "+1 555 0134" gives "••• 34". With fewer than three digits there is one bullet per UTF-16
    // unit of the whole value.
    return digits.size() >= 3 ? bullets(3) + QLatin1Char(' ') + digits.right(2) : bullets(value.size());
  }
  return genericMask(value);
}

// Pure: reads only the input, so the same input always gives equal data (operator== compares every
// field).
AuditReportData AuditReportService::buildData(const AuditReportInput& in) {
  AuditReportData d;
  d.documentName = in.documentName;
  d.generatedAt = in.generatedAt;
  d.pageCount = in.result.pageCount;
  d.chunkCount = in.result.chunkCount;
  d.profile = in.profile;
  d.detectorsLabel = detectorLabels(in.config, in.engineUsed, in.nameRecognitionAvailable);
  // The two fixed strings the Configuration table shows for the pseudonymize flag.
  d.replacementMode = in.config.pseudonymize ? QStringLiteral("Reversible pseudonyms") : QStringLiteral("Classic tokens");
  d.allowlistCount = in.config.allowlist.size();
  d.totalRedactions = in.result.redactions;
  d.engineMs = in.result.executionMs;
  d.originalTokens = in.result.originalTokens;
  d.sanitizedTokens = in.result.sanitizedTokens;
  d.engineLabel = in.engineLabel;
  d.appVersion = in.appVersion;
  d.detail = in.detail;

  // Kinds in order of first appearance, then a stable sort by rank.
  QList<std::pair<QString, QStringList>> groups;
  // Values are appended in finding order without removing repeats here, so distinctCount below is
  // the number of findings of that kind. Unknown kinds form their own groups too.
  for (const RedactionFinding& f : in.result.findings) {
    auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == f.kind; });
    if (it == groups.end()) {
      groups.append({f.kind, {}});
      it = groups.end() - 1;
    }
    it->second.append(f.original);
  }
  std::stable_sort(groups.begin(), groups.end(),
                   [](const auto& a, const auto& b) { return rankOf(a.first) < rankOf(b.first); });

  for (const auto& [kind, values] : groups) {
    AuditReportFindingRow r;
    r.label = kindLabel(kind);
    r.distinctCount = values.size();
    // Falls back to the finding count when result.counts has no entry for the kind. If a kind
    // appears there more than once, the last entry wins.
    r.occurrences = r.distinctCount;
    for (const auto& [k, count] : in.result.counts)
      if (k == kind) r.occurrences = count;
    // Examples are the first three values in finding order: raw at full detail, masked at masked
    // detail, and none at summary.
    if (in.detail != AuditReportDetail::summary) {
      for (const QString& v : values.mid(0, 3))
        r.examples.append(in.detail == AuditReportDetail::masked ? maskValue(kind, v) : v);
    }
    d.rows.append(std::move(r));
  }
  return d;
}

// Lines are joined with "\n" and the last line is the final note, so the text has no trailing
// newline.
QString AuditReportService::renderMarkdown(const AuditReportData& d) {
  QStringList lines{QStringLiteral("# Privacy Audit Report"), QString()};
  const QList<Section> sections = keyValueSections(d);
  // The cells that carry outside text: escaped.
  const QStringList escaped{QStringLiteral("Document"), QStringLiteral("Application"), QStringLiteral("Detectors")};
  for (const Section& s : sections) {
    // Each headed section gets a blank line, "## heading" and another blank line. The first,
    // unheaded table follows the title after the single blank line at the top.
    if (!s.heading.isEmpty()) lines << QString() << QStringLiteral("## ") + s.heading << QString();
    lines << row(s.first, s.second) << QStringLiteral("| --- | --- |");
    for (const auto& [label, value] : s.rows) lines << row(label, cell(value, escaped.contains(label)));
  }
  lines << QString() << QStringLiteral("## Findings") << QString();
  const bool examples = d.detail != AuditReportDetail::summary;
  if (d.hasFindings()) {
    // The Examples column and its separator appear only above summary detail, so the header,
    // separator and every row always have the same number of columns.
    lines << QStringLiteral("| Type | Distinct values | Occurrences |") + (examples ? QStringLiteral(" Examples |") : QString());
    lines << QStringLiteral("| --- | --- | --- |") + (examples ? QStringLiteral(" --- |") : QString());
    for (const AuditReportFindingRow& r : d.rows) {
      QString line = QStringLiteral("| ") + cell(r.label, true) + QStringLiteral(" | ") + QString::number(r.distinctCount) +
                     QStringLiteral(" | ") + QString::number(r.occurrences) + QStringLiteral(" |");
      // Labels and examples are always escaped, because both can carry document text or unlisted
      // kind codes.
      if (examples) line += QLatin1Char(' ') + cell(r.examples.join(QStringLiteral(", ")), true) + QStringLiteral(" |");
      lines << line;
    }
    lines << QString();
  } else {
    lines << kNoFindings << QString();
  }
  lines << QStringLiteral("## Notes") << QString();
  for (const QString& n : notes()) lines << QStringLiteral("- ") + n;
  return lines.join(QLatin1Char('\n'));
}

QByteArray AuditReportService::renderPdf(const AuditReportData& d) {
  // Cells hold values taken from the document: nothing they name is loaded.
  InertTextDocument doc;
  // DejaVu first where installed: it covers Latin, Greek, Cyrillic, Hebrew
  // and Arabic in one face; other scripts fall back per character.
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPointSizeF(10);
  doc.setDefaultFont(font);
  // Left-to-right paragraphs: a cell that starts with a Hebrew or Arabic
  // value keeps the table's reading order; the value itself still runs
  // right to left.
  QTextOption option = doc.defaultTextOption();
  option.setTextDirection(Qt::LeftToRight);
  doc.setDefaultTextOption(option);
  // The document adds no margin of its own around the laid-out text.
  doc.setDocumentMargin(0);

  PdfBuilder b(doc);
  b.title(QStringLiteral("Privacy Audit Report"), 20, 0);
  const QList<Section> sections = keyValueSections(d);
  auto keyValueTable = [&](const Section& s, qreal space) {
    QList<QStringList> rows;
    for (const auto& [label, value] : s.rows) rows.append({label, value});
    b.table({s.first, s.second}, rows, space);
  };
  // The first table sits 8 points under the report title. Each later section gets a 14-point
  // heading 16 points above it, with its table 6 points below.
  keyValueTable(sections.at(0), 8);
  for (qsizetype i = 1; i < sections.size(); ++i) {
    b.title(sections.at(i).heading, 14, 16);
    keyValueTable(sections.at(i), 6);
  }
  b.title(QStringLiteral("Findings"), 14, 16);
  // Same columns and the same Examples rule as the Markdown, but values print as they are, with no
  // escaping or line-break folding.
  if (d.hasFindings()) {
    const bool examples = d.detail != AuditReportDetail::summary;
    QStringList header{QStringLiteral("Type"), QStringLiteral("Distinct values"), QStringLiteral("Occurrences")};
    if (examples) header << QStringLiteral("Examples");
    QList<QStringList> rows;
    for (const AuditReportFindingRow& r : d.rows) {
      QStringList cells{r.label, QString::number(r.distinctCount), QString::number(r.occurrences)};
      if (examples) cells << r.examples.join(QStringLiteral(", "));
      rows.append(cells);
    }
    b.table(header, rows, 6);
  } else {
    b.paragraph(kNoFindings, 6);
  }
  b.title(QStringLiteral("Notes"), 14, 16);
  b.bulletList(notes(), 6);

  // The buffer writes into bytes. The inner block ends the writer's life while the buffer it
  // writes to still exists, and before bytes is returned.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setTitle(QStringLiteral("Privacy Audit Report"));
    writer.setCreator(QStringLiteral("Pellorin"));
    // Layout and printing use 300 dots per inch.
    writer.setResolution(300);
    doc.print(&writer);
  }
  return bytes;
}

// "Q3 Report (final).docx" loses ".docx", becomes "q3 report (final)", then "q3-report-final-"
// after each non-alphanumeric run turns into "-", then "q3-report-final" once the edge dashes are
// trimmed.
QString AuditReportService::auditReportFileName(const QString& documentName, const QDateTime& localTime,
                                                const QString& extension) {
  QString name = documentName;
  // Only the last dot is cut, so "a.tar.gz" becomes "a-tar". A name like ".env" becomes empty and
  // then falls back to "document".
  if (const qsizetype dot = name.lastIndexOf(QLatin1Char('.')); dot >= 0) name.truncate(dot);
  name = name.toLower();
  // Only ASCII letters and digits survive the lowercase step, so a name written wholly in another
  // script ends up as "document".
  static const QRegularExpression other(QStringLiteral("[^a-z0-9]+"));
  name.replace(other, QStringLiteral("-"));
  while (name.startsWith(QLatin1Char('-'))) name.remove(0, 1);
  while (name.endsWith(QLatin1Char('-'))) name.chop(1);
  if (name.isEmpty()) name = QStringLiteral("document");
  return QStringLiteral("privacy-audit-") + name + QLatin1Char('-') +
         localTime.toString(QStringLiteral("yyyyMMdd-HHmmss")) + QLatin1Char('.') + extension;
}

}  // namespace pellorin
