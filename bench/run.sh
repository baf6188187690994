#!/usr/bin/env bash
# Measures quorbel-merge beside cat of the same files, both writing to the
# same kind of sink, and beside the floor of its CPU time: reading the files
# once and finding every line end (bench/line_scan.cpp).
#
#   through a pipe   cat FILE... | wc -c         quorbel-merge FILE... | wc -c
#   into a file      cat FILE... > F && sync F   quorbel-merge -o F FILE...  (which syncs F)
#   alone            line_scan FILE...           quorbel-merge FILE... > /dev/null
#
# Each round runs every command once, in turn (A B A B ...), so that a change
# in the machine's load falls on all of them alike. The table gives for each
# command the median of the rounds with their minimum and maximum, wall time
# and CPU time (user + system, of the whole command line, so through a pipe
# it includes wc), and each ratio as the median of the ratios within a round.
#
# usage: bench/run.sh [280mb|1gb|wide|tall] [ROUNDS]   (280mb and 11 rounds unless given)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/dataset.sh "${1:-280mb}"
rounds=${2:-11}

scripts/install-dependencies.sh hyperfine time
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j2 --target quorbel-merge line_scan >/dev/null

out=bench/out
merge=build/cli/quorbel-merge
quoted=$(printf '%q ' "${inputs[@]}")
rm -rf "$out/rounds"
mkdir -p "$out/rounds"
# Into the page cache, for every round alike.
cat "${inputs[@]}" >/dev/null

for round in $(seq "$rounds"); do
  hyperfine -N --runs 1 --style none --export-json "$out/rounds/alone-$round.json" \
    -n "line_scan" "build/bench/line_scan $quoted" \
    -n "quorbel-merge > /dev/null" "$merge $quoted" >/dev/null
  hyperfine --runs 1 --style none --export-json "$out/rounds/sinks-$round.json" \
    -n "cat | wc -c" "cat $quoted | wc -c" \
    -n "quorbel-merge | wc -c" "$merge $quoted | wc -c" \
    -n "cat > F && sync F" "cat $quoted > $out/cat.txt && sync $out/cat.txt" \
    -n "quorbel-merge -o F" "$merge -o $out/quorbel.txt $quoted" >/dev/null
done

# Largest resident size in MB, of one more run.
peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1 | awk '{ printf "%.0f", $1 / 1000 }'; }
printf '%s, %d MB in, %d MB out; peak memory: cat %s MB, quorbel-merge %s MB.\n\n' "$description" \
  $(($(cat "${inputs[@]}" | wc -c) / 1000000)) $(($($merge "${inputs[@]}" | wc -c) / 1000000)) \
  "$(peak cat "${inputs[@]}")" "$(peak "$merge" "${inputs[@]}")"
python3 bench/report.py "$out/rounds" "$rounds"
