#!/usr/bin/env bash
# Sets up the machine, builds Pellorin and starts it (arguments go to the
# program). Without a desktop the program says so and exits.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=RelWithDebInfo
exec "$root/build/release/bin/pellorin" "$@"
