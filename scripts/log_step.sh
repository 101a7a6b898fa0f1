# Sourced by the set-up and build scripts: each phase prints one line and
# sends the tools' own output to a log file under build/, showing the end of
# that log only when the phase fails.

# run_logged LOG COMMAND...: runs COMMAND with its output appended to LOG.
# On a terminal, ninja's "[done/total]" counters (and ctest's "done/total"
# ones) are shown at the end of the current line while it runs. On failure prints the last lines of LOG and
# returns COMMAND's exit status.
run_logged() {
  local log=$1 status=0
  shift
  if [ -t 1 ]; then
    "$@" 2>&1 | tee -a "$log" | _show_progress || status=$?
  else
    "$@" >>"$log" 2>&1 || status=$?
  fi
  if [ "$status" -ne 0 ]; then
    printf '\nfailed (exit status %d). Last lines of %s:\n' "$status" "$(_relative "$log")" >&2
    tail -n 40 "$log" | sed 's/^/  | /' >&2
  fi
  return "$status"
}

# Prints the counter "[12/219]" of ninja or ctest after the cursor, overwriting the previous
# one, and erases it at the end; whatever is not a counter stays in the log.
_show_progress() {
  local line shown=0
  while IFS= read -r line; do
    if [[ $line =~ ^\[([0-9]+/[0-9]+)\] ]] || [[ $line =~ ^\ *([0-9]+/[0-9]+)\ Test\ +# ]]; then
      printf '\0337[%s]\0338' "${BASH_REMATCH[1]}"
      shown=1
    fi
  done
  [ "$shown" -eq 0 ] || printf '\033[K'
}

# A duration in seconds as "42 s" or "3 min 05 s".
format_duration() {
  local s=$1
  if [ "$s" -lt 60 ]; then
    printf '%d s' "$s"
  else
    printf '%d min %02d s' $((s / 60)) $((s % 60))
  fi
}

# A path as the user typed it relative to the current folder, when it is
# below it.
_relative() {
  case $1 in
    "$PWD"/*) printf '%s' "${1#"$PWD"/}" ;;
    *) printf '%s' "$1" ;;
  esac
}
