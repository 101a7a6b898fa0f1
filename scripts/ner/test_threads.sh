#!/usr/bin/env bash
# Builds the threaded tests with ThreadSanitizer and runs them: eight
# threads scanning for names at once (through the internal entry and through
# the C interface, the latter also loading the model concurrently), and the
# pattern scans of a large text spread over threads (the scheduler, and the
# scans compared with the single-threaded reference).
# Usage: test_threads.sh [--build-only] [BUILD_DIR]   (default build/tsan)
# --build-only stops after the build (scripts/test.sh builds, then runs the
# tests with their output in its log).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build_only=0
if [ "${1:-}" = --build-only ]; then
  build_only=1
  shift
fi
dir=${1:-$root/build/tsan}
flags="-fsanitize=thread -fno-omit-frame-pointer"
"$root/scripts/build.sh" "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPELLORIN_BUILD_BENCH=OFF -DPELLORIN_BUILD_APP=OFF -DPELLORIN_NER_MODEL_DIR= \
  "-DCMAKE_C_FLAGS=$flags" "-DCMAKE_CXX_FLAGS=$flags" \
  "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread" "-DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread" \
  -- ner_model_test ner_capi_test core_test pii_test
[ "$build_only" -eq 0 ] || exit 0
# ONNX Runtime is not instrumented: what its own threads do is its affair.
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$root/scripts/ner/tsan.supp" \
  ctest --test-dir "$dir" --output-on-failure \
  -R '^(NerDetect\.ConcurrentCallers|DeepScan\.EightThreadsAtOnce|Wavefront\..*|Detectors\.FastRunEqualsTheReferenceRunOverProse|ScanSeams\.LinesOfFiguresCutAtLineBreaksFindWhatTheWholeTextFinds)'
