#!/usr/bin/env bash
# Prints, for the game framework and the engine's graphics, which of their folders include which, and the
# pairs of folders that include each other both ways. Usage: include-layers.sh [ROOT PREFIX]...
# where each ROOT is a source folder whose subfolders are the parts and PREFIX the include path they
# are reached by; with no arguments, game/framework (as "framework/") and QelSDK/src/graphics (as "graphics/").
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -eq 0 ]; then
  set -- game/framework framework QelSDK/src/graphics graphics
fi

while [ $# -ge 2 ]; do
  root=$1 prefix=$2
  shift 2
  echo "== $root"
  # Every source file's own folder and the folder of each header of the same root it includes, .h and .cpp alike.
  git ls-files --cached --others --exclude-standard -- "$root" | grep -E '\.(h|cpp)$' |
    while read -r file; do
      from=${file#"$root"/}
      from=${from%%/*}
      sed -nE "s@^[[:space:]]*#[[:space:]]*include[[:space:]]*\"$prefix/(([^/\"]+)/[^\"]+)\".*@\2 \1@p" "$file" |
        while read -r to header; do
          if [ "$to" != "$from" ]; then printf '%s %s %s %s\n' "$from" "$to" "${file#"$root"/}" "$header"; fi
        done
    done |
    awk '
      { count[$1 " " $2]++; files[$1 " " $2] = files[$1 " " $2] "\n    " $3 " includes " $4 }
      END {
        for (edge in count) {
          split(edge, ends, " ")
          printf "%-12s -> %-12s %3d include(s)\n", ends[1], ends[2], count[edge] | "sort"
        }
        close("sort")
        pairs = 0
        for (edge in count) {
          split(edge, ends, " ")
          back = ends[2] " " ends[1]
          if (ends[1] < ends[2] && (back in count)) {
            pairs++
            printf "two-way: %s <-> %s%s%s\n", ends[1], ends[2], files[edge], files[back]
          }
        }
        printf "two-way pairs: %d\n", pairs
      }'
done
