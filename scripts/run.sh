#!/usr/bin/env bash
# Sets up the machine, builds Pellorin and starts it. Until the application
# exists this builds everything (engine, tests, benchmarks) and says so.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [ -x "$root/build/release/bin/pellorin" ]; then
  exec "$root/build/release/bin/pellorin" "$@"
fi
echo "Built the engine ($root/build/release/lib/libpellorin_native.so) and the application library"
echo "($root/build/release/lib/libpellorin_app.so); the pellorin program with its windows comes later."
