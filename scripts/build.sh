#!/usr/bin/env bash
# Configures and builds one tree.
# Usage: build.sh DIR [cmake options...] [-- targets...]   (no targets: all)
#
# One line for the configure step and one for the build; the tools' own
# output goes to build/build-<name of DIR>.log, whose end is printed if a
# step fails. A tree already configured with the same options is not
# configured again (ninja re-runs CMake by itself when a CMake file
# changed), so an unchanged rebuild costs only ninja's look at the tree.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/log_step.sh"
dir=$1
shift
options=()
targets=()
while [ $# -gt 0 ]; do
  if [ "$1" = -- ]; then
    shift
    targets=("$@")
    break
  fi
  options+=("$1")
  shift
done

mkdir -p "$root/build"
log="$root/build/build-$(basename "$dir").log"
: >"$log"
shown=$(_relative "$dir")

stamp="$dir/.pellorin-configured-with"
configuration=$(printf '%s\n' "$root" "${options[@]}")
if [ ! -f "$dir/build.ninja" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$configuration" ]; then
  began=$SECONDS
  printf 'build: configuring %s ... ' "$shown"
  rm -f "$stamp"
  run_logged "$log" cmake -S "$root" -B "$dir" -G Ninja "${options[@]}"
  printf '%s\n' "$configuration" >"$stamp"
  echo "done in $(format_duration $((SECONDS - began)))"
fi

began=$SECONDS
printf 'build: building %s ... ' "$shown"
run_logged "$log" cmake --build "$dir" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" ${targets[@]+--target "${targets[@]}"}
if grep -q '^ninja: no work to do' "$log"; then
  echo "up to date"
else
  warnings=$(grep -c ': warning:' "$log" || true)
  note=""
  [ "$warnings" -eq 0 ] || note=", $warnings compiler warnings (see $(_relative "$log"))"
  echo "done in $(format_duration $((SECONDS - began)))$note"
fi
