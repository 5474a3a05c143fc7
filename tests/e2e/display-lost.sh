#!/usr/bin/env bash
# The X server killed under the running game: the game ends at once and on purpose, whatever screen
# it shows. The script starts an Xvfb of its own (own-xvfb.sh).
# Usage: display-lost.sh <pilo> <content folder> <movie|signin|dialog|hub|game|error-box|stderr-gone>
#   movie:  the title sequence's second movie plays;
#   signin: the sign-in screen's greeting has started;
#   dialog: the sign-in screen's exit dialog is open ("0100" speaks);
#   hub:    the hub is the node;
#   game:   the shape game (node 10) has begun its introduction;
#   error-box: the "Error" box is up (a data folder that holds no game data), the game's window gone;
#   stderr-gone: the game's window is up, the trace off, and stderr a pipe whose reader has gone, as
#                "./run.sh 2>&1 | tee log" in a terminal of the session that ends: the line is lost,
#                the status is not.
# The server goes with SIGKILL, as a crashed server or a dropped connection does. The game then ends
# with status 1 to 127 (not by a signal), says on stderr that the display went away, leaves the saves
# as they were, and no sanitizer reports.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=pilo-harness.sh
. "$here/pilo-harness.sh"
pilo=$1
scenario=$3
harness_init "display-lost ($scenario)"
harness_content "$2"

lost_line='ERROR: The display went away; the game ends.'
# The length of every save file.
save_size=542
# shellcheck source=own-xvfb.sh
. "$here/own-xvfb.sh"

server_cleanup() {
  own_xvfb_end
  harness_cleanup
}
trap server_cleanup EXIT
own_xvfb_start "$work"

case $scenario in
movie)
  harness_start
  wait_trace "INFO: Movie '${title_movies[1]}' plays." 1 60
  ;;
signin)
  harness_start
  reach_signin
  wait_trace "INFO: Sound '0010' starts."
  ;;
dialog)
  harness_start
  reach_signin
  wait_trace "INFO: Sound '0010' starts."
  # Escape does nothing in the screen's first moments: it is pressed again until the dialog speaks.
  deadline=$((SECONDS + 60))
  until grep -qxF "INFO: Sound '0100' starts." "$work/stderr"; do
    [ $SECONDS -lt $deadline ] || fail "Escape opened no exit dialog within 60 s"
    running || fail "the game ended before its exit dialog opened"
    press Escape
    for ((look = 0; look < 20; look++)); do
      grep -qxF "INFO: Sound '0100' starts." "$work/stderr" && break
      poll_pause
    done
  done
  ;;
hub)
  harness_start
  reach_hub 0
  # The hub saves the new player on its arrival.
  deadline=$((SECONDS + 30))
  until [ "$(stat -c %s "$work/SaveGame0.sav" 2>/dev/null)" = "$save_size" ]; do
    [ $SECONDS -lt $deadline ] || fail "the hub saved no slot 0 within 30 s"
    running || fail "the game ended in the hub"
    poll_pause
  done
  ;;
game)
  cp "$content/saves/game4-hub.sav" "$work/SaveGame0.sav" || fail "no prepared save game4-hub.sav"
  harness_start
  # The "Moonfish" button's middle; the save's view starts at 2500.
  enter_game 0 10 2874 108 2500
  wait_trace "INFO: Game4 state 0 -> 1." 1 60
  ;;
error-box)
  # A data folder with the texts alone: the title screen finds no caption bar, and the "Error" box
  # comes up with the game's window gone.
  if ! mkdir "$work/no-data" || ! cp "$content/PiloStr.txt" "$work/no-data/"; then
    fail "cannot make an empty data folder"
  fi
  content=$work/no-data
  harness_launch PILO_NO_DIALOGS=0
  deadline=$((SECONDS + 60))
  until xdotool search --onlyvisible --name '^Error$' >/dev/null 2>&1; do
    [ $SECONDS -lt $deadline ] || fail "no Error box within 60 s"
    running || fail "the game ended before its Error box showed"
    poll_pause
  done
  ;;
stderr-gone)
  printf '[Config]\r\nhdpath = %s\r\nwindowed = true\r\n' "$content" >"$work/Pilo.ini"
  cp "$content/PiloStr.txt" "$work/PiloStr.txt"
  title=$(iconv -f UTF-16 -t UTF-8 "$work/PiloStr.txt" | head -n 1 | tr -d '\r')
  mkfifo "$work/stderr-pipe" || fail "cannot make a pipe"
  : >"$work/stderr"
  cat "$work/stderr-pipe" >"$work/stderr" &
  reader=$!
  env -u PILO_TRACE PILO_NO_DIALOGS=1 PILO_LOCK_DIR="$work" SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 \
    "$pilo" 2>"$work/stderr-pipe" &
  pid=$!
  deadline=$((SECONDS + 60))
  until xdotool search --onlyvisible --name "^${title}\$" >/dev/null 2>&1; do
    [ $SECONDS -lt $deadline ] || fail "no window titled '$title' within 60 s"
    running || fail "the game ended before its window showed"
    poll_pause
  done
  # The pipe's only reader goes: the game's next write to stderr meets a broken pipe.
  kill "$reader" && wait "$reader" 2>/dev/null
  ;;
*)
  fail "unknown scenario $scenario"
  ;;
esac

# The saves the game wrote on its way here: each stays whole (a save is written to a temporary file
# and renamed over the old one), whatever the display's loss interrupts.
saves=$(cd "$work" && find . -maxdepth 1 -name 'SaveGame*.sav' -printf '%f\n' | sort)
kill -KILL "$server" || fail "could not kill the X server $server"
server=
wait_exit 60
problems=()
if [ "$status" -gt 128 ]; then
  problems+=("ended by signal $((status - 128)) ($(kill -l $((status - 128)) 2>/dev/null))")
elif [ "$status" -lt 1 ] || [ "$status" -gt 127 ]; then
  problems+=("status $status, expected 1 to 127")
fi
if [ "$scenario" != stderr-gone ]; then
  grep -qxF "$lost_line" "$work/stderr" || problems+=("no line '$lost_line'")
fi
report=$(grep -m 1 -E 'ERROR: AddressSanitizer|LeakSanitizer|runtime error:|Segmentation|double free|corrupted' \
  "$work/stderr")
[ -z "$report" ] || problems+=("a crash or a sanitizer's report: $report")
for save in $saves; do
  [ "$(stat -c %s "$work/$save" 2>/dev/null)" = "$save_size" ] || problems+=("$save is not a whole save")
done
leftover=$(cd "$work" && find . -maxdepth 1 -name 'SaveGame*' ! -name 'SaveGame*.sav' -printf '%f ')
[ -z "$leftover" ] || problems+=("files left beside the saves: $leftover")
[ ${#problems[@]} -eq 0 ] || fail "when the display went away (status $status): $(printf '%s; ' "${problems[@]}")"
exit 0
