// A document's budget on generated documents, through the reader over the
// PDFium this build provides: a document that stores what its pages draw
// reads whole however long it is, while the same pages drawn from one
// stream it stores once are refused. Each pair is past the budget of a
// small file in one measure: the steps of drawing, or the text kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "pdf/pdf_extract.h"

namespace pellorin {
namespace {

// Objects 1..n of `bodies`, with a cross-reference table.
std::string pdf_of(const std::vector<std::string>& bodies) {
  std::string out = "%PDF-1.7\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    offsets.push_back(out.size());
    out += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
  }
  const std::size_t xref = out.size();
  out += "xref\n0 " + std::to_string(bodies.size() + 1) + "\n0000000000 65535 f \n";
  char entry[24];
  for (std::size_t offset : offsets) {
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
    out += entry;
  }
  out += "trailer\n<< /Size " + std::to_string(bodies.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return out;
}

std::string stream_of(const std::string& data) {
  return "<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// `pages` pages, each drawing content(page); with `shared`, every page
// draws the first page's content from one stream.
template <typename Content>
std::string pages_pdf(int pages, Content content, bool shared) {
  std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R >>", "",
                                     "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"};
  std::string kids;
  for (int page = 0; page < pages; ++page) {
    const std::size_t content_number = shared && page > 0 ? 5 : bodies.size() + 2;
    kids += std::to_string(bodies.size() + 1) + " 0 R ";
    bodies.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> "
                     "/Contents " +
                     std::to_string(content_number) + " 0 R >>");
    if (!shared || page == 0) bodies.push_back(stream_of(content(page)));
  }
  bodies[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>";
  return pdf_of(bodies);
}

std::string line(int page) { return "BT /F1 12 Tf 72 720 Td (Page " + std::to_string(page) + ") Tj ET\n"; }

// 11,000 saved and restored graphics states, a step of drawing each: a
// hundred pages of them pass the million steps of a small file.
std::string states(int page) {
  std::string content;
  for (int i = 0; i < 11000; ++i) content += "q Q\n";
  return content + line(page);
}

// 50,000 letters in rows of 100: ninety pages pass the 4 Mi characters of
// a small file.
constexpr std::size_t kLettersPerPage = 50'000;
std::string dense_text(int page) {
  std::string content = "BT /F1 1 Tf 10 780 Td 1.5 TL\n";
  for (int row = 0; row < 500; ++row)
    content += "(" + std::string(100, static_cast<char>('a' + (row + page) % 26)) + ") '\n";
  return content + "ET\n";
}

struct Case {
  const char* name;
  std::string (*content)(int);
  int pages;
  bool shared;
  std::optional<EngineErrorKind> error;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PdfDocumentBudget : public ::testing::TestWithParam<Case> {};

TEST_P(PdfDocumentBudget, GrowsWithWhatTheDocumentStores) {
  const Case& c = GetParam();
  const auto doc = pdf_extract(pages_pdf(c.pages, c.content, c.shared));
  if (c.error) {
    ASSERT_FALSE(doc.has_value()) << doc->pages.size() << " pages read";
    EXPECT_EQ(doc.error().kind, *c.error) << doc.error().message;
    return;
  }
  ASSERT_TRUE(doc.has_value()) << doc.error().message;
  ASSERT_EQ(doc->pages.size(), static_cast<std::size_t>(c.pages));
  // Every page is read whole, the last one too.
  if (c.content == dense_text) {
    EXPECT_EQ(static_cast<std::size_t>(std::count_if(doc->text.begin(), doc->text.end(),
                                                     [](char ch) { return ch >= 'a' && ch <= 'z'; })),
              kLettersPerPage * static_cast<std::size_t>(c.pages));
  } else {
    EXPECT_NE(doc->pages.back().text.find("Page " + std::to_string(c.pages - 1)), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Documents, PdfDocumentBudget,
    ::testing::Values(Case{"StepsStoredOnEachPage", states, 100, false, {}},
                      Case{"StepsFromOneSharedStream", states, 100, true, EngineErrorKind::DocumentTooComplex},
                      Case{"TextStoredOnEachPage", dense_text, 90, false, {}},
                      Case{"TextFromOneSharedStream", dense_text, 90, true, EngineErrorKind::DocumentTooComplex}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pellorin
