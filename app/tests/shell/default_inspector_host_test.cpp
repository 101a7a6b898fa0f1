/*
 * Checks sanitizedMarkdownFileName, which names a saved result after its source document. Per the
 * rows, the last extension goes, the rest is lower-cased, runs of other characters become single
 * hyphens, and "-sanitized.md" is appended; no document, or a blank name, gives
 * "sanitized_document.md".
 */
#include "shell/default_inspector_host.h"

#include <gtest/gtest.h>

#include "support/qt_printers.h"

namespace pellorin {
namespace {

// A saved result is named after its document, never after a Markdown
// original that may sit beside it.
TEST(SavedResultNameTest, ComesFromTheDocumentsName) {
  // Builds a text document that carries only a name, since naming depends on nothing else.
  auto doc = [](const char* name) {
    return std::optional<SourceDocument>(
        SourceDocument{QString::fromUtf8(name), SourceDocumentKind::text, {}, {}, std::nullopt, std::nullopt});
  };
  const std::pair<std::optional<SourceDocument>, const char*> rows[] = {
      {std::nullopt, "sanitized_document.md"},
      {doc("Q3 report.pdf"), "q3-report-sanitized.md"},
      {doc("notes.md"), "notes-sanitized.md"},
      {doc("archive.tar.gz"), "archive-tar-sanitized.md"},
      {doc("Batch (2 files)"), "batch-2-files-sanitized.md"},
      {doc("M\u00fcller & Co (draft).docx"), "m\u00fcller-co-draft-sanitized.md"},
      {doc(".hidden"), "hidden-sanitized.md"},
      {doc("(1).pdf"), "1-sanitized.md"},
      {doc("  "), "sanitized_document.md"},
  };
  for (const auto& [document, expected] : rows) {
    EXPECT_EQ(sanitizedMarkdownFileName(document), QString::fromUtf8(expected)) << expected;
  }
}

}  // namespace
}  // namespace pellorin
