# An X server of a scenario's own (source it), for scenarios that stop or kill it under a program:
# xvfb-run fails when its server is gone before the command ends, and its clean-up waits for good on
# one that is stopped. The scenario defines fail <text>.
#   own_xvfb_start <folder>       starts Xvfb on the first free display number (-displayfd: it writes the
#                                 number once it takes connections; its log goes into the folder),
#                                 waits for that and exports DISPLAY; its process in $server
#   own_xvfb_end                  kills it, stopped or not, unless it is gone already
server=

own_xvfb_start() {
  local folder=$1 number deadline
  Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp 3>"$folder/display" 2>"$folder/xvfb.log" &
  server=$!
  # Its end by a kill is no news: the shell is not to announce it.
  disown "$server"
  deadline=$((SECONDS + 60))
  until number=$(tr -d ' \n' 2>/dev/null <"$folder/display") && [ -n "$number" ]; do
    [ $SECONDS -lt $deadline ] || fail "Xvfb gave no display number within 60 s: $(cat "$folder/xvfb.log")"
    kill -0 "$server" 2>/dev/null || fail "Xvfb did not start: $(cat "$folder/xvfb.log")"
    sleep 0.05
  done
  export DISPLAY=:$number
  unset XAUTHORITY
}

# A server started with -displayfd makes no lock file; its socket is unlinked by the next server on
# its number. SIGKILL ends a stopped process too.
own_xvfb_end() {
  [ -z "$server" ] || kill -KILL "$server" 2>/dev/null
  server=
}
