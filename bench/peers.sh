#!/usr/bin/env bash
# Times the tools a user would otherwise reach for, beside cat and
# quorbel-merge, all through a pipe, and reports peak resident memory. One
# run each, on a cache that cat has warmed: for scale, not for the close
# comparison that bench/run.sh makes.
#
# Miller matches titles case-sensitively, pandas too; csvstack (csvkit 1.0.7)
# does not match titles at all: it stacks rows by position under the first
# file's titles. Their times are for scale, not for equal results.
#
# usage: bench/peers.sh [280mb|1gb]
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/dataset.sh "${1:-280mb}"

scripts/install-dependencies.sh miller python3-pandas csvkit time
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j2 --target quorbel-merge >/dev/null

out="bench/out"
pandas_merge='
import sys, pandas as pd
frames = [pd.read_csv(f, sep="\t", dtype=str, keep_default_na=False) for f in sys.argv[2:]]
pd.concat(frames).to_csv(sys.argv[1], sep="\t", index=False)
'

# Wall seconds and peak resident kB of a command whose output goes through a
# pipe.
measure() {
  /usr/bin/time -f "%e %M" -o "$out/time" bash -o pipefail -c '"$@" | cat >/dev/null' bash "$@" 2>"$out/stderr" ||
    { echo "failed: $*" >&2; cat "$out/stderr" >&2; return 1; }
  cat "$out/time"
}

cat "${inputs[@]}" >/dev/null
printf '%s\n\n| tool | wall s | × cat | peak MB |\n|---|---:|---:|---:|\n' "$description"
read -r cat_s cat_kb < <(measure cat "${inputs[@]}")
report() {
  read -r s kb < <(measure "${@:2}") || { printf '| %s | failed | | |\n' "$1"; return; }
  printf '| %s | %.2f | %.1f | %d |\n' "$1" "$s" "$(awk "BEGIN{print $s / $cat_s}")" $((kb / 1000))
}
printf '| %s | %.2f | %.1f | %d |\n' "cat" "$cat_s" 1 $((cat_kb / 1000))
report "quorbel-merge" build/cli/quorbel-merge "${inputs[@]}"
# Miller holds every record as a map: 17 GB for the 261 MB set, so the
# gigabyte set would not fit this machine's 24 GB.
[ "${1:-280mb}" = 280mb ] && report "mlr --tsv unsparsify" mlr --tsv unsparsify "${inputs[@]}"
report "pandas concat" /usr/bin/python3 -c "$pandas_merge" /dev/stdout "${inputs[@]}"
report "csvstack -t" csvstack -t "${inputs[@]}"
