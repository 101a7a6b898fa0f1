// Splitting a large result for NotebookLM and drawing a large audit PDF.
// Targets: a 2,000,000-word split under 1 s; a PDF of 500 findings under 1 s.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QTimeZone>

#include "core/services/audit_report_service.h"
#include "shared/models/notebooklm_splitter.h"

namespace {

using namespace pellorin;

// Batch-like prose: three documents, headings, paragraphs and sentences.
QString twoMillionWords() {
  // Built once, on the first call, and reused by every later call, so the benchmark loop times the
  // split and not the building of the text.
  static const QString text = [] {
    const QStringList vocabulary{"ledger", "invoice", "[EMAIL_1]", "approval", "vendor", "quarterly", "balance",
                                 "שלום", "forecast", "[PERSON_2]"};
    QString out;
    out.reserve(2000000 * 9);
    int words = 0;
    for (int doc = 0; doc < 3; ++doc) {
      if (doc > 0) out += QStringLiteral("\n\n---\n\n");
      out += QStringLiteral("## doc%1.pdf\n\n").arg(doc);
      words += 2;
      // Each document fills up to its share of about 666,666 words. A pass adds six sentences of
      // 13 words, 78 in all, so a document can run up to 77 words past its mark.
      while (words < (doc + 1) * 666666) {
        for (int s = 0; s < 6; ++s) {
          // Stepping by 7 over a vocabulary of 10 reaches every entry within one sentence. The
          // offset moves with the word count, so sentences differ.
          for (int w = 0; w < 12; ++w) out += vocabulary.at((words + w * 7) % vocabulary.size()) + QLatin1Char(' ');
          words += 12;
          out += QStringLiteral("end. ");
          ++words;
        }
        // The count grows by an even 78 per paragraph, so about 8% of paragraph breaks take a
        // section heading.
        out += (words % 1000 < 80) ? QStringLiteral("\n\n### Section\n\n") : QStringLiteral("\n\n");
      }
    }
    return out;
  }();
  return text;
}

void BM_SplitTwoMillionWords(benchmark::State& state) {
  const QString text = twoMillionWords();
  const QStringList names{QStringLiteral("doc0.pdf"), QStringLiteral("doc1.pdf"), QStringLiteral("doc2.pdf")};
  // A nonzero second argument passes the three document names; zero passes none.
  const bool merge = state.range(1) != 0;
  for (auto _ : state) {
    NotebooklmSplitResult r = splitForNotebooklm(text, merge ? std::optional(names) : std::nullopt, QStringLiteral("Batch (3 files)"),
                                                 static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(r);
  }
  // Counted after the loop, so the count stays out of the timing.
  state.counters["words"] = static_cast<double>(countWords(text));
}
BENCHMARK(BM_SplitTwoMillionWords)->Args({25000, 0})->Args({475000, 0})->Args({25000, 1})->Unit(benchmark::kMillisecond);

void BM_AuditPdf500Findings(benchmark::State& state) {
  AuditReportInput in;
  in.documentName = QStringLiteral("ledger.pdf");
  in.generatedAt = QDateTime(QDate(2026, 3, 14), QTime(9, 30, 5), QTimeZone::utc());
  in.detail = AuditReportDetail::full;
  in.engineLabel = QStringLiteral("native engine");
  for (int i = 0; i < 500; ++i)
    in.result.findings.append({QStringLiteral("KIND_%1").arg(i), 1, QStringLiteral("value %1 דנה").arg(i), QStringLiteral("[K]")});
  // Built before the loop, so only renderPdf is timed.
  const AuditReportData data = AuditReportService::buildData(in);
  for (auto _ : state) benchmark::DoNotOptimize(AuditReportService::renderPdf(data));
}
BENCHMARK(BM_AuditPdf500Findings)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Without a platform set, the offscreen one lets the benchmark run with no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
