#!/usr/bin/env bash
# Fails on a C++ file of ours that the project's .clang-format would change, naming each such file and
# the command that formats it; with --fix, formats them instead.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
# One run over every file; each difference is reported as "file:line:column: error: ...".
mapfile -t differ < <(printf '%s\0' "${files[@]}" | xargs -0 -n 200 clang-format --dry-run -Werror 2>&1 |
  sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*/\1/p' | sort -u)
if [ "${#differ[@]}" -ne 0 ]; then
  printf 'check-format: %s differs from .clang-format\n' "${differ[@]}"
  echo "check-format: tools/check-format.sh --fix formats them"
  exit 1
fi
