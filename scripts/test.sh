#!/usr/bin/env bash
# Sets up the machine, builds everything twice (normal, and with
# AddressSanitizer + UndefinedBehaviorSanitizer) and runs every test in
# both (the widget tests on the offscreen platform), takes screenshots of
# every screen under Xvfb, then fuzzes the document readers briefly and runs
# name recognition under ThreadSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"

jobs=$(nproc)
# A few tests wait on worker threads, child processes or the window system
# with deadlines; with every core busy one of them can miss its deadline.
# A test that fails twice in a row fails the run.
retry=(--repeat until-pass:2)
echo "== normal build"
"$root/scripts/build.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir "$root/build/release" --output-on-failure -j "$jobs" "${retry[@]}"

echo "== the window under a virtual X server: clipboard reads, then screenshots of every screen"
# The widget tests (label ui) already ran above on the offscreen platform.
"$root/scripts/x11_session.sh" env QT_QPA_PLATFORM=offscreen \
  "$root/build/release/bin/host_platform_test" --gtest_filter='X11*'
"$root/scripts/screenshots.sh" "$root/build/release"

echo "== desktop integration under Xvfb and openbox: hot key, keystrokes, pop-up, end to end"
"$root/scripts/x11_session.sh" ctest --test-dir "$root/build/release" --output-on-failure "${retry[@]}" -L x11

echo "== sanitizer build (ASan + UBSan)"
"$root/scripts/build.sh" "$root/build/asan" -DCMAKE_BUILD_TYPE=Debug -DPELLORIN_SANITIZE=ON \
  -DPELLORIN_BUILD_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$root/build/asan" --output-on-failure -j "$jobs" "${retry[@]}" -L "engine|app|ui"

echo "== PDF reader fuzzing (libFuzzer, clang, 30 s)"
# One clang tree serves every fuzz target (the readers' step below too).
fuzz="$root/build/fuzz"
"$root/scripts/build.sh" "$fuzz" -DCMAKE_C_COMPILER=clang-19 -DCMAKE_CXX_COMPILER=clang++-19 \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELLORIN_SANITIZE=ON -DPELLORIN_BUILD_BENCH=OFF -DPELLORIN_BUILD_APP=OFF \
  -DPELLORIN_PDF_FUZZ=ON -DPELLORIN_READERS_FUZZ=ON -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
  -- pdf_fuzz
mkdir -p "$fuzz/corpus/pdf" "$fuzz/artifacts"
# New inputs go to the scratch corpus; the fixtures are read-only seeds.
# clang-19 ships no symbolizer of its own; any llvm-symbolizer reads its
# debug information.
symbolizer=$(command -v llvm-symbolizer-19 || command -v llvm-symbolizer-14 || command -v llvm-symbolizer || true)
ASAN_SYMBOLIZER_PATH=$symbolizer "$fuzz/bin/pdf_fuzz" -max_total_time=30 -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$fuzz/artifacts/pdf-" \
  "$fuzz/corpus/pdf" "$root/native/tests/pdf/fixtures"

echo "== threads under ThreadSanitizer (name recognition, pattern scans over blocks)"
"$root/scripts/ner/test_threads.sh" "$root/build/tsan"

echo "== document readers fuzzing (libFuzzer, clang, 15 s per reader)"
"$root/native/tests/readers/fuzz/run_fuzz.sh" 15
