#!/usr/bin/env bash
# quorbel-merge reading a table of SIZE_MB megabytes from a pipe (copied to
# an unnamed file in $TMPDIR first, since the merge reads it twice) against
# the same table by name, and the cost of --source-column: wall seconds and
# peak resident memory, which should not grow with the input.
#
# usage: bench/stdin.sh [SIZE_MB]   (default 1024)
set -euo pipefail
cd "$(dirname "$0")/.."
size_mb=${1:-1024}

scripts/install-dependencies.sh time
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j2 --target quorbel-merge >/dev/null
data=bench/data/stdin
mkdir -p "$data" bench/out

table="$data/table-${size_mb}mb.txt"
[ -f "$table" ] || { printf 'Time\tTemp\tSal\tO2\n'; yes $'2024-01-01 00:00:00\t12.5\t35.1\t8.02' | head -c $((size_mb << 20)); } >"$table"

# The fastest of three runs' wall seconds and the largest peak resident MB.
measure() {
  local best="" peak=0
  for _ in 1 2 3; do
    /usr/bin/time -f "%e %M" -o bench/out/time bash -o pipefail -c "$1" >/dev/null 2>bench/out/stderr ||
      { cat bench/out/stderr >&2; return 1; }
    read -r seconds kb <bench/out/time
    if [ -z "$best" ] || awk "BEGIN{exit !($seconds < $best)}"; then best=$seconds; fi
    [ "$kb" -gt "$peak" ] && peak=$kb
  done
  printf '%.2f s, %d MB peak' "$best" $((peak / 1000))
}

merge=build/cli/quorbel-merge
printf '| %d MB table | result |\n|---|---|\n' "$size_mb"
printf '| by name | %s |\n' "$(measure "$merge '$table' | cat")"
printf '| through a pipe, as - | %s |\n' "$(measure "cat '$table' | $merge - | cat")"
printf '| by name, --source-column | %s |\n' "$(measure "$merge --source-column=File '$table' | cat")"
