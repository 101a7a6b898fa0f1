#!/usr/bin/env bash
# Makes the readers' benchmark documents (once) and runs readers_bench:
# our extraction against pandoc -t plain (DOCX, EPUB, CSV) and openpyxl
# (XLSX) on the same files. Needs a release build (scripts/build.sh
# build/release) and the Debian packages pandoc, python3-docx and
# python3-openpyxl.
# Usage: run_bench.sh [build dir, default build/release] [benchmark options...]
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
build=${1:-$root/build/release}
shift || true
inputs="$root/build/bench-readers-inputs"
/usr/bin/python3 "$root/native/bench/readers/make_bench_inputs.py" "$inputs"
cmake --build "$build" --target readers_bench >/dev/null
PELLORIN_READERS_BENCH_INPUTS="$inputs" "$build/bin/readers_bench" "$@"
