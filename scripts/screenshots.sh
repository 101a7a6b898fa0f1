#!/usr/bin/env bash
# Starts the pellorin program under Xvfb with a window manager and writes a
# PNG of every screen built so far, light and dark, into build/screenshots/.
# Fails only when the program crashes (or never writes its picture) or a
# picture is blank (one colour).
#
# Usage: scripts/screenshots.sh [BUILD_DIR]   (default build/release)
#
# A new screen is one line in SCENES: "<file name> <scene>", where the scene
# is a named route ("/settings"), "/" for the home page, or an extra scene of
# app/src/shell/screenshot_scenes.cpp.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
program=$build/bin/pellorin
out=$root/build/screenshots

SCENES=(
  "home /"
  "boot boot"
  "shared-views shared-views"
  "inspector-idle /"
  "inspector-parsing inspector-parsing"
  "inspector-success inspector-success"
  "inspector-parts inspector-parts"
  "inspector-narrow inspector-narrow"
  "inspector-error inspector-error"
  "inspector-review inspector-review"
  "batch-idle /batch"
  "batch-working batch-working"
  "audit-report audit-report"
  "notebooklm-export notebooklm-export"
  "instant-popup instant-popup"
  "instant-popup-notice instant-popup-notice"
  "instant-popup-clean instant-popup-clean"
  "onboarding onboarding"
  "onboarding-replay /onboarding"
  "menu-file menu-file"
  "menu-actions menu-actions"
  "menu-actions-idle menu-actions-idle"
  "menu-help menu-help"
  "keyboard-shortcuts keyboard-shortcuts"
  "about about"
  "settings /settings"
  "settings-rules settings-rules"
  "settings-desktop settings-desktop"
  "settings-appearance settings-appearance"
  "settings-diagnostics settings-diagnostics"
  "settings-legal settings-legal"
  "settings-narrow settings-narrow"
  "settings-ocr settings-ocr"
  "settings-feedback settings-feedback"
  "settings-licenses settings-licenses"
  "pattern-library /settings/pattern_library"
  "pattern-library-search pattern-library-search"
  "custom-rules /settings/custom_pii_rules"
  "custom-rules-list custom-rules-list"
  "rule-editor rule-editor"
  "allowlist /settings/allowlist"
  "allowlist-entries allowlist-entries"
)

[ -x "$program" ] || { echo "screenshots: $program not built" >&2; exit 1; }
mkdir -p "$out"

# A private X server, window manager and home, so the user's settings and
# desktop stay untouched.
scratch=$(mktemp -d)
server=""
wm=""
cleanup() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
# Xvfb picks a free display and writes its number.
Xvfb -displayfd 3 -screen 0 1440x960x24 -nolisten tcp 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
server=$!
for _ in $(seq 100); do
  [ -s "$scratch/display" ] && break
  sleep 0.1
done
[ -s "$scratch/display" ] || { echo "screenshots: Xvfb did not start" >&2; cat "$scratch/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$scratch/display")"
openbox >"$scratch/openbox.log" 2>&1 &
wm=$!
sleep 0.5
export HOME=$scratch XDG_CONFIG_HOME=$scratch/config XDG_CACHE_HOME=$scratch/cache XDG_DATA_HOME=$scratch/data \
  XDG_RUNTIME_DIR=$scratch/runtime
mkdir -m 0700 "$XDG_RUNTIME_DIR"
unset DBUS_SESSION_BUS_ADDRESS

status=0
for entry in "${SCENES[@]}"; do
  name=${entry%% *}
  scene=${entry#* }
  for theme in light dark; do
    file=$out/$name-$theme.png
    rm -f "$file"
    # Each scene starts from a fresh profile: a window size saved by the
    # previous run must not carry over.
    rm -rf "$XDG_CONFIG_HOME"
    code=0
    PELLORIN_SCREENSHOT=$file PELLORIN_SCREENSHOT_SCENE=$scene PELLORIN_SCREENSHOT_THEME=$theme \
      timeout 30 "$program" >"$scratch/$name-$theme.log" 2>&1 || code=$?
    if [ "$code" -ne 0 ] || [ ! -s "$file" ]; then
      echo "screenshots: $name ($theme) failed with exit code $code" >&2
      cat "$scratch/$name-$theme.log" >&2
      status=1
      continue
    fi
    if ! python3 "$root/scripts/png_is_blank.py" --check "$file"; then
      echo "screenshots: $name ($theme) is blank" >&2
      status=1
      continue
    fi
    echo "screenshots: $file"
  done
done
exit $status
