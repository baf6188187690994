#!/usr/bin/env bash
# quorbel-merge reading the 1 GB log set compressed, with gzip -6 and with
# zstd -3, beside the decompressors alone on the same files (gzip, ISA-L's
# igzip, zstd) and beside quorbel-merge on the plain files; each into a pipe
# to wc -c. The commands take turns, round by round, so that a change in the
# machine's load falls on all; each figure is the median of the rounds (wall
# seconds, CPU seconds of the whole command line) and the largest peak
# resident size of any round.
#
# usage: bench/compressed.sh   (RUNS=5 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${RUNS:-5}

scripts/install-dependencies.sh time gzip isal zstd
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j2 --target quorbel-merge >/dev/null
source bench/dataset.sh 1gb
packed=bench/out/compressed
mkdir -p "$packed"
for input in "${inputs[@]}"; do
  name=$(basename "$input")
  [ -f "$packed/$name.gz" ] || gzip -6 -c "$input" >"$packed/$name.gz"
  [ -f "$packed/$name.zst" ] || zstd -q -3 -c "$input" >"$packed/$name.zst"
done

merge=build/cli/quorbel-merge
names=(merge.gz gzip igzip merge.zst zstd merge.txt)
declare -A labels=(
  [merge.gz]="quorbel-merge *.gz" [gzip]="gzip -dc *.gz" [igzip]="igzip -dc *.gz"
  [merge.zst]="quorbel-merge *.zst" [zstd]="zstd -dc *.zst" [merge.txt]="quorbel-merge *.txt (plain)"
)
declare -A commands=(
  [merge.gz]="$merge $packed/*.gz"
  [gzip]="gzip -dc $packed/*.gz"
  [igzip]="igzip -dc $packed/*.gz"
  [merge.zst]="$merge $packed/*.zst"
  [zstd]="zstd -dc $packed/*.zst"
  [merge.txt]="$merge ${inputs[*]}"
)
declare -A walls cpus peaks
for _ in $(seq "$runs"); do
  for name in "${names[@]}"; do
    /usr/bin/time -f "%e %U %S %M" -o bench/out/time bash -o pipefail -c "${commands[$name]} | wc -c" >/dev/null
    read -r wall user system kb <bench/out/time
    walls[$name]+="$wall "
    cpus[$name]+="$(awk "BEGIN{print $user + $system}") "
    [ "${peaks[$name]:-0}" -gt "$kb" ] || peaks[$name]=$kb
  done
done

median() { tr ' ' '\n' | grep . | sort -g | awk '{v[NR]=$1} END{print v[int((NR+1)/2)]}'; }
printf '%s, %s MB of text; gzip -6: %s MB, zstd -3: %s MB; median of %d rounds\n\n' "$description" \
  "$(du -cm "${inputs[@]}" | tail -1 | cut -f1)" "$(du -cm "$packed"/*.gz | tail -1 | cut -f1)" \
  "$(du -cm "$packed"/*.zst | tail -1 | cut -f1)" "$runs"
printf '| command, into `wc -c` | wall s | CPU s | peak MB |\n|---|---|---|---|\n'
for name in "${names[@]}"; do
  printf '| `%s` | %s | %s | %d |\n' "${labels[$name]}" "$(median <<<"${walls[$name]}")" \
    "$(median <<<"${cpus[$name]}")" $((peaks[$name] / 1000))
done
