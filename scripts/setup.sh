#!/usr/bin/env bash
# Prepares a Debian 12 machine to build and test Pellorin: installs the
# Debian packages the build needs (only those missing) and fetches the
# pinned npm packages into third_party/npm (ignored by git). Idempotent.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

mapfile -t wanted < <(grep -v -E '^\s*(#|$)' "$root/scripts/debian-packages.txt")
# node and npm may come from elsewhere than Debian (a newer release); only
# when there is none does Debian's pair get installed.
command -v npm >/dev/null 2>&1 || wanted+=(nodejs npm)
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# npm packages: versions and integrity hashes are pinned by the lock file;
# `npm ci` refuses anything that does not match it.
npm_dir="$root/third_party/npm"
if [ -f "$npm_dir/package-lock.json" ]; then
  stamp="$npm_dir/node_modules/.pellorin-lock"
  if ! cmp -s "$npm_dir/package-lock.json" "$stamp" 2>/dev/null; then
    echo "setup: fetching npm packages"
    (cd "$npm_dir" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
    cp "$npm_dir/package-lock.json" "$stamp"
  fi
fi
