#!/usr/bin/env bash
# Times quorbel-merge against cat of the same files (the I/O floor) and the
# tools a user would otherwise reach for, and reports peak resident memory.
#
# Miller matches titles case-sensitively, pandas too; csvstack (csvkit 1.0.7)
# does not match titles at all: it stacks rows by position under the first
# file's titles. Their times are for scale, not for equal results.
#
# usage: bench/run.sh [280mb|1gb]
#   280mb  8 files of 400,000 rows (the default)
#   1gb    16 files of 700,000 rows
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/dataset.sh "${1:-280mb}"

scripts/install-dependencies.sh miller python3-pandas csvkit time
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j2 --target quorbel-merge >/dev/null

out="bench/out"
size=$(cat "${inputs[@]}" | wc -c)

pandas_merge='
import sys, pandas as pd
frames = [pd.read_csv(f, sep="\t", dtype=str, keep_default_na=False) for f in sys.argv[2:]]
pd.concat(frames).to_csv(sys.argv[1], sep="\t", index=False)
'

# Runs a command `runs` times, its output read through a pipe (so that cat
# cannot just hand the files' blocks to the kernel to copy), and prints the
# fastest wall time and the largest peak resident size in kB. The slow peers
# run once, on a cache that the earlier runs have warmed.
measure() {
  local runs=$1 best="" peak=0
  shift
  for _ in $(seq "$runs"); do
    /usr/bin/time -f "%e %M" -o "$out/time" bash -o pipefail -c '"$@" | cat >/dev/null' bash "$@" 2>"$out/stderr" || { echo "failed: $*" >&2; cat "$out/stderr" >&2; return 1; }
    read -r seconds kb <"$out/time"
    if [ -z "$best" ] || awk "BEGIN{exit !($seconds < $best)}"; then best=$seconds; fi
    [ "$kb" -gt "$peak" ] && peak=$kb
  done
  echo "$best $peak"
}

printf 'Input: %d files, %d rows each, %d MB\n\n' "$files" "$rows" $((size / 1000000))
printf '| tool | wall s | × cat | peak MB |\n|---|---:|---:|---:|\n'
read -r cat_s cat_kb < <(measure 3 cat "${inputs[@]}")
report() {
  read -r s kb < <(measure "${@:2}") || { printf '| %s | failed | | |\n' "$1"; return; }
  printf '| %s | %.2f | %.1f | %d |\n' "$1" "$s" "$(awk "BEGIN{print $s / $cat_s}")" $((kb / 1000))
}
printf '| %s | %.2f | %.1f | %d |\n' "cat" "$cat_s" 1 $((cat_kb / 1000))
report "quorbel-merge" 3 build/cli/quorbel-merge "${inputs[@]}"
report "quorbel-merge -o FILE (synced to disk)" 3 build/cli/quorbel-merge -o "$out/quorbel.txt" "${inputs[@]}"
# Miller holds every record as a map: 17 GB for the 261 MB set, so the
# gigabyte set would not fit this machine's 24 GB.
[ "$files" -eq 8 ] && report "mlr --tsv unsparsify" 1 mlr --tsv unsparsify "${inputs[@]}"
report "pandas concat" 1 /usr/bin/python3 -c "$pandas_merge" /dev/stdout "${inputs[@]}"
report "csvstack -t" 1 csvstack -t "${inputs[@]}"
