#!/usr/bin/env bash
# Starts the screenshot program (app/screenshots: the pellorin process with
# its scenes) under Xvfb with a window manager and writes a PNG of every
# screen built so far, light and dark, into build/screenshots/.
# Fails only when the program crashes (or never writes its picture) or a
# picture is blank (one colour).
#
# Usage: scripts/screenshots.sh [BUILD_DIR]   (default build/release)
#
# A new screen is one line in SCENES: "<file name> <scene>", where the scene
# is a named route ("/settings"), "/" for the home page, or an extra scene of
# app/screenshots/screenshot_scenes.cpp.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
program=$build/bin/pellorin_screenshots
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
  "inspector-document inspector-document"
  "inspector-document-narrow inspector-document-narrow"
  "inspector-unread-pages inspector-unread-pages"
  "inspector-error inspector-error"
  "inspector-review inspector-review"
  "inspector-review-row inspector-review-row"
  "inspector-review-keep inspector-review-keep"
  "inspector-restore inspector-restore"
  "inspector-focus-segment inspector-focus-segment"
  "inspector-focus-chip inspector-focus-chip"
  "batch-idle /batch"
  "batch-working batch-working"
  "audit-report audit-report"
  "notebooklm-export notebooklm-export"
  "instant-popup instant-popup"
  "instant-popup-notice instant-popup-notice"
  "instant-popup-clean instant-popup-clean"
  "instant-popup-failed instant-popup-failed"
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
  "rule-editor-new rule-editor-new"
  "allowlist /settings/allowlist"
  "allowlist-entries allowlist-entries"
)

[ -x "$program" ] || { echo "screenshots: $program not built" >&2; exit 1; }
mkdir -p "$out"

# A private X server and window manager (scripts/x11_session.sh), and a
# private home, so the user's settings and desktop stay untouched.
if [ -z "${PELLORIN_SCREENSHOTS_IN_SESSION:-}" ]; then
  PELLORIN_SCREENSHOTS_IN_SESSION=1 exec "$root/scripts/x11_session.sh" "$0" "$build"
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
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
