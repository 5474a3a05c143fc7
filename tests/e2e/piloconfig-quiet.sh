#!/usr/bin/env bash
# Runs the settings tool without a display, as a user or an installer would, in an empty temporary folder.
# Usage: piloconfig-quiet.sh <piloconfig> <quiet|quiet-blocked|dialog-headless>
set -uo pipefail
tool=$1
scenario=$2
# shellcheck source=fatal-end.sh
. "$(cd "$(dirname "$0")" && pwd)/fatal-end.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
unset DISPLAY

fail() { echo "piloconfig ($scenario): $*"; echo "--- stderr:"; cat "$work/stderr"; exit 1; }

case $scenario in
  quiet)
    printf '; mine\nhdpath = /home/me/pilo\n[Config]\nstreammusic = 0\n' >Pilo.ini
    timeout 20 "$tool" /q 2>"$work/stderr"
    status=$?
    [ "$status" -eq 0 ] || fail "status $status, expected 0"
    [ ! -s "$work/stderr" ] || fail "expected no output"
    head -4 Pilo.ini | cmp -s - <(printf '; mine\nhdpath = /home/me/pilo\n[Config]\nstreammusic= false\n') ||
      fail "the file's other lines changed: $(cat Pilo.ini)"
    grep -Eqx 'graphics= (0|2)' Pilo.ini || fail "no graphics key"
    grep -Eqx 'cpu= [0-9]+' Pilo.ini || fail "no cpu key"
    grep -Eqx 'mem= [1-9][0-9]*' Pilo.ini || fail "no mem key"
    [ "$(wc -l <Pilo.ini)" -eq 7 ] || fail "expected seven lines: $(cat Pilo.ini)"
    ;;
  quiet-blocked)
    # Each thing that can stand at "Pilo.ini" and not be written: the line names it, and it is left as
    # it was with nothing beside it.
    utf16=fffe5b0043006f006e006600690067005d000d000a00  # "[Config]" CR LF, little-endian, with its mark
    for kind in folder pipe device loop utf16; do
      rm -rf Pilo.ini
      case $kind in
        folder) mkdir Pilo.ini && echo kept >Pilo.ini/inside; why='it is a folder' ;;
        pipe) mkfifo Pilo.ini; why='it is not a regular file' ;;
        device) ln -s /dev/zero Pilo.ini; why='it is not a regular file' ;;
        loop) ln -s Pilo.ini Pilo.ini; why='it is a loop of symbolic links' ;;
        utf16)
          printf '\377\376[\0C\0o\0n\0f\0i\0g\0]\0\r\0\n\0' >Pilo.ini
          why='it is UTF-16 text, not the 8-bit text a settings file holds'
          ;;
      esac
      timeout 20 "$tool" -q 2>"$work/stderr"
      status=$?
      problem=$(fatal_end_problem "$status" "$work/stderr")
      [ -z "$problem" ] || fail "$kind: $problem"
      grep -qxF "Error: Can't write the settings file Pilo.ini: $why." "$work/stderr" ||
        fail "$kind: no Error line with its reason on stderr"
      [ "$(ls -A | wc -l)" -eq 2 ] || fail "$kind: more than it and stderr is there: $(ls -A)"
      case $kind in
        folder) [ "$(cat Pilo.ini/inside)" = kept ] || fail "the folder was touched" ;;
        pipe) [ -p Pilo.ini ] || fail "the pipe was replaced" ;;
        device | loop) [ -L Pilo.ini ] || fail "the $kind link was replaced" ;;
        utf16) [ "$(od -An -tx1 Pilo.ini | tr -d ' \n')" = "$utf16" ] || fail "the UTF-16 file was changed" ;;
      esac
    done
    ;;
  dialog-headless)
    timeout 20 "$tool" 2>"$work/stderr"
    status=$?
    problem=$(fatal_end_problem "$status" "$work/stderr")
    [ -z "$problem" ] || fail "$problem"
    grep -qx 'Error: The settings dialog cannot be shown: DISPLAY is not set. Run piloconfig /q to choose the settings without it.' \
      "$work/stderr" || fail "no Error text on stderr, or it does not say why"
    [ "$(ls -A | wc -l)" -eq 1 ] || fail "something was written: $(ls -A)"
    ;;
  *)
    echo "unknown scenario $scenario"
    exit 2
    ;;
esac
echo "piloconfig ($scenario): ok"
