#!/usr/bin/env bash
# The merge of a data set in parts against the one-machine merge: one
# quorbel-merge, GNU parallel with 2 parts, Dask with a LocalCluster of 2
# workers and 2 parts, each writing the result to a file. Runs the three in
# turn, ROUNDS times, and prints for each the median wall and CPU seconds
# (user and system, the children's included) with the smallest and largest.
#
# usage: bench/parts.sh [SET] [ROUNDS]   (default 1gb 5; sets as in dataset.sh)
#        BUILD_DIR names the build to use (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${2:-5}
build=${BUILD_DIR:-build}

scripts/install-dependencies.sh time
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target quorbel-merge >/dev/null
# shellcheck source=bench/dataset.sh
source bench/dataset.sh "${1:-1gb}"
export QUORBEL_MERGE=$PWD/$build/cli/quorbel-merge
result=bench/out/parts-result.txt

commands=(
  "$QUORBEL_MERGE -o $result ${inputs[*]}"
  "scripts/parallel-merge.sh -n 2 -o $result ${inputs[*]}"
  "scripts/dask-merge.py --workers 2 --parts 2 -o $result ${inputs[*]}"
)
names=("one quorbel-merge" "GNU parallel, 2 parts" "Dask LocalCluster, 2 workers")
declare -A walls cpus

"$QUORBEL_MERGE" "${inputs[@]}" | sha256sum >bench/out/parts-expected
for ((round = 0; round < rounds; ++round)); do
  for k in "${!commands[@]}"; do
    /usr/bin/time -f "%e %U %S" -o bench/out/parts-time bash -c "${commands[k]}" 2>bench/out/parts-stderr ||
      { cat bench/out/parts-stderr >&2; exit 1; }
    sha256sum <"$result" | cmp -s - bench/out/parts-expected || { echo "${names[k]}: wrong result" >&2; exit 1; }
    read -r wall user system <bench/out/parts-time
    walls[$k]+="$wall "
    cpus[$k]+="$(awk "BEGIN{print $user + $system}") "
  done
done
rm -f "$result"

# "median (min to max)" of the numbers given.
spread() {
  printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {printf "%.2f (%.2f to %.2f)", v[int((NR + 1) / 2)], v[1], v[NR]}'
}

printf '| %s, %s rounds | wall s | CPU s |\n|---|---|---|\n' "$description" "$rounds"
for k in "${!commands[@]}"; do
  # shellcheck disable=SC2086
  printf '| %s | %s | %s |\n' "${names[k]}" "$(spread ${walls[$k]})" "$(spread ${cpus[$k]})"
done
