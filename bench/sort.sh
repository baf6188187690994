#!/usr/bin/env bash
# Times the table's sort and removal of duplicate rows alone, without the
# window (build/bench/sort_bench): the wall and processor time of each and
# the resident memory it adds, in bytes a row. The sort runs by a column
# of numbers and by one of texts: a copy of the set with two text columns
# in front, a station's name ("Sensor-Station-" and a number, all alike
# for their first 15 characters) and a time stamp, made once with awk.
# Then both again on the table sorted by column 2 (the first sort untimed).
# Each figure is the median of the runs with their minimum and maximum.
#
# usage: bench/sort.sh [SET...]   (sets as in bench/dataset.sh;
#                                  default 4.6gb; RUNS=3 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
sets=("$@")
[ ${#sets[@]} -gt 0 ] || sets=(4.6gb)
runs=${RUNS:-3}

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j2 --target sort_bench >/dev/null

for set in "${sets[@]}"; do
  source bench/dataset.sh "$set"
  texts="bench/out/texts-$set"
  if [ ! -f "$texts/done" ]; then
    mkdir -p "$texts"
    for input in "${inputs[@]}"; do
      awk -F'\t' 'BEGIN { OFS = "\t" }
        NR == 1 { print "Name", "When", $0; next }
        { print "Sensor-Station-" int($1 * 1000) % 7919 "-" substr($2, 1, 3),
                sprintf("2026-%02d-%02dT%02d:%02d", int($3) % 12 + 1, int($4) % 28 + 1, int($5) % 24, int($6) % 60),
                $0 }' "$input" >"$texts/$(basename "$input")"
    done
    touch "$texts/done"
  fi
  log="bench/out/sort-$set.log"
  : >"$log"
  for _ in $(seq "$runs"); do
    echo "work=numbers $(build/bench/sort_bench sort 2 "${inputs[@]}")" >>"$log"
    echo "work=texts $(build/bench/sort_bench sort 1 "$texts"/log*.txt)" >>"$log"
    # GNU sort by the same column of texts, in the same locale.
    /usr/bin/time -f "%e %U %S %M" -o bench/out/time sort -s -t$'\t' -k1,1 -o /dev/null "$texts"/log*.txt
    awk '{ printf "work=gnu_texts s=%s cpu_s=%.2f peak_mb=%.0f\n", $1, $2 + $3, $4 / 1000 }' bench/out/time >>"$log"
    echo "work=unique $(build/bench/sort_bench unique "${inputs[@]}")" >>"$log"
    # Once sorted, the rows lie all over memory in the table's order.
    echo "work=numbers_again $(build/bench/sort_bench --after=2 sort 3 "${inputs[@]}")" >>"$log"
    echo "work=unique_sorted $(build/bench/sort_bench --after=2 unique "${inputs[@]}")" >>"$log"
  done
done

python3 - "${sets[@]}" <<'REPORT'
import statistics
import sys

names = {"numbers": "sort by a column of numbers", "texts": "sort by a column of texts",
         "gnu_texts": "GNU sort -s -t⇥ -k1,1 by the texts", "unique": "remove duplicate rows",
         "numbers_again": "sort by column 3 a table sorted by column 2",
         "unique_sorted": "remove duplicate rows of a table sorted by column 2"}
for name in sys.argv[1:]:
    runs = {}
    for line in open(f"bench/out/sort-{name}.log"):
        values = dict(pair.split("=") for pair in line.split())
        runs.setdefault(values.pop("work"), []).append({key: float(value) for key, value in values.items()})
    rows = runs["numbers"][0]["rows"]
    print(f"\n{name}, {rows:,.0f} rows | wall s | processor s | memory it adds")
    print("---|---:|---:|---:")
    for work, records in runs.items():
        def spread(key, form):
            values = [r[key] for r in records]
            low, middle, high = min(values), statistics.median(values), max(values)
            return form.format(middle) + (f" ({form.format(low)}–{form.format(high)})" if low != high else "")
        memory = (f"{spread('peak_mb', '{:,.0f}')} MB at its peak" if work.startswith("gnu")
                  else f"{spread('bytes_per_row', '{:.1f}')} bytes a row")
        print(f"{names[work]} | {spread('s', '{:.2f}')} | {spread('cpu_s', '{:.2f}')} | {memory}")
    ratios = [t["s"] / g["s"] for t, g in zip(runs["texts"], runs["gnu_texts"])]
    print(f"sort by the texts ÷ GNU sort (target ≤ 2) | {statistics.median(ratios):.2f} | |")
REPORT
