#!/usr/bin/env bash
# The game or the settings tool started on an X server that takes connections and never answers: an
# Xvfb stopped with SIGSTOP, as a frozen session's is. The program does not wait for it: it ends with
# status 1 and one line that says the server did not answer, the trace off and its "Error" box
# allowed, as a player starts it (the box does not ask the server again). The script starts an Xvfb of
# its own (own-xvfb.sh), since xvfb-run's clean-up would wait for good on a stopped server.
# Usage: display-stopped.sh <pilo|piloconfig> <the program>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=fatal-end.sh
. "$here/fatal-end.sh"
# shellcheck source=own-xvfb.sh
. "$here/own-xvfb.sh"
kind=$1
program=$2

work=$(mktemp -d)
trap 'own_xvfb_end; rm -rf "$work"' EXIT
cd "$work" || exit 1

fail() {
  echo "display-stopped ($kind): $*"
  echo "--- stderr:"
  cat "$work/stderr" 2>/dev/null
  exit 1
}

own_xvfb_start "$work"
kill -STOP "$server" || fail "could not stop the X server"
case $kind in
  pilo) line="Error: No display could be created: the X server on DISPLAY \"$DISPLAY\" did not answer." ;;
  piloconfig)
    line="Error: The settings dialog cannot be shown: the X server on DISPLAY \"$DISPLAY\" did not answer. Run piloconfig /q to choose the settings without it."
    ;;
  *)
    echo "unknown program kind $kind"
    exit 2
    ;;
esac
# A program that waits for the server would wait for good: the limit only stops the test, it is far
# beyond what the program needs. Under the leak checker its list of the suppressions used would be
# another line.
started=$SECONDS
env -u PILO_TRACE -u PILO_NO_DIALOGS -u SDL_VIDEODRIVER PILO_LOCK_DIR="$work" SDL_AUDIODRIVER=dummy \
  LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0" \
  timeout -s KILL 90 "$program" >"$work/stdout" 2>"$work/stderr"
status=$?
took=$((SECONDS - started))
[ "$status" -ne 137 ] || fail "still waiting for the stopped server after 90 s"
problem=$(fatal_end_problem "$status" "$work/stderr")
[ -z "$problem" ] || fail "$problem"
[ "$(cat "$work/stderr")" = "$line" ] || fail "not the one line '$line'"
[ ! -s "$work/stdout" ] || fail "something was written to stdout"
if [ "$kind" = pilo ]; then
  flock -n "$work/PiloKxMutex" true || fail "the lock outlived the game"
else
  [ ! -e "$work/Pilo.ini" ] || fail "a settings file was written"
fi
echo "display-stopped ($kind): ok, ended after about $took s"
