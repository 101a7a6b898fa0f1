#!/usr/bin/env bash
# Prepares a Debian 12 machine to build and test Pellorin: installs the
# Debian packages the build needs (only those missing) and fetches the
# pinned npm packages into third_party/npm (ignored by git). Idempotent, and
# quick when nothing is missing: one dpkg query and a comparison with the
# stamp of the last npm fetch.
#
# One line per phase; the package managers' own output goes to
# build/setup.log, whose end is printed if a phase fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/log_step.sh"
log="$root/build/setup.log"
log_started=0

start_log() {
  [ "$log_started" -eq 0 ] || return 0
  mkdir -p "$root/build"
  : >"$log"
  log_started=1
}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  else
    sudo "$@"
  fi
}

# --- Debian packages
mapfile -t wanted < <(grep -v -E '^\s*(#|$)' "$root/scripts/debian-packages.txt")
# node and npm may come from elsewhere than Debian (a newer release); only
# when there is none does Debian's pair get installed.
command -v npm >/dev/null 2>&1 || wanted+=(nodejs npm)
declare -A installed=()
while read -r status name; do
  [ "$status" = ii ] && installed[$name]=1
done < <(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${wanted[@]}" 2>/dev/null || true)
missing=()
for p in "${wanted[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  start_log
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "setup: missing Debian packages: ${missing[*]}" >&2
      echo "setup: installing them needs root: run this script as root, or install sudo" >&2
      exit 1
    fi
    echo "setup: installing Debian packages needs root; sudo may ask for your password"
    sudo -v
  fi
  began=$SECONDS
  # On a terminal a passing note says what the first, silent seconds are.
  [ ! -t 1 ] || printf 'setup: Debian packages: %d of %d missing; reading the package lists ...' \
    ${#missing[@]} ${#wanted[@]}
  # Waits for another package manager (an automatic upgrade) rather than failing.
  apt=(env DEBIAN_FRONTEND=noninteractive LC_ALL=C apt-get -q -o Dpkg::Use-Pty=0 -o DPkg::Lock::Timeout=600)
  run_logged "$log" as_root "${apt[@]}" update
  [ ! -t 1 ] || printf '\r\033[K'
  # What the install will bring in: every dependency, and the bytes of
  # those not already in apt's cache. A failure here (a name apt does not
  # know) is left to the install below, which reports it with the log.
  count=$(LC_ALL=C apt-get install -s --no-install-recommends "${missing[@]}" 2>>"$log" | grep -c '^Inst ' || true)
  bytes=$(LC_ALL=C apt-get install -qq --print-uris --no-install-recommends "${missing[@]}" 2>>"$log" |
    awk '{ sum += $3 } END { printf "%d", sum }' || true)
  printf 'setup: Debian packages: installing %d (%d MB to download) ... ' "$count" $((bytes / 1000000))
  run_logged "$log" as_root "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
  echo "done in $(format_duration $((SECONDS - began)))"
fi

# --- npm packages: versions and integrity hashes are pinned by the lock
# file; `npm ci` refuses anything that does not match it.
npm_dir="$root/third_party/npm"
npm_fetched=0
if [ -f "$npm_dir/package-lock.json" ]; then
  stamp="$npm_dir/node_modules/.pellorin-lock"
  if ! cmp -s "$npm_dir/package-lock.json" "$stamp" 2>/dev/null; then
    start_log
    began=$SECONDS
    printf 'setup: npm packages: fetching those pinned in package-lock.json ... '
    run_logged "$log" sh -c 'cd "$1" && npm ci --ignore-scripts --no-audit --no-fund --no-progress' sh "$npm_dir"
    cp "$npm_dir/package-lock.json" "$stamp"
    # npm's own summary ("added 8 packages in 18s") says how many this platform took.
    added=$(grep -o 'added [0-9]* packages\?' "$log" | tail -n 1 || true)
    echo "${added:+$added, }done in $(format_duration $((SECONDS - began)))"
    npm_fetched=1
  fi
fi

if [ ${#missing[@]} -eq 0 ] && [ "$npm_fetched" -eq 0 ]; then
  echo "setup: the ${#wanted[@]} Debian packages and the npm packages are in place"
fi
