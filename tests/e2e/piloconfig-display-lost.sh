#!/usr/bin/env bash
# The X server killed under the settings tool's dialog: the tool ends at once with status 1 and a line
# of its own that says the display went away, and writes no settings file. The script starts an Xvfb
# of its own (own-xvfb.sh), since xvfb-run fails when its server is gone before the command ends.
# Usage: piloconfig-display-lost.sh <piloconfig> <PiloConfig.ini>
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=fatal-end.sh
. "$here/fatal-end.sh"
# shellcheck source=own-xvfb.sh
. "$here/own-xvfb.sh"
tool=$1
captions=$2

work=$(mktemp -d)
pid=
cleanup() {
  [ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null
  own_xvfb_end
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work" || exit 1
cp "$captions" PiloConfig.ini

fail() {
  echo "piloconfig-display-lost: $*"
  echo "--- stderr:"
  cat "$work/stderr" 2>/dev/null
  exit 1
}

own_xvfb_start "$work"
lost_line='ERROR: The display went away; the settings tool ends.'
PILO_NO_DIALOGS=1 "$tool" 2>"$work/stderr" &
pid=$!
deadline=$((SECONDS + 60))
until xdotool search --onlyvisible --name '^Brelmar Configuration$' >/dev/null 2>&1; do
  [ $SECONDS -lt $deadline ] || fail "no dialog within 60 s"
  kill -0 "$pid" 2>/dev/null || fail "piloconfig ended before its dialog showed"
  sleep 0.05
done
kill -KILL "$server" || fail "could not kill the X server"
server=
deadline=$((SECONDS + 60))
while kill -0 "$pid" 2>/dev/null; do
  [ $SECONDS -lt $deadline ] || fail "piloconfig still runs 60 s after its display went away"
  sleep 0.05
done
wait "$pid"
status=$?
pid=
problem=$(fatal_end_problem "$status" "$work/stderr")
[ -z "$problem" ] || fail "$problem"
[ "$(cat "$work/stderr")" = "$lost_line" ] || fail "not the one line '$lost_line'"
[ ! -e Pilo.ini ] || fail "a settings file was written"
echo "piloconfig-display-lost: ok"
