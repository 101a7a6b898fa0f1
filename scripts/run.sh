#!/usr/bin/env bash
# Sets up the machine, builds Pellorin and starts it (arguments go to the
# program). Without a desktop the program says so and exits with code 2;
# the build is kept, and this says how to start it later.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/log_step.sh"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=RelWithDebInfo
program=$root/build/release/bin/pellorin
code=0
"$program" "$@" || code=$?
# The program's only exit code 2 is its answer to a missing display,
# given before it starts anything.
if [ "$code" -eq 2 ]; then
  shown=$(_relative "$program")
  [ "${shown#/}" != "$shown" ] || shown=./$shown
  {
    echo "run: the build succeeded; the program is $shown."
    echo "run: start it on an X11 desktop with $shown (or ./scripts/run.sh again, which then builds nothing)."
    echo "run: without a desktop, xvfb-run $shown runs it on a virtual display."
  } >&2
fi
exit "$code"
