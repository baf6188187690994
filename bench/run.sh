#!/usr/bin/env bash
# Measures quorbel-merge beside cat of the same files, both writing to the
# same kind of sink, and beside the floor of its CPU time: reading the files
# once and finding every line end (bench/line_scan.cpp).
#
#   through a pipe   cat FILE... | wc -c               quorbel-merge FILE... | wc -c
#   into a file      cat FILE... > F && sync F         quorbel-merge -o F FILE...  (which syncs F)
#                    cat FILE... | cat > F && sync F
#   alone            line_scan FILE...                 quorbel-merge FILE... > /dev/null
#
# GNU cat copies a file into a file inside the kernel (copy_file_range), so
# `cat > F` never takes the bytes into user space; `cat | cat > F` writes the
# same bytes from user space, as quorbel-merge must. Each command that
# writes F writes over its own F of the round before, as a second run would.
#
# Each round runs every command once, in turn (A B A B ...), so that a change
# in the machine's load falls on all of them alike. The first table gives for
# each command the median of the rounds with their minimum and maximum, wall
# time and CPU time (user + system, of the whole command line, so through a
# pipe it includes wc), the first round's wall time apart, and each ratio as
# the median of the ratios within a round; the second table gives every
# round's wall time.
#
# usage: bench/run.sh [280mb|1gb|290mb|4.6gb|wide|tall] [ROUNDS]   (280mb and 11 rounds unless given)
# BUILD_DIR names the build folder (build unless given).
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/dataset.sh "${1:-280mb}"
rounds=${2:-11}
build=${BUILD_DIR:-build}

scripts/install-dependencies.sh hyperfine time
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target quorbel-merge line_scan >/dev/null

out=bench/out
merge=$build/cli/quorbel-merge
quoted=$(printf '%q ' "${inputs[@]}")
files="$out/cat.txt $out/catcat.txt $out/quorbel.txt"
rm -rf "$out/rounds"
mkdir -p "$out/rounds"
trap 'rm -f $files' EXIT
# Into the page cache, for every round alike.
cat "${inputs[@]}" >/dev/null
load_before=$(cut -d ' ' -f 1-3 /proc/loadavg)

for round in $(seq "$rounds"); do
  hyperfine -N --runs 1 --style none --export-json "$out/rounds/alone-$round.json" \
    -n "line_scan" "$build/bench/line_scan $quoted" \
    -n "quorbel-merge > /dev/null" "$merge $quoted" >/dev/null
  hyperfine --runs 1 --style none --export-json "$out/rounds/sinks-$round.json" \
    -n "cat | wc -c" "cat $quoted | wc -c" \
    -n "quorbel-merge | wc -c" "$merge $quoted | wc -c" \
    -n "cat > F && sync F" "cat $quoted > $out/cat.txt && sync $out/cat.txt" \
    -n "cat | cat > F && sync F" "cat $quoted | cat > $out/catcat.txt && sync $out/catcat.txt" \
    -n "quorbel-merge -o F" "$merge -o $out/quorbel.txt $quoted" >/dev/null
done
load_after=$(cut -d ' ' -f 1-3 /proc/loadavg)
rm -f $files

# Largest resident size in MB, of one more run.
peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1 | awk '{ printf "%.0f", $1 / 1000 }'; }
printf '%s, %d MB in, %d MB out; peak memory: cat %s MB, quorbel-merge %s MB, with -o F %s MB.\n' "$description" \
  $(($(cat "${inputs[@]}" | wc -c) / 1000000)) $(($($merge "${inputs[@]}" | wc -c) / 1000000)) \
  "$(peak cat "${inputs[@]}")" "$(peak "$merge" "${inputs[@]}")" "$(peak "$merge" -o "$out/quorbel.txt" "${inputs[@]}")"
printf 'Load average (1, 5, 15 minutes): %s before the rounds, %s after.\n\n' "$load_before" "$load_after"
python3 bench/report.py "$out/rounds" "$rounds"
