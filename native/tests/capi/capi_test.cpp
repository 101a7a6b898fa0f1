// The C interface: statuses, input precedence, option decoding, strings.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "capi_fixture.h"

using namespace pellorin_test;

namespace {

// The process id in the name keeps concurrent test processes from sharing a file. The stream is a
// temporary, so it is flushed and closed at the end of the statement, before the path is returned.
// Binary mode keeps embedded NULs as written.
std::filesystem::path temp_file(const std::string& name, const std::string& content) {
  auto p = std::filesystem::temp_directory_path() / ("pellorin_capi_" + std::to_string(::getpid()) + "_" + name);
  std::ofstream(p, std::ios::binary) << content;
  return p;
}

TEST(CInterface, ExportsExactlyTheFourFunctions) {
  Engine& e = Engine::get();
  ASSERT_NE(e.sanitize, nullptr);
  ASSERT_NE(e.free_string, nullptr);
  ASSERT_NE(e.abi_version, nullptr);
  ASSERT_NE(e.ner_available, nullptr);
  EXPECT_EQ(e.abi_version(), 9u);
  // Internal symbols stay hidden.
  EXPECT_EQ(dlsym(e.handle, "_ZN8pellorin12run_pipelineERKNS_13DocumentInputERKNS_15PipelineOptionsEh"), nullptr);
}

// Each failing request must return only its status. The ABI field still reads 9, and the fixture
// reports every string as null and every count as zero.
TEST(CInterface, FailuresCarryOnlyTheStatus) {
  std::string text = "hello";
  struct Case {
    const char* name;
    SanitizeRequestFfi req;
    bool null_request;
    int32_t status;
  };
  SanitizeRequestFfi ok = text_request(text);
  SanitizeRequestFfi wrong_abi = ok;
  wrong_abi.abiVersion = 8;
  SanitizeRequestFfi no_input = ok;
  no_input.text = nullptr;
  const std::string bad_utf8 = "ab\xC3(";
  SanitizeRequestFfi bad_text = text_request(bad_utf8);
  SanitizeRequestFfi bad_rule = ok;
  bad_rule.customPiiRegex = "\xFF";
  SanitizeRequestFfi bad_path = ok;
  bad_path.filePath = "/tmp/\xFF";
  SanitizeRequestFfi missing_file = ok;
  missing_file.filePath = "/nonexistent/pellorin/file.txt";
  SanitizeRequestFfi invalid_regex = ok;
  invalid_regex.customPiiRegex = "(unclosed";
  // The null-request row's req is never used: run receives nullptr for it.
  const Case cases[] = {
      {"null request", {}, true, 2},
      {"wrong abi", wrong_abi, false, 1},
      {"no input", no_input, false, 2},
      {"invalid utf-8 text", bad_text, false, 2},
      {"invalid utf-8 custom rule", bad_rule, false, 2},
      {"invalid utf-8 path", bad_path, false, 2},
      {"unreadable file", missing_file, false, 4},
      {"invalid custom regex", invalid_regex, false, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result r = run(c.null_request ? nullptr : &c.req);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.abi, 9u);
    EXPECT_TRUE(r.all_null);
    EXPECT_TRUE(r.all_zero);
  }
}

// The whole stderr text is compared, so a change to the prefix, the quoting or the trailing
// newline breaks this test.
TEST(CInterface, UnreadableFileWritesOneLineToStandardError) {
  SanitizeRequestFfi req = text_request("x");
  req.filePath = "/nonexistent/pellorin/file.txt";
  testing::internal::CaptureStderr();
  Result r = run(req);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(r.status, 4);
  EXPECT_EQ(err, "Pellorin: failed to read file '/nonexistent/pellorin/file.txt': No such file or directory\n");
}

// stderr is captured only to keep the test output quiet. The check is that a directory given as
// filePath fails with the same status as a missing file.
TEST(CInterface, DirectoryAsFileIsUnreadable) {
  SanitizeRequestFfi req = text_request("x");
  req.filePath = "/tmp";
  testing::internal::CaptureStderr();
  Result r = run(req);
  (void)testing::internal::GetCapturedStderr();
  EXPECT_EQ(r.status, 4);
}

// All three inputs are set at once, then removed one at a time, to show which input wins at each
// step.
TEST(CInterface, InputPrecedenceFileThenBytesThenText) {
  const auto path = temp_file("precedence.txt", "from file");
  const std::string bytes = "from bytes";
  SanitizeRequestFfi req = text_request("from text");
  req.filePath = path.c_str();
  req.bytes = reinterpret_cast<const uint8_t*>(bytes.data());
  req.bytesLength = static_cast<uint32_t>(bytes.size());
  EXPECT_EQ(run(req).source, "from file");
  req.filePath = nullptr;
  EXPECT_EQ(run(req).source, "from bytes");
  req.bytes = nullptr;
  EXPECT_EQ(run(req).source, "from text");
  std::filesystem::remove(path);
}

TEST(CInterface, LengthsAndNulBytes) {
  // Length 0 reads up to the first NUL; an explicit length keeps NULs in the
  // input, and they are dropped from the returned texts.
  const std::string with_nul("ab\0cd", 5);
  SanitizeRequestFfi req = text_request(with_nul);
  req.textLength = 0;
  // Length 0 stops the text at the first NUL, so "ab\0cd" is read as "ab".
  EXPECT_EQ(run(req).source, "ab");
  req.textLength = 5;
  Result r = run(req);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.source, "abcd");
  EXPECT_EQ(r.markdown, "abcd");
  // An explicit length may also cut a text short.
  req.textLength = 1;
  EXPECT_EQ(run(req).source, "a");
}

