#!/usr/bin/env bash
# Fails on an include that crosses a layer: a library header (SDL, FFmpeg, FreeType, fontconfig, FLTK,
# X11) outside platform/ and the SDL-bound classes (FreeType also in the text tests' font-file oracle),
# FLTK or X11 anywhere outside platform/, or an include that
# points up the layers (platform/ into the engine or the game, the engine into the game, the engine
# core into its other areas, the settings tool into the engine or the game, a folder of the game
# framework or the engine's graphics into a folder above it), and the movie encoder anywhere but in
# tests, benchmarks and tools.
set -euo pipefail
cd "$(dirname "$0")/.."

sources() { git ls-files --cached --others --exclude-standard -- "$@" | grep -E '\.(h|hpp|cpp|cc)$' || true; }
include_of() { printf '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](%s)' "$1"; }
failed=0

# check <what> <include pattern> <files...>: every file that includes a header matching the pattern.
check() {
  local what=$1 pattern=$2
  shift 2
  local bad
  bad=$(printf '%s\n' "$@" | xargs -r grep -n -E "$pattern" || true)
  if [ -n "$bad" ]; then
    echo "check-includes: $what:"
    echo "$bad"
    failed=1
  fi
}

# The engine's SDL classes, the application shell's SDL path and their tests may talk to SDL directly.
allowed='^(platform/|QelSDK/src/graphics/display/SDL[A-Za-z]*\.(h|cpp)$|game/framework/shell/WinApp[A-Za-z]*\.(h|cpp)$|tests/platform/|tests/QelSDK/graphics/SDL|tests/game/framework/WinApp[A-Za-z]*\.cpp$|tests/support/Sdl[A-Za-z]*\.(h|cpp)$|tests/support/FontFiles\.cpp$|bench/)'
mapfile -t portable < <(sources '*' | grep -Ev "$allowed")
check "these files include a library header that only platform/ and the SDL classes may use" \
  "$(include_of 'SDL[^>"]*|libav[a-z]*/[^>"]*|libsw[a-z]*/[^>"]*|ft2build\.h|freetype/[^>"]*|fontconfig/[^>"]*|FL/[^>"]*')" \
  "${portable[@]}"

# FLTK draws only the stand-ins' dialogs and message boxes, and X11 is reached only where a stand-in
# holds a display connection: nothing above platform/ sees either.
mapfile -t outside < <(sources '*' | grep -Ev '^(platform/|tests/platform/)')
check "these files include FLTK or X11, which only platform/ may use" "$(include_of 'FL/[^>"]*|X11/[^>"]*')" \
  "${outside[@]}"

engine='core/|graphics/|sound/|movie/|QelSDK/'
game='framework/|frontend/|minigames/|game/'
mapfile -t files < <(sources platform)
check "platform/ may include only platform/ and system headers" "$(include_of "$engine|$game")" "${files[@]}"
mapfile -t files < <(sources platform/win/kernel)
check "the kernel stand-in sits below every other stand-in" "$(include_of 'platform/(win/user|d3d8|gdi|dsound|mmio|bink|bink-encoder|mfc|profile|probe)/')" "${files[@]}"
mapfile -t files < <(sources platform/d3d8)
check "the Direct3D stand-in stands on the kernel alone" "$(include_of 'platform/(win/user|gdi|dsound|mmio|bink|bink-encoder|mfc|profile|probe)/')" "${files[@]}"
mapfile -t files < <(sources platform/gdi)
check "the graphics device interface stands on the kernel alone" "$(include_of 'platform/(win/user|d3d8|dsound|mmio|bink|bink-encoder|mfc|profile|probe)/')" "${files[@]}"
mapfile -t files < <(sources QelSDK game platform/bink)
check "only tests, benchmarks and tools make movies" "$(include_of 'platform/bink-encoder/')" "${files[@]}"
mapfile -t files < <(sources QelSDK)
check "the engine may not include the game" "$(include_of "$game")" "${files[@]}"
mapfile -t files < <(sources settings-tool)
check "the settings tool calls platform/ only" "$(include_of "$engine|$game")" "${files[@]}"
mapfile -t files < <(sources QelSDK/src/core)
check "the engine core may not include the engine's other areas" "$(include_of 'graphics/|sound/|movie/')" "${files[@]}"

# layered <root> <include prefix> <exceptions> <folder>...: the folders of one library as layers, top
# first. A file may include its own folder and the folders below it; a folder missing from the list, or
# an include that climbs, fails unless the exceptions (space-separated "file>folder") name it.
layered() {
  local root=$1 prefix=$2 exceptions=$3
  shift 3
  local bad
  bad=$(sources "$root" | xargs -r grep -HnE "$(include_of "$prefix/[^/\"]+/")" |
    awk -v root="$root/" -v prefix="$prefix/" -v order="$*" -v exceptions="$exceptions" '
      BEGIN {
        n = split(order, folders, " ")
        for (i = 1; i <= n; i++) rank[folders[i]] = i
        split(exceptions, allowed, " ")
        for (i in allowed) excepted[allowed[i]] = 1
      }
      {
        file = substr($0, length(root) + 1)
        own = file
        sub(/\/.*/, "", own)
        sub(/:.*/, "", file)
        included = substr($0, index($0, "\"" prefix) + length(prefix) + 1)
        sub(/\/.*/, "", included)
        if (!(own in rank)) { print root file ": its folder " own "/ is not in the order of layers"; next }
        if (!(included in rank)) { print $0 "  (" included "/ is not in the order of layers)"; next }
        if (rank[included] < rank[own] && !((file ">" included) in excepted))
          print $0 "  (" own "/ may not include " included "/, a layer above it)"
      }')
  if [ -n "$bad" ]; then
    echo "check-includes: these files include a folder above their own in $root (layers, top first: $*):"
    echo "$bad"
    failed=1
  fi
}

# The one pair of framework folders that include each other: nodes hold objects, and a particle joins the
# current node by itself.
layered game/framework framework "objects/Particle.cpp>nodes" \
  shell nodes dialogs clickables sound objects motion progress app
layered QelSDK/src/graphics graphics "" \
  sprites text scene images animations display surfaces gdi

mapfile -t files < <(sources game/framework tests/game/framework)
check "the game framework may not include the front end or the mini-games" "$(include_of 'frontend/|minigames/|game/frontend/|game/minigames/')" "${files[@]}"
mapfile -t files < <(sources game/frontend tests/game/frontend)
check "the front end may not include the mini-games" "$(include_of 'minigames/|game/minigames/')" "${files[@]}"

exit "$failed"
