// Finding and binding PDFium: candidate order, rejection of unusable
// libraries, the failure text, and the once-per-process state (in child
// processes, so that each starts without a binding).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pdf/pdfium_loader.h"
#include "pdf_test_support.h"

extern char** environ;

namespace pellorin {
namespace {

namespace fs = std::filesystem;
using pellorin_test::fake_counter;
using pellorin_test::fixture_path;

const std::string kFake = FAKE_PDFIUM_PATH;
const std::string kFakeCopy = FAKE_PDFIUM_COPY_PATH;
const std::string kIncomplete = FAKE_PDFIUM_INCOMPLETE_PATH;
const std::string kStandin = PDFIUM_STANDIN_PATH;
const std::string kNoSuchName = "libpellorin-test-no-such-pdfium.so";

// A scratch folder removed at the end of the test.
struct ScratchDir {
  fs::path path;
  ScratchDir() {
    std::string templ = (fs::temp_directory_path() / "pellorin-pdfium-XXXXXX").string();
    path = fs::canonical(::mkdtemp(templ.data()));
  }
  ~ScratchDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

struct BindCase {
  const char* name;
  std::vector<std::string> candidates;
  std::string system_name;
  std::string bound_path;  // empty: binding fails
};
// Test names carry the row; the rest of the row need not be printed.
void PrintTo(const BindCase& c, std::ostream* os) { *os << c.name; }

class PdfiumBind : public ::testing::TestWithParam<BindCase> {};

TEST_P(PdfiumBind, FirstUsableCandidateWins) {
  const BindCase& c = GetParam();
  // The library may already be open in this process (another test's
  // binding); then its count goes on from there.
  const int inits_before = std::max(fake_counter(c.bound_path, "fake_pdfium_init_calls"), 0);
  const PdfiumState b = pdfium_bind(c.candidates, c.system_name);
  if (c.bound_path.empty()) {
    EXPECT_FALSE(b.bound());
    return;
  }
  ASSERT_TRUE(b.bound()) << b.failure();
  EXPECT_EQ(b.library().path(), c.bound_path);
  // Initialised once, by the binding.
  EXPECT_EQ(fake_counter(c.bound_path, "fake_pdfium_init_calls"), inits_before + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PdfiumBind,
    ::testing::Values(
        BindCase{"FirstOfTwoGoodOnes", {kFake, kFakeCopy}, kNoSuchName, kFake},
        BindCase{"SkipsMissingAndIncomplete", {"/nonexistent/libpdfium.so", kIncomplete, kFakeCopy, kFake},
                 kNoSuchName, kFakeCopy},
        // The system lookup is the last resort after every candidate.
        BindCase{"SystemLookupLast", {"/nonexistent/libpdfium.so", kIncomplete}, kFake, kFake},
        BindCase{"IncompleteAloneIsRejected", {kIncomplete}, kNoSuchName, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PdfiumBind, FailureNamesLastCandidateAndSystemLookup) {
  const std::vector<std::string> candidates = {"/nonexistent/libpdfium.so", kIncomplete};
  const PdfiumState b = pdfium_bind(candidates, kNoSuchName);
  ASSERT_FALSE(b.bound());
  const std::string& why = b.failure();
  const std::string start = "pdfium binary not loadable (" + kIncomplete + ": ";
  EXPECT_EQ(why.rfind(start, 0), 0u) << why;
  EXPECT_NE(why.find("FPDFText_GetLooseCharBox"), std::string::npos) << why;
  EXPECT_NE(why.find("); system lookup also failed: "), std::string::npos) << why;
  EXPECT_NE(why.find(kNoSuchName, why.find("system lookup")), std::string::npos) << why;
  // Earlier candidates do not survive in the text.
  EXPECT_EQ(why.find("/nonexistent/"), std::string::npos) << why;
}

TEST(PdfiumBind, NoCandidatesAtAll) {
  const PdfiumState b = pdfium_bind({}, kNoSuchName);
  ASSERT_FALSE(b.bound());
  EXPECT_EQ(b.failure().rfind("pdfium binary not loadable (no search location succeeded); system lookup also failed: ",
                              0),
            0u)
      << b.failure();
}

TEST(PdfiumBind, FileThatIsNoLibraryIsRejected) {
  ScratchDir dir;
  const std::string bogus = (dir.path / "libpdfium.so").string();
  std::ofstream(bogus) << "not a shared object";
  const std::vector<std::string> candidates = {bogus};
  const PdfiumState b = pdfium_bind(candidates, kNoSuchName);
  ASSERT_FALSE(b.bound());
  EXPECT_NE(b.failure().find(bogus + ": "), std::string::npos) << b.failure();
}

TEST(PdfiumSearchPaths, EngineFolderProgramFoldersThenBareNames) {
  const std::vector<std::string> paths = pdfium_search_paths();
  const fs::path exe = fs::read_symlink("/proc/self/exe");
  const fs::path d = exe.parent_path();
  const fs::path p = d.parent_path();
  // This program holds the engine itself, so the engine's folder is D, and
  // D/libpdfium.so is not tried a second time after D/lib and P/lib.
  const std::vector<std::string> expected = {
      (d / "libpdfium.so").string(),
      (d / "lib" / "libpdfium.so").string(),
      (d / "lib" / "pdfium").string(),
      (p / "lib" / "libpdfium.so").string(),
      (p / "lib" / "pdfium").string(),
      (d / "pdfium").string(),
      "libpdfium.so",
      "pdfium",
  };
  EXPECT_EQ(paths, expected);
  // Nothing relative to the working directory: a path is absolute, or a
  // bare name that only the system's library search resolves.
  for (const std::string& path : paths)
    EXPECT_TRUE(fs::path(path).is_absolute() || path.find('/') == std::string::npos) << path;
}

// Runs pdf_probe copied to `bin` with `args` (in the working directory
// `cwd` when one is given); returns its standard output.
std::string run_probe(const fs::path& bin, const std::vector<std::string>& args, const fs::path& cwd = {}) {
  fs::create_directories(bin);
  const fs::path probe = bin / "pdf_probe";
  fs::copy_file(PDF_PROBE_PATH, probe, fs::copy_options::overwrite_existing);
  const fs::path out = bin / "probe.out";
  std::vector<std::string> argv_s = {probe.string()};
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& s : argv_s) argv.push_back(s.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, probe.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  EXPECT_EQ(rc, 0);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "probe status " << status;
  return pellorin_test::read_file(out.string());
}

TEST(PdfiumState, WithoutPdfiumEveryPdfFailsAlikeAndNothingIsRetried) {
  ScratchDir dir;
  const fs::path bin = dir.path / "bin";
  const std::string late = (bin / "libpdfium.so").string();
  // The second read comes after a usable PDFium appeared on a candidate
  // path; the process keeps its first answer.
  const std::string out = run_probe(bin, {"read", fixture_path("gaps.pdf"), "copy", kStandin, late, "read",
                                          fixture_path("gaps.pdf")});
  if (out.rfind("ok ", 0) == 0)
    GTEST_SKIP() << "the system's library search finds a libpdfium.so here; the failure path cannot be seen";
  // The last candidate is the bare name.
  const std::string line = "error 4 pdfium binary not loadable (pdfium: ";
  const auto second = out.find('\n') + 1;
  EXPECT_EQ(out.rfind(line, 0), 0u) << out;
  EXPECT_NE(out.find("; system lookup also failed: libpdfium.so: "), std::string::npos) << out;
  EXPECT_EQ(out.substr(0, second), out.substr(second)) << out;
}

TEST(PdfiumState, NeverFromTheWorkingDirectory) {
  // A folder of documents is no place to load code from: a PDFium under
  // any of the names the loader knows, in the working directory, is
  // ignored.
  ScratchDir dir;
  const fs::path work = dir.path / "documents";
  fs::create_directories(work / "lib");
  fs::create_directories(work / "pdfium.framework");
  for (const fs::path name : {"libpdfium.so", "pdfium", "lib/libpdfium.so", "pdfium.framework/pdfium"})
    fs::copy_file(kStandin, work / name);
  const std::string out = run_probe(dir.path / "bin", {"read", fixture_path("gaps.pdf")}, work);
  if (out.rfind("ok ", 0) == 0 && run_probe(dir.path / "bin", {"read", fixture_path("gaps.pdf")}).rfind("ok ", 0) == 0)
    GTEST_SKIP() << "the system's library search finds a libpdfium.so here; the failure path cannot be seen";
  EXPECT_EQ(out.rfind("error 4 pdfium binary not loadable (pdfium: ", 0), 0u) << out;
}

TEST(PdfiumState, FindsPdfiumInLibBesideTheProgramFolder) {
  ScratchDir dir;
  fs::create_directories(dir.path / "lib");
  fs::copy_file(kStandin, dir.path / "lib" / "libpdfium.so");
  const std::string out = run_probe(dir.path / "bin", {"read", fixture_path("gaps.pdf")});
  EXPECT_EQ(out, "ok 1 a b\\nde\\nHello world\\nfrom the\n");
}

TEST(PdfiumState, EarlierCandidateWinsOverLaterOne) {
  // The scripted fake in <exe>/lib comes before the stand-in in
  // <exe>/../lib, so a script reads as text and a real PDF does not.
  ScratchDir dir;
  fs::create_directories(dir.path / "lib");
  fs::create_directories(dir.path / "bin" / "lib");
  fs::copy_file(kFake, dir.path / "bin" / "lib" / "libpdfium.so");
  fs::copy_file(kStandin, dir.path / "lib" / "libpdfium.so");
  const std::string script = (dir.path / "doc.txt").string();
  std::ofstream(script) << "FAKE\npage 100\nc 61 0 40 5 50\n";
  const std::string out = run_probe(dir.path / "bin", {"read", script, "read", fixture_path("gaps.pdf")});
  EXPECT_EQ(out, "ok 1 a\nerror 4 pdf: file not in PDF format or corrupted\n");
}

}  // namespace
}  // namespace pellorin