TEST(CInterface, LargeTextsComeBackWholeWithoutTheirNulBytes) {
  // Large results are copied out in slices; NULs are dropped in every
  // slice, at slice edges too, and no slice goes missing or repeats.
  std::string text;
  std::string expected;
  for (std::size_t line = 0; text.size() < (5u << 20) + 123; ++line) {
    const std::string piece = "line " + std::to_string(line) + " of a long text\n";
    text += piece;
    expected += piece;
    if (line % 97 == 0) text.push_back('\0');
  }
  text.append(std::string(4096, '\0'));
  text += "end";
  expected += "end";
  SanitizeRequestFfi req = text_request(text);
  req.scrubPii = 0;
  const Result r = run(req);
  ASSERT_EQ(r.status, 0);
  // EXPECT_TRUE with == keeps a failure from printing both multi-megabyte strings.
  EXPECT_TRUE(r.markdown == expected);
  EXPECT_TRUE(r.source == expected);
}

TEST(CInterface, EmptyTextAndEmptyBytesSucceed) {
  SanitizeRequestFfi req = text_request("");
  Result r = run(req);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.markdown, "");
  EXPECT_EQ(r.source, "");
  EXPECT_EQ(r.findings, "[]");
  EXPECT_EQ(r.counts, "{}");
  // Even empty input reports one chunk and one page.
  EXPECT_EQ(r.chunk_count, 1u);
  EXPECT_EQ(r.page_count, 1u);
  EXPECT_EQ(r.original_tokens, 0u);

  // A non-null bytes pointer with length 0 also succeeds and echoes an empty source.
  const uint8_t none = 0;
  req.text = nullptr;
  req.bytes = &none;
  req.bytesLength = 0;
  r = run(req);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.source, "");
}

