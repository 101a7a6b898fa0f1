#!/usr/bin/env bash
# Sets up the machine, builds everything twice (normal, and with
# AddressSanitizer + UndefinedBehaviorSanitizer) and runs every test in
# both (the widget tests on the offscreen platform, the X11 tests under
# Xvfb with openbox), takes screenshots of every screen, then fuzzes the
# document readers briefly and runs name recognition under ThreadSanitizer.
#
# One line per step; the tools' own output goes to build/test-<step>.log
# (builds to build/build-<tree>.log). The end is a summary, one line per
# step and the totals, or the step that failed with the end of its log.
# CTEST_PARALLEL_LEVEL caps the tests run at once (default: one per core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/log_step.sh"
"$root/scripts/setup.sh"

jobs=${CTEST_PARALLEL_LEVEL:-$(nproc)}
# A few tests wait on worker threads, child processes or the window system
# with deadlines; with every core busy one of them can miss its deadline.
# A test that fails twice in a row fails the run; one that needed its
# second try is named in its step's line and in the summary, so a test that
# fails now and then is seen rather than hidden.
ctest_run=(ctest --output-on-failure --repeat until-pass:2)
asan_env=(env ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1)
# clang-19 ships no symbolizer of its own; any llvm-symbolizer reads its
# debug information.
symbolizer=$(command -v llvm-symbolizer-19 || command -v llvm-symbolizer-14 || command -v llvm-symbolizer || true)
fuzz="$root/build/fuzz"
summary=()
tests_passed=0
retried_all=()

finish_failed() {
  local what=$1 log=$2
  print_summary
  echo "test: FAILED at: $what; its log is $(_relative "$log")" >&2
  exit 1
}

