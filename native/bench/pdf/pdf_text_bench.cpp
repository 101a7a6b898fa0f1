// Text extraction of a 100-page text PDF: the whole C interface call
// (sanitize_document, no PII scan), the reader alone (pdf_extract), and
// pdftotext on the same file as the peer. The target is
// sanitize_document within 1.5 times pdftotext's time.
//
//   build/release/bin/pdf_text_bench
//
// pdftotext runs as a program, process start included, as a user runs it;
// its start-up is a few milliseconds against a few hundred for the file.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pdf/pdf_extract.h"
#include "pellorin/pellorin_native.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A plain 100-page report: 10-point Helvetica, 60 lines of running prose
// per page, one string per line, as office programs write them.
std::string make_document(int pages) {
  static const char* words[] = {"the",      "quarterly", "report",  "shows",    "revenue", "growth",  "across",
                                "regions",  "while",     "costs",   "remained", "stable",  "under",   "review",
                                "by",       "finance",   "and",     "audit",    "teams",   "before",  "approval",
                                "meeting",  "minutes",   "record",  "customer", "orders",  "shipped", "on",
                                "schedule", "with",      "notable", "delays",   "in",      "March"};
  constexpr int kWords = sizeof words / sizeof *words;
  std::vector<std::string> objects;
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  objects.push_back("");  // pages, filled below
  objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  std::string kids;
  unsigned seed = 1;
  for (int p = 0; p < pages; ++p) {
    std::string content;
    for (int l = 0; l < 60; ++l) {
      std::string line;
      while (line.size() < 95) {
        seed = seed * 1103515245u + 12345u;
        if (!line.empty()) line += ' ';
        line += words[(seed >> 16) % kWords];
      }
      content += "BT /F1 10 Tf 50 " + std::to_string(770 - 12 * l) + " Td (" + line + ") Tj ET\n";
    }
    objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream");
    const std::size_t content_ref = objects.size();
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> "
                      "/Contents " +
                      std::to_string(content_ref) + " 0 R >>");
    kids += std::to_string(objects.size()) + " 0 R ";
  }
  objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>";
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (const std::size_t off : offsets) {
    char entry[32];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", off);
    pdf += entry;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

struct Document {
  std::string bytes = make_document(100);
  fs::path path;
  Document() {
    path = fs::temp_directory_path() / ("pellorin-pdf-bench-" + std::to_string(::getpid()) + ".pdf");
    std::ofstream(path, std::ios::binary) << bytes;
  }
  ~Document() {
    std::error_code ec;
    fs::remove(path, ec);
    fs::remove(fs::path(path).replace_extension(".txt"), ec);
  }
};

const Document& document() {
  static const Document doc;
  return doc;
}

void BM_SanitizeDocument(benchmark::State& state) {
  const std::string& bytes = document().bytes;
  SanitizeRequestFfi req{};
  req.abiVersion = PELLORIN_ABI_VERSION;
  req.bytes = reinterpret_cast<const uint8_t*>(bytes.data());
  req.bytesLength = static_cast<uint32_t>(bytes.size());
  req.tokenizer = 255;  // the character estimate
  req.chunkBudget = 32000;
  for (auto _ : state) {
    SanitizeResponseFfi r = sanitize_document(&req);
    const bool read_as_pdf = r.status == 0 && r.pageCount == 100;
    free_string(r.markdown);
    free_string(r.sourceText);
    free_string(r.findingsJson);
    free_string(r.countsJson);
    if (!read_as_pdf) {
      state.SkipWithError("sanitize_document did not read the bytes as a 100-page PDF");
      break;
    }
  }
}

void BM_PdfExtract(benchmark::State& state) {
  const std::string& bytes = document().bytes;
  for (auto _ : state) {
    auto doc = pellorin::pdf_extract(bytes);
    if (!doc) {
      state.SkipWithError(doc.error().message.c_str());
      break;
    }
    benchmark::DoNotOptimize(doc->text.data());
  }
}

void BM_Pdftotext(benchmark::State& state) {
  const std::string in = document().path.string();
  const std::string out = fs::path(document().path).replace_extension(".txt").string();
  for (auto _ : state) {
    std::vector<std::string> args = {"pdftotext", "-q", in, out};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = 0;
    if (posix_spawnp(&pid, "pdftotext", nullptr, nullptr, argv.data(), environ) != 0 ||
        waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("pdftotext (poppler-utils) did not run");
      break;
    }
  }
}

}  // namespace

BENCHMARK(BM_SanitizeDocument)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PdfExtract)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Pdftotext)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_MAIN();
