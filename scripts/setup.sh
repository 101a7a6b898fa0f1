#!/usr/bin/env bash
# Prepares a Debian 12 machine to build and test Pellorin: installs the
# Debian packages the build needs (only those missing) and fetches the
# pinned npm packages into third_party/npm (ignored by git). Idempotent, and
# quick when nothing is missing: one dpkg query and a comparison with the
# stamp of the last npm fetch.
#
# One line per phase, and a progress line while apt installs; apt's own
# output goes to build/setup.log, whose end is printed if a phase fails.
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

# apt_progress STATUS_FILE COUNT: while the install runs, tells how far it
# is from apt's machine-readable status lines (APT::Status-Fd): the
# download's percentage, then the packages unpacked and configured (dpkg
# configures some before it has unpacked all). On a terminal one line is
# rewritten in place; otherwise a line every minute says it still moves.
apt_progress() {
  local file=$1 count=$2 began=$SECONDS next=60 now
  while sleep 2; do
    now=$(awk -F: -v count="$count" '
      $1 == "dlstatus" { downloading = int($3) }
      $1 == "pmstatus" { dpkg = 1 }
      $1 == "pmstatus" && $4 ~ /^Installing / { unpacked++ }
      $1 == "pmstatus" && $4 ~ /^Installed / { configured++ }
      END {
        # A package dpkg configures twice (a trigger) is counted once.
        if (configured > count) configured = count
        if (dpkg) printf "%d of %d unpacked, %d configured", unpacked, count, configured
        else printf "downloading, %d%%", downloading
      }' "$file" 2>/dev/null) || continue
    now="setup:   $now, $(format_duration $((SECONDS - began)))"
    if [ -t 1 ]; then
      printf '\r\033[K%s' "$now"
    elif [ $((SECONDS - began)) -ge "$next" ]; then
      echo "$now"
      next=$((next + 60))
    fi
  done
}

# --- Debian packages
mapfile -t wanted < <(grep -v -E '^\s*(#|$)' "$root/scripts/debian-packages.txt")
# The token tests compare with the npm packages' own encoders under node,
# which may come from elsewhere than Debian (a newer release); only when
# there is none does Debian's get installed. npm is not needed: the pinned
# packages are fetched below.
command -v node >/dev/null 2>&1 || wanted+=(nodejs)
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
  echo "setup: Debian packages: installing $count ($((bytes / 1000000)) MB to download); apt's output goes to $(_relative "$log")"
  status_file="$root/build/setup-apt-status"
  : >"$status_file"
  apt_progress "$status_file" "$count" &
  progress=$!
  # sudo closes every descriptor above 2, so the status descriptor is
  # opened by the root shell itself.
  code=0
  run_logged "$log" as_root sh -c 'exec 3>>"$0" && exec "$@"' "$status_file" \
    "${apt[@]}" -o APT::Status-Fd=3 install -y --no-install-recommends "${missing[@]}" || code=$?
  kill "$progress" 2>/dev/null || true
  wait "$progress" 2>/dev/null || true
  rm -f "$status_file"
  [ ! -t 1 ] || printf '\r\033[K'
  [ "$code" -eq 0 ] || exit "$code"
  echo "setup: Debian packages: installed in $(format_duration $((SECONDS - began)))"
fi

# --- npm packages: straight from the registry, each tarball checked
# against the sha512 hash the lock file pins before it is unpacked. The
# stamp is the lock file the present node_modules was fetched for.
npm_dir="$root/third_party/npm"
npm_fetched=0
if [ -f "$npm_dir/package-lock.json" ]; then
  stamp="$npm_dir/node_modules/.pellorin-lock"
  if ! cmp -s "$npm_dir/package-lock.json" "$stamp" 2>/dev/null; then
    began=$SECONDS
    python3 "$root/scripts/fetch_npm_packages.py" "$npm_dir"
    cp "$npm_dir/package-lock.json" "$stamp"
    echo "done in $(format_duration $((SECONDS - began)))"
    npm_fetched=1
  fi
fi

if [ ${#missing[@]} -eq 0 ] && [ "$npm_fetched" -eq 0 ]; then
  echo "setup: the ${#wanted[@]} Debian packages and the npm packages are in place"
fi