// The byte at 0x31 is reserved: a caller that leaves it unset, or sets it,
// gets the same call, the text's echo included.
TEST(CInterface, TheReservedByteChangesNothing) {
  using namespace std::string_literals;
  // The ""s literal keeps the embedded NUL, which a plain C string would end at.
  const std::string text = "Mail ann@example.com\0 or call +44 20 7946 0958.\n\n\nIP 10.0.0.12"s;
  const auto path = temp_file("reserved.txt", text);
  enum class Input { Text, Bytes, File };
  struct Case {
    const char* name;
    Input input;
    uint8_t byte;
  };
  const Case cases[] = {
      {"text, 1", Input::Text, 0x01},   {"text, 0xFF", Input::Text, 0xFF},   {"text, 0xFE", Input::Text, 0xFE},
      {"bytes, 1", Input::Bytes, 0x01}, {"bytes, 0xFF", Input::Bytes, 0xFF}, {"file, 0xFF", Input::File, 0xFF},
  };
  const auto request = [&](Input input, uint8_t byte) {
    SanitizeRequestFfi req = text_request(text);
    req.stripHeadersFooters = 1;
    req.normalizeLayout = 1;
    req.autoChunk = 1;
    req.chunkBudget = 8;
    req.reserved = byte;
    if (input != Input::Text) req.text = nullptr;
    if (input == Input::Bytes) {
      req.bytes = reinterpret_cast<const uint8_t*>(text.data());
      req.bytesLength = static_cast<uint32_t>(text.size());
    }
    if (input == Input::File) req.filePath = path.c_str();
    return req;
  };
  std::string without_nul = text;
  std::erase(without_nul, '\0');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The run with the byte at 0 is the baseline. Each case must match it field by field.
    const Result before = run(request(c.input, 0));
    const Result r = run(request(c.input, c.byte));
    ASSERT_EQ(before.status, 0);
    ASSERT_EQ(r.status, 0);
    EXPECT_FALSE(r.source_null) << "a successful call returns every string";
    if (c.input == Input::Text) {
      EXPECT_EQ(before.source, without_nul) << "a text's echo is the text without NULs";
    }
    EXPECT_FALSE(before.source.empty());
    EXPECT_EQ(r.source, before.source);
    EXPECT_EQ(r.markdown, before.markdown);
    EXPECT_EQ(r.findings, before.findings);
    EXPECT_EQ(r.counts, before.counts);
    EXPECT_EQ(r.original_tokens, before.original_tokens);
    EXPECT_EQ(r.sanitized_tokens, before.sanitized_tokens);
    EXPECT_EQ(r.redactions, before.redactions);
    EXPECT_EQ(r.chunk_count, before.chunk_count);
    EXPECT_EQ(r.page_count, before.page_count);
    // These two checks show that redaction and chunking really ran, so the equal results above are
    // not trivially empty.
    EXPECT_GT(r.redactions, 0u);
    EXPECT_GT(r.chunk_count, 1u);
  }
  std::filesystem::remove(path);

  // An empty text with the byte set is still a success with four strings.
  SanitizeRequestFfi empty = text_request("");
  empty.reserved = 0xFF;
  const Result e = run(empty);
  EXPECT_EQ(e.status, 0);
  EXPECT_FALSE(e.source_null);
  EXPECT_EQ(e.source, "");
}

// The regex is checked only while scrubPii is on, as it is by default in text_request.
TEST(CInterface, InvalidCustomRuleOnlyMattersWhenScrubbing) {
  SanitizeRequestFfi req = text_request("nothing to find");
  req.customPiiRegex = "([";
  EXPECT_EQ(run(req).status, 10);
  req.scrubPii = 0;
  EXPECT_EQ(run(req).status, 0);
}

TEST(CInterface, SwitchesReadOnlyTheLowestBit) {
  // 0xFE has the lowest bit clear: the wrapper stays off.
  SanitizeRequestFfi req = text_request("x");
  req.wrapXml = 0xFE;
  EXPECT_EQ(run(req).markdown, "x");
  req.wrapXml = 0x03;
  EXPECT_EQ(run(req).markdown, "<context>\nx\n</context>\n");
}

TEST(CInterface, TokenCountsOfTheEstimate) {
  // The expected counts fit one token per four characters, rounded up: 9 gives 3, 4 gives 1, and
  // 26 gives 7.
  Result r = sanitize_text("abcdefghi");  // 9 characters
  EXPECT_EQ(r.original_tokens, 3u);
  EXPECT_EQ(r.sanitized_tokens, 3u);
  r = sanitize_text("abcd", [](SanitizeRequestFfi& q) { q.wrapXml = 1; });
  EXPECT_EQ(r.original_tokens, 1u);
  EXPECT_EQ(r.sanitized_tokens, 7u);  // "<context>\nabcd\n</context>\n" is 26 characters
}

