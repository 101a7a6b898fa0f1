#!/usr/bin/env bash
# Builds the document readers' libFuzzer targets with clang (ASan + UBSan)
# in build/fuzz (the tree the PDF fuzz target shares) and runs each for a short time.
# Usage: run_fuzz.sh [seconds per target, default 15]
# A crash leaves its input in build/fuzz/artifacts and fails the
# script; copy that input to native/tests/readers/fuzz/regressions/ once
# the fault is mended, so the normal tests keep checking it.
set -euo pipefail
root=$(cd "$(dirname "$0")/../../../.." && pwd)
here="$root/native/tests/readers/fuzz"
seconds=${1:-15}
dir="$root/build/fuzz"
targets=(extract_document html csv docx epub xlsx xls)

# The same options as the PDF fuzz step of scripts/test.sh, so the tree is
# not configured again between the two.
"$root/scripts/build.sh" "$dir" -DCMAKE_C_COMPILER=clang-19 -DCMAKE_CXX_COMPILER=clang++-19 \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELLORIN_SANITIZE=ON -DPELLORIN_BUILD_BENCH=OFF -DPELLORIN_BUILD_APP=OFF \
  -DPELLORIN_PDF_FUZZ=ON -DPELLORIN_READERS_FUZZ=ON -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
  -- "${targets[@]/#/readers_fuzz_}"

# clang-19 ships no symbolizer of its own; any llvm-symbolizer will do.
symbolizer=$(command -v llvm-symbolizer-19 || command -v llvm-symbolizer-14 || command -v llvm-symbolizer || true)
mkdir -p "$dir/artifacts"
for t in "${targets[@]}"; do
  corpus="$dir/corpus/$t"
  mkdir -p "$corpus"
  seeds=("$root/native/tests/readers/fixtures" "$here/regressions")
  [ -d "$here/seeds/$t" ] && seeds+=("$here/seeds/$t")
  [ "$t" = extract_document ] && seeds+=("$here/seeds")
  echo "== fuzzing $t for ${seconds}s"
  # New inputs go to the scratch corpus; the committed seeds stay as they
  # are. An input that runs past the timeout or makes the process hold more
  # than 2 GiB fails the run like a crash, and a leak that grows with each
  # input reaches the memory limit within the run. The slowest input the
  # budgets allow, the 50 MB chapter of regressions/epub_spine_1000x_50MB.epub,
  # takes 2 s in a release build but 8-11 s of CPU here (sanitizers and
  # coverage on every byte it renders), hence 30 s.
  ASAN_SYMBOLIZER_PATH=$symbolizer ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
    LSAN_OPTIONS=suppressions=$here/lsan_freexl.supp \
    "$dir/bin/readers_fuzz_$t" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
    -artifact_prefix="$dir/artifacts/$t-" -print_final_stats=1 "$corpus" "${seeds[@]}" 2>&1 | tail -n 40
done
