/*
 * Checks the splitter behind splitForNotebooklm, which cuts a document into parts under a word
 * limit, along with its word counter, wrapper-tag stripper and file-name helpers. Every part holds
 * a title line, a blank line and a body, so most tests drop the title with bodyOf and compare only
 * bodies. The cases fix how the limit becomes a per-part word budget (the limit minus a title
 * reserve, never below one). They also fix the order of preferred cut points, and merge mode,
 * where a list of document names makes cuts fall at each document's heading. Two seeded random
 * tests check that splitting loses, repeats and reorders no word.
 */
#include "shared/models/notebooklm_splitter.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QRegularExpression>

namespace pellorin {
namespace {

// Reference word splitter for the random tests. The Unicode-properties option lets \s match
// non-ASCII spaces such as U+00A0, U+FEFF is added to the separator set, and SkipEmptyParts stops
// leading or trailing blanks from yielding empty words.
QStringList wordsOf(const QString& text) {
  static const QRegularExpression ws(QStringLiteral("[\\s\\x{FEFF}]+"), QRegularExpression::UseUnicodePropertiesOption);
  return text.split(ws, Qt::SkipEmptyParts);
}

// The body of a part: everything after its title line and blank line.
QString bodyOf(const NotebooklmSplitPart& part) { return part.text.section(QStringLiteral("\n\n"), 1); }

// Any run of white space counts as one separator, and both the null string and all-blank text give
// zero. No-break, em and ideographic spaces separate words just as ASCII blanks do.
TEST(NotebooklmWordsTest, CountsRunsOfUnicodeWhiteSpace) {
  const struct {
    QString text;
    qsizetype words;
  } cases[] = {
      {QString(), 0},
      {QStringLiteral("  \n\t "), 0},
      {QStringLiteral("one"), 1},
      {QStringLiteral(" one  two\tthree\nfour "), 4},
      {QStringLiteral("a\u00A0b\u2003c\u3000d"), 4},  // no-break, em and ideographic spaces
      {QStringLiteral("שלום עולם"), 2},
  };
  for (const auto& c : cases) EXPECT_EQ(countWords(c.text), c.words) << c.text.toStdString();
}

// Text without tags passes through unchanged. Only an opening and closing tag that carry the same
// numbers are removed, and the expected strings pin the exact newlines left between and after the
// unwrapped blocks.
TEST(NotebooklmWrapperTest, StripsPartWrappersOnly) {
  const struct {
    QString in;
    QString out;
  } cases[] = {
      {QStringLiteral("plain text"), QStringLiteral("plain text")},
      {QStringLiteral("<part_1_of_2>\nalpha\n</part_1_of_2>\n\n<part_2_of_2>\nbeta\n</part_2_of_2>"),
       QStringLiteral("alpha\n\n\nbeta\n\n")},
      {QStringLiteral("  \t<part_1_of_1>\nx\n</part_1_of_1>\ntail"), QStringLiteral("x\n\ntail")},
      // Mismatched numbers are no wrapper.
      {QStringLiteral("<part_1_of_2>\nx\n</part_2_of_2>"), QStringLiteral("<part_1_of_2>\nx\n</part_2_of_2>")},
  };
  for (const auto& c : cases) EXPECT_EQ(stripChunkWrapperTags(c.in), c.out) << c.in.toStdString();
}

// Even an empty text yields one part holding just the title line and its blank line, with zero
// words, and single mode because no names were passed.
TEST(NotebooklmSplitTest, EmptyTextIsOneTitleOnlyPart) {
  const NotebooklmSplitResult r = splitForNotebooklm(QString(), std::nullopt, QStringLiteral("Notes"), 475000);
  ASSERT_EQ(r.parts.size(), 1);
  EXPECT_EQ(r.parts[0].text, QStringLiteral("# Notes \u2014 Part 1 of 1\n\n"));
  EXPECT_EQ(r.totalWords, 0);
  EXPECT_EQ(r.mode, NotebooklmSplitMode::single);
  EXPECT_EQ(r.documentCount, 1);
}

// The budget works out as the limit minus 12 reserved title words, floored at one. A limit of 14
// gives 2 words, so the six words fill 3 parts, and 15 gives 3 words and 2 parts. A limit of 13
// leaves one word, and 12, zero and negative limits are raised to that same one, so each word gets
// its own part.
TEST(NotebooklmSplitTest, LimitIsClampedAndReservesTheTitle) {
  const QString text = QStringLiteral("a b c d e f");
  const struct {
    int limit;
    qsizetype parts;
  } cases[] = {{0, 6}, {-5, 6}, {12, 6}, {13, 6}, {14, 3}, {15, 2}, {18, 1}, {600000, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(splitForNotebooklm(text, std::nullopt, QStringLiteral("T"), c.limit).parts.size(), c.parts)
        << "limit " << c.limit;
}

// Each case leans on one kind of seam. Headings cut before lines starting with '#', and paragraphs
// cut at blank lines; a line of only spaces counts as blank, and kept paragraphs are rejoined with
// one blank line. Sentences cut after '.', '!' or '?', and seamless text falls into runs of
// exactly the budget. Pieces that fit share a part: 'three four' and 'five' make 3 words together.
TEST(NotebooklmSplitTest, PrefersHeadingsThenParagraphsThenSentences) {
  // Budget 3 words (limit 15): each seam holds exactly what fits.
  const struct {
    const char* name;
    QString text;
    QStringList bodies;
  } cases[] = {
      {"headings", QStringLiteral("# A\none\n# B\ntwo"), {QStringLiteral("# A\none"), QStringLiteral("# B\ntwo")}},
      {"paragraphs", QStringLiteral("one two\n\nthree four\n \n\nfive"),
       {QStringLiteral("one two"), QStringLiteral("three four\n\nfive")}},
      {"sentences", QStringLiteral("One two. Three four! Five?"), {QStringLiteral("One two."), QStringLiteral("Three four! Five?")}},
      {"words", QStringLiteral("one two three four five six seven"),
       {QStringLiteral("one two three"), QStringLiteral("four five six"), QStringLiteral("seven")}},
  };
  for (const auto& c : cases) {
    const NotebooklmSplitResult r = splitForNotebooklm(c.text, std::nullopt, QStringLiteral("T"), 15);
    QStringList bodies;
    for (const auto& p : r.parts) bodies.append(bodyOf(p));
    EXPECT_EQ(bodies, c.bodies) << c.name;
  }
}

// Passing names switches the splitter to merge mode, which treats each '## name' heading as a
// document boundary, and a part's body ends before the '---' line that followed its document.
// Budget 4 makes each document its own part.
TEST(NotebooklmSplitTest, MergeModeCutsAtDocumentHeadingsInOrder) {
  const QString text = QStringLiteral("## a.pdf\n\nalpha one\n\n---\n\n## b.docx\n\nbeta two\n\n---\n\n## c.csv\n\ngamma");
  const QStringList names{QStringLiteral("a.pdf"), QStringLiteral("b.docx"), QStringLiteral("c.csv")};
  // Budget 4 (limit 16): each document's block (heading + text) is 4 words.
  NotebooklmSplitResult r = splitForNotebooklm(text, names, QStringLiteral("Batch (3 files)"), 16);
  EXPECT_EQ(r.mode, NotebooklmSplitMode::merge);
  EXPECT_EQ(r.documentCount, 3);
  ASSERT_EQ(r.parts.size(), 3);
  EXPECT_EQ(bodyOf(r.parts[0]), QStringLiteral("## a.pdf\n\nalpha one"));  // no trailing "---"
  EXPECT_EQ(bodyOf(r.parts[2]), QStringLiteral("## c.csv\n\ngamma"));
  EXPECT_EQ(r.totalWords, 13);  // the "---" lines count as words

  // A name without its heading stops the matching: later documents stay in
  // the previous block.
  r = splitForNotebooklm(text, QStringList{QStringLiteral("a.pdf"), QStringLiteral("missing"), QStringLiteral("c.csv")},
                         QStringLiteral("T"), 500000);
  ASSERT_EQ(r.parts.size(), 1);
  EXPECT_TRUE(bodyOf(r.parts[0]).contains(QStringLiteral("## c.csv")));

  // An empty names list is single mode.
  EXPECT_EQ(splitForNotebooklm(text, QStringList{}, QStringLiteral("T"), 500000).mode, NotebooklmSplitMode::single);
}

// Text ahead of the first named heading does not get a part of its own: it is prepended to the
// first document's block with a blank line between. The heading is found even though only a single
// newline follows it.
TEST(NotebooklmSplitTest, TextBeforeTheFirstDocumentJoinsTheFirstBlock) {
  const NotebooklmSplitResult r = splitForNotebooklm(QStringLiteral("preface\n## a\nx"), QStringList{QStringLiteral("a")},
                                                     QStringLiteral("T"), 500000);
  ASSERT_EQ(r.parts.size(), 1);
  EXPECT_EQ(bodyOf(r.parts[0]), QStringLiteral("preface\n\n## a\nx"));
}

// Random texts of words, sentence ends, blank lines and headings: whatever
// the limit, every word arrives exactly once and in order, and each part
// stays within the limit.
TEST(NotebooklmSplitTest, RandomTextsKeepEveryWordOnceAndStayWithinTheLimit) {
  QRandomGenerator rng(1234);
  const QStringList vocabulary{QStringLiteral("alpha"), QStringLiteral("beta."), QStringLiteral("gamma!"),
                               QStringLiteral("דלתא"), QStringLiteral("epsilon?"), QStringLiteral("\u00E9t\u00E9")};
  for (int round = 0; round < 200; ++round) {
    QString text;
    const int n = static_cast<int>(rng.bounded(0, 400));
    for (int i = 0; i < n; ++i) {
      // Values 0 to 3 out of 20 put a seam before about one word in five: a blank line, a heading,
      // a line holding only a space, or a no-break space that wordsOf must treat as a separator.
      const int r = static_cast<int>(rng.bounded(20));
      if (r == 0) text += QStringLiteral("\n\n");
      else if (r == 1) text += QStringLiteral("\n## H") + QString::number(i) + QLatin1Char('\n');
      else if (r == 2) text += QStringLiteral("\n \n");
      else if (r == 3) text += QStringLiteral("\u00A0");
      text += vocabulary.at(rng.bounded(vocabulary.size())) + QString::number(i) + QLatin1Char(' ');
    }
    // Limits from 1 to 79 include many at or below the title reserve, where the budget is forced
    // up to one word.
    const int limit = static_cast<int>(rng.bounded(1, 80));
    const NotebooklmSplitResult r = splitForNotebooklm(text, std::nullopt, QStringLiteral("T"), limit);
    QStringList got;
    for (const auto& p : r.parts) {
      got += wordsOf(bodyOf(p));
      EXPECT_EQ(p.total, r.parts.size());
      // Only above the reserve is a part promised to fit the limit; at or below it the one-word
      // floor takes over, so the limit is not checked.
      if (limit > kNotebooklmTitleReserve) {
        EXPECT_LE(p.wordCount, limit) << "round " << round;
      }
    }
    // Joining every body's words must give back the input's words exactly. This catches lost,
    // repeated or reordered words, and any title text leaking into a body.
    EXPECT_EQ(got, wordsOf(text)) << "round " << round << " limit " << limit;
    EXPECT_EQ(r.totalWords, wordsOf(text).size());
  }
}

// The same over batch texts in merge mode: every word arrives once, in
// order, apart from the "---" lines that joined the documents.
TEST(NotebooklmSplitTest, RandomBatchTextsKeepEveryWordOnce) {
  // Each round builds one to four documents, optionally behind a preface, using the '---'
  // separators and '## name' headings that merge mode looks for. It also lists, in order, the
  // words it expects back.
  QRandomGenerator rng(99);
  for (int round = 0; round < 100; ++round) {
    QStringList names;
    QString text;
    QStringList expected;
    const int docs = static_cast<int>(rng.bounded(1, 5));
    if (rng.bounded(4) == 0) {
      text = QStringLiteral("preface words\n");
      expected << QStringLiteral("preface") << QStringLiteral("words");
    }
    for (int d = 0; d < docs; ++d) {
      const QString name = QStringLiteral("doc %1.pdf").arg(d);
      names << name;
      if (d > 0) text += QStringLiteral("\n\n---\n\n");
      text += QStringLiteral("## ") + name + QStringLiteral("\n\n");
      expected << QStringLiteral("##") << QStringLiteral("doc") << QStringLiteral("%1.pdf").arg(d);
      const int n = static_cast<int>(rng.bounded(0, 150));
      for (int i = 0; i < n; ++i) {
        const QString w = QStringLiteral("w%1.%2").arg(d).arg(i);
        text += w + (rng.bounded(6) == 0 ? QStringLiteral("\n\n") : QStringLiteral(" "));
        expected << w;
      }
    }
    // Limits start at 13, so every budget is at least one word and every part can be held to the
    // limit.
    const int limit = static_cast<int>(rng.bounded(13, 60));
    const NotebooklmSplitResult r = splitForNotebooklm(text, names, QStringLiteral("T"), limit);
    QStringList got;
    for (const auto& p : r.parts) {
      got += wordsOf(bodyOf(p));
      EXPECT_LE(p.wordCount, limit) << "round " << round;
    }
    // A separator can end up inside a part body when documents share a part. It belongs to no
    // document, so it is removed before comparing.
    got.removeAll(QStringLiteral("---"));
    EXPECT_EQ(got, expected) << "round " << round << " limit " << limit;
    EXPECT_EQ(r.documentCount, docs);
  }
}

// 70000 words with no seam at limit 25000 give a budget of 24988 words. That makes two full parts
// of 24988 and a last part of 70000 − 49976 = 20024, so the first part is among the largest.
TEST(NotebooklmSplitTest, LongRunWithoutSeamsIsCutIntoExactBudgets) {
  QString text;
  for (int i = 0; i < 70000; ++i) text += QStringLiteral("w ");
  const NotebooklmSplitResult r = splitForNotebooklm(text, std::nullopt, QStringLiteral("T"), 25000);
  ASSERT_EQ(r.parts.size(), 3);
  EXPECT_EQ(countWords(bodyOf(r.parts[0])), 24988);
  EXPECT_EQ(countWords(bodyOf(r.parts[2])), 70000 - 2 * 24988);
  EXPECT_EQ(r.largestPartWords(), r.parts[0].wordCount);
}

// File stems drop only the last extension, and keep names that are all extension or end in a dot.
// A run of characters unsafe in file names, together with the spaces among them, becomes one
// hyphen, and the ends are trimmed. When nothing is left, the stem falls back to
// sanitized_document. '100%1' checks that percent signs are not taken as QString::arg markers.
TEST(NotebooklmFileNameTest, StemAndPartNumbers) {
  const struct {
    QString name;
    QString stem;
  } stems[] = {
      {QStringLiteral("report.final.pdf"), QStringLiteral("report.final")},
      {QStringLiteral(".bashrc"), QStringLiteral(".bashrc")},
      {QStringLiteral("notes."), QStringLiteral("notes.")},
      {QStringLiteral("  Q3: plan/draft?.docx "), QStringLiteral("Q3-plan-draft")},
      {QStringLiteral("a <b> | \"c\".txt"), QStringLiteral("a-b-c")},
      {QStringLiteral("???.md"), QStringLiteral("sanitized_document")},
      {QString(), QStringLiteral("sanitized_document")},
      {QStringLiteral("100%1.pdf"), QStringLiteral("100%1")},
  };
  for (const auto& c : stems) EXPECT_EQ(notebooklmFileStem(c.name), c.stem) << c.name.toStdString();

  // Part numbers are zero-padded to at least two digits and to the width of the total (007 of
  // 120). Single mode writes 'part' and merge mode writes 'source'.
  const struct {
    int index, total;
    NotebooklmSplitMode mode;
    QString file;
  } names[] = {
      {1, 1, NotebooklmSplitMode::single, QStringLiteral("s-notebooklm-part-01-of-01.md")},
      {3, 9, NotebooklmSplitMode::single, QStringLiteral("s-notebooklm-part-03-of-09.md")},
      {7, 120, NotebooklmSplitMode::merge, QStringLiteral("s-notebooklm-source-007-of-120.md")},
      {120, 120, NotebooklmSplitMode::merge, QStringLiteral("s-notebooklm-source-120-of-120.md")},
  };
  for (const auto& c : names)
    EXPECT_EQ(notebooklmPartFileName(QStringLiteral("s"), c.index, c.mode, c.total), c.file);
  EXPECT_EQ(notebooklmPartFileName(QStringLiteral("100%1"), 1, NotebooklmSplitMode::single, 2),
            QStringLiteral("100%1-notebooklm-part-01-of-02.md"));
}

// The title is inserted verbatim, so '%2' and '%1' in it survive rather than being filled in as
// QString::arg markers.
TEST(NotebooklmSplitTest, TitleWithPercentSignsIsKeptVerbatim) {
  const NotebooklmSplitResult r = splitForNotebooklm(QStringLiteral("x"), std::nullopt, QStringLiteral("50%2 %1"), 100);
  EXPECT_EQ(r.parts[0].text, QStringLiteral("# 50%2 %1 \u2014 Part 1 of 1\n\nx"));
}

}  // namespace
}  // namespace pellorin