TEST(CInterface, ChunkedOutputIsWrapped) {
  // A budget of 6 yields three parts. Parts are separated by a blank line, and the last closing
  // tag has no trailing newline.
  Result r = sanitize_text("One. Two. Three. Four. Five.", [](SanitizeRequestFfi& q) {
    q.autoChunk = 1;
    q.chunkBudget = 6;
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.chunk_count, 3u);
  EXPECT_EQ(r.markdown,
            "<part_1_of_3>\nOne. \n\nTwo. \n</part_1_of_3>\n\n<part_2_of_3>\nThree. \n\nFour. \n</part_2_of_3>\n\n"
            "<part_3_of_3>\nFive.\n</part_3_of_3>");
  EXPECT_EQ(r.sanitized_tokens, 7u);
}

// Passes only if free_string(nullptr) returns without crashing.
TEST(CInterface, FreeStringAcceptsNull) { Engine::get().free_string(nullptr); }

// The C++ owner of a result record: every string released once, whichever
// way the owner goes (destroyed, reset, moved from, assigned over).
std::vector<std::string> g_released;
// Logs each released string before freeing it. strdup allocates with malloc, so free is the
// matching release.
void record_release(char* s) {
  g_released.emplace_back(s);
  std::free(s);
}

// Three strings are set and countsJson is null, so a full release of one record logs exactly three
// strings.
SanitizeResponseFfi owned_record(const char* tag) {
  SanitizeResponseFfi r{};
  r.abiVersion = PELLORIN_ABI_VERSION;
  r.markdown = strdup((std::string(tag) + ".md").c_str());
  r.sourceText = strdup((std::string(tag) + ".src").c_str());
  r.findingsJson = strdup("[]");
  r.countsJson = nullptr;  // a null string is skipped, not passed on
  return r;
}

// Trace: moving a into b releases nothing. Assigning b over c releases c's three strings. The
// first reset of c releases a's three strings, for six in all. The second reset and the
// destructors add nothing.
TEST(UniqueResponse, ReleasesEachStringOnceWhicheverWayItGoes) {
  g_released.clear();
  {
    pellorin::UniqueResponse a(owned_record("a"), record_release);
    EXPECT_EQ(a.markdown(), "a.md");
    EXPECT_EQ(a.counts_json(), "");
    pellorin::UniqueResponse b(std::move(a));
    EXPECT_EQ(a.record().markdown, nullptr) << "a moved-from owner holds nothing";
    EXPECT_TRUE(g_released.empty());
    pellorin::UniqueResponse c(owned_record("c"), record_release);
    c = std::move(b);  // c's own strings go now, b's move over
    EXPECT_EQ(g_released, (std::vector<std::string>{"c.md", "c.src", "[]"}));
    EXPECT_EQ(c.source_text(), "a.src");
    c.reset();
    c.reset();
    EXPECT_EQ(g_released.size(), 6u);
  }
  EXPECT_EQ(g_released.size(), 6u) << "nothing is released twice";

  // A failed call's record holds no strings and needs no free function.
  SanitizeResponseFfi failed{};
  failed.status = PELLORIN_STATUS_PARSE_FAILED;
  const pellorin::UniqueResponse f(failed, nullptr);
  EXPECT_FALSE(f.ok());
  EXPECT_EQ(f.markdown(), "");
}

TEST(CInterface, LargeTextDoesNotCrash) {
  // The 50 MiB input has a newline every 100 bytes. The check is that markdown comes back with
  // exactly the input's length.
  std::string big(50u << 20, 'a');
  for (std::size_t i = 0; i < big.size(); i += 100) big[i] = '\n';
  Result r = sanitize_text(big);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.markdown.size(), big.size());
}

}  // namespace
