#!/usr/bin/env bash
# Hostile title lines: one title of SIZE_MB megabytes with no line break
# before it ends (peak memory against the line's size, in quorbel-merge and
# in the window), and a line of 4,000 and of 20,000 equal titles (the first
# is accepted, the second refused; either way the answer should be quick).
#
# usage: bench/titles.sh [SIZE_MB]   (default 2048)
set -euo pipefail
cd "$(dirname "$0")/.."
size_mb=${1:-2048}

scripts/install-dependencies.sh time
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j2 --target quorbel-merge window_bench >/dev/null
data=bench/data/titles
mkdir -p "$data" bench/out

long="$data/long-title-${size_mb}mb.txt"
[ -f "$long" ] || { head -c $((size_mb << 20)) /dev/zero | tr '\0' 'x'; printf '\n1\n'; } >"$long"
for count in 4000 20000; do
  [ -f "$data/equal-$count.txt" ] ||
    python3 -c "import sys; n = int(sys.argv[1]); print('\t'.join(['X'] * n)); print('\t'.join(['1'] * n))" \
      "$count" >"$data/equal-$count.txt"
done

# Wall seconds, CPU seconds (user + system) and peak resident MB of a command,
# whatever its exit status.
measure() {
  /usr/bin/time -f "%e %U %S %M" -o bench/out/time "$@" >/dev/null 2>bench/out/stderr || true
  tail -n 1 bench/out/time | awk '{ printf "%.2f s wall, %.2f s CPU, %d MB peak", $1, $2 + $3, $4 / 1000 }'
}

printf '| input | program | result |\n|---|---|---|\n'
printf '| one title of %d MB | quorbel-merge | %s |\n' "$size_mb" "$(measure build/cli/quorbel-merge "$long")"
printf '| one title of %d MB | window | %s |\n' "$size_mb" \
  "$(QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$(mktemp -d) measure build/bench/window_bench bench/out/window.txt "$long")"
for count in 4000 20000; do
  printf '| %d equal titles | quorbel-merge | %s (%s) |\n' "$count" \
    "$(measure build/cli/quorbel-merge "$data/equal-$count.txt")" "$(head -c 60 bench/out/stderr | tr -d '\n')"
done