# The arguments joined with ", ".
_joined() {
  printf '%s' "$1"
  shift
  [ $# -eq 0 ] || printf ', %s' "$@"
}

print_summary() {
  [ ${#summary[@]} -eq 0 ] || printf 'test: %s\n' "${summary[@]}"
}

build_tree() {
  "$root/scripts/build.sh" "$@" || finish_failed "building $(_relative "$1")" "$root/build/build-$(basename "$1").log"
}

# step NAME TITLE COMMAND...: runs COMMAND with its output in
# build/test-NAME.log, prints one line, and keeps it for the summary.
# What the line says comes from the log: ctest's counts, the screenshots
# written, or the inputs the fuzzers tried.
step() {
  local name=$1 title=$2 began=$SECONDS
  shift 2
  local log="$root/build/test-$name.log"
  : >"$log"
  printf 'test: %s ... ' "$title"
  run_logged "$log" "$@" || finish_failed "$title" "$log"
  read_result "$log"
  result="$result in $(format_duration $((SECONDS - began)))"
  echo "$result"
  summary+=("$title: $result")
}

# The tests ctest started more than once in a log: those that failed their
# first try (--repeat until-pass), one name a line.
retried_tests() {
  sed -n 's/^ *Start \{1,\}[0-9]\{1,\}: \(.*\)$/\1/p' "$1" | sort | uniq -d
}

# Sets `result` from a step's log and adds its passed tests to the total.
read_result() {
  local log=$1 total skipped retried=()
  total=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -n 1)
  if [ -n "$total" ]; then
    # ctest counts skipped tests among the passed.
    skipped=$(grep -c '(Skipped)$' "$log" || true)
    tests_passed=$((tests_passed + total - skipped))
    result="$((total - skipped)) tests passed"
    [ "$skipped" -eq 0 ] || result+=", $skipped skipped (listed in $(_relative "$log"))"
    mapfile -t retried < <(retried_tests "$log")
    if [ ${#retried[@]} -gt 0 ]; then
      result+=", ${#retried[@]} only on a second try: $(_joined "${retried[@]}")"
      retried_all+=("${retried[@]}")
    fi
  elif grep -q '^screenshots: ' "$log"; then
    result="$(grep -c '^screenshots: ' "$log") pictures"
  else
    result=$(awk '/^stat::number_of_executed_units:/ { sum += $2; n++ }
                  END { if (n) printf "%d inputs to %d target%s, no fault", sum, n, (n > 1 ? "s" : "") }' "$log")
    result=${result:-done}
  fi
}

build_tree "$root/build/release" -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The x11 tests need a display and run in their own step below.
step release "tests of the normal build (widgets offscreen)" \
  "${ctest_run[@]}" -j "$jobs" --test-dir "$root/build/release" -LE x11
step screenshots "screenshots of every screen under Xvfb" "$root/scripts/screenshots.sh" "$root/build/release"
step x11 "X11 tests under Xvfb and openbox (clipboard, hot key, keystrokes, pop-up)" \
  "$root/scripts/x11_session.sh" "${ctest_run[@]}" --test-dir "$root/build/release" -L x11

build_tree "$root/build/asan" -DCMAKE_BUILD_TYPE=Debug -DPELLORIN_SANITIZE=ON -DPELLORIN_BUILD_BENCH=OFF
step asan "tests of the sanitizer build (ASan + UBSan)" \
  "${asan_env[@]}" "${ctest_run[@]}" -j "$jobs" --test-dir "$root/build/asan" -L "engine|app|ui" -LE x11
step asan-x11 "X11 tests of the sanitizer build under Xvfb" \
  "$root/scripts/x11_session.sh" "${asan_env[@]}" LSAN_OPTIONS="suppressions=$root/scripts/lsan_x11.supp" \
  "${ctest_run[@]}" --test-dir "$root/build/asan" -L x11

# One clang tree serves every fuzz target: the PDF reader's, and the
# document readers' of native/tests/readers/fuzz/run_fuzz.sh, which builds
# them with the same options (so the tree is not configured again); they
# are built here, so that script's own build finds nothing to do.
fuzz_options=(-DCMAKE_C_COMPILER=clang-19 -DCMAKE_CXX_COMPILER=clang++-19
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELLORIN_SANITIZE=ON -DPELLORIN_BUILD_BENCH=OFF -DPELLORIN_BUILD_APP=OFF
  -DPELLORIN_PDF_FUZZ=ON -DPELLORIN_READERS_FUZZ=ON -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link
  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link)
build_tree "$fuzz" "${fuzz_options[@]}" -- pdf_fuzz
# The readers' fuzz targets, not their object library nor the regression test.
mapfile -t reader_targets < <(cmake --build "$fuzz" --target help |
  sed -n 's/^\(readers_fuzz_[a-z_]*\): phony$/\1/p' | grep -v -e '_objects$' -e '_test$')
[ ${#reader_targets[@]} -eq 0 ] || build_tree "$fuzz" "${fuzz_options[@]}" -- "${reader_targets[@]}"
mkdir -p "$fuzz/corpus/pdf" "$fuzz/artifacts"
# New inputs go to the scratch corpus; the fixtures and the inputs that
# once kept the reader busy (regressions) are read-only seeds. An input
# that takes over 10 s or 2 GB fails the step: the reader's budgets end
# every document long before either.
step pdf-fuzz "PDF reader fuzzing (libFuzzer, 30 s)" \
  env ASAN_SYMBOLIZER_PATH="$symbolizer" "$fuzz/bin/pdf_fuzz" -max_total_time=30 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$fuzz/artifacts/pdf-" "$fuzz/corpus/pdf" "$root/native/tests/pdf/fixtures" \
  "$root/native/tests/pdf/regressions"
step readers-fuzz "document readers fuzzing (libFuzzer, 15 s per reader)" \
  "$root/native/tests/readers/fuzz/run_fuzz.sh" 15

"$root/scripts/ner/test_threads.sh" --build-only "$root/build/tsan" ||
  finish_failed "building build/tsan" "$root/build/build-tsan.log"
step tsan "threads under ThreadSanitizer (name recognition, pattern scans over blocks)" \
  "$root/scripts/ner/test_threads.sh" "$root/build/tsan"

echo "test: summary"
print_summary
if [ ${#retried_all[@]} -gt 0 ]; then
  echo "test: ${#retried_all[@]} tests failed once and passed on a second try: $(_joined "${retried_all[@]}")"
fi
echo "test: all $tests_passed tests passed in $(format_duration $SECONDS); the logs are $(_relative "$root/build")/test-*.log"
