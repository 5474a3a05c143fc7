#!/usr/bin/env bash
# run.sh whose reader leaves after the first line (`./run.sh 2>&1 | head -n 1`), on a stand-in root: a
# copy of run.sh beside a setup.sh and a build folder of stand-ins, with a cmake on PATH that talks as
# a build does, line after line, and dies of the broken pipe as a real build does once its output has
# nowhere to go. A build that succeeds must still start the game; one that fails must say so (when
# there is a reader) and end with status 1, never by the broken pipe.
# Usage: run-sh-output-gone.sh <run.sh>
set -uo pipefail
run_sh=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "run-sh-output-gone ($case_name): $*"
  failures=$((failures + 1))
}

# The stand-in root, its build folder and its tools; <build status> is what the stand-in build ends with.
make_root() {
  local root=$1 build_status=$2
  mkdir -p "$root/build/game" "$root/build/tools/fixture-content" "$root/build/settings-tool" "$root/bin"
  cp "$run_sh" "$root/run.sh"
  printf '#!/usr/bin/env bash\nexit 0\n' >"$root/setup.sh"
  : >"$root/build/build.ninja"
  : >"$root/build/settings-tool/PiloConfig.ini"
  # Without SIGPIPE ignored, a write to the gone reader ends the writer as it ends ninja.
  cat >"$root/bin/cmake" <<CMAKE
#!/usr/bin/env bash
for i in \$(seq 200); do echo "ninja: no work to do (\$i)"; done
echo "the build's last words" >&2
exit $build_status
CMAKE
  cat >"$root/build/tools/fixture-content/fixture-content" <<'GEN'
#!/usr/bin/env bash
mkdir -p "$2" && echo '{}' >"$2/manifest.json" && : >"$2/PiloStr.txt"
GEN
  printf '#!/usr/bin/env bash\n: >"%s/game-started"\nexit 7\n' "$root" >"$root/build/game/pilo"
  printf '#!/usr/bin/env bash\nexit 0\n' >"$root/build/settings-tool/piloconfig"
  chmod +x "$root/setup.sh" "$root/bin/cmake" "$root/build/tools/fixture-content/fixture-content" \
    "$root/build/game/pilo" "$root/build/settings-tool/piloconfig"
}

# case name | build status | reader (first: head -n 1, all: cat) | status expected | game started | words expected
cases=(
  "built, reader gone|0|first|7|yes|"
  "built, reader there|0|all|7|yes|run.sh: generating the synthetic content"
  "failed, reader gone|1|first|1|no|"
  "failed, reader there|1|all|1|no|run.sh: the build failed: run ./setup.sh first"
)
for row in "${cases[@]}"; do
  IFS='|' read -r case_name build_status reader expected_status expected_start expected_words <<<"$row"
  root=$work/${case_name//[ ,]/_}
  make_root "$root" "$build_status"
  reader_cmd=(cat)
  [ "$reader" = first ] && reader_cmd=(head -n 1)
  HOME=$root XDG_DATA_HOME=$root/data PATH="$root/bin:$PATH" "$root/run.sh" 2>&1 |
    "${reader_cmd[@]}" >"$root/out"
  status=${PIPESTATUS[0]}
  [ "$status" -eq "$expected_status" ] || fail "status $status, expected $expected_status; output: $(head -c 300 "$root/out")"
  if [ "$expected_start" = yes ]; then
    [ -e "$root/game-started" ] || fail "the game did not start"
  else
    [ ! -e "$root/game-started" ] || fail "the game started after a failed build"
  fi
  [ "$reader" = first ] && [ "$(wc -l <"$root/out")" -ne 1 ] && fail "the reader got more than its one line"
  if [ -n "$expected_words" ] && ! grep -qF "$expected_words" "$root/out"; then
    fail "no \"$expected_words\"; output: $(tail -n 3 "$root/out")"
  fi
done
exit $((failures > 0))
