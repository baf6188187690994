#!/usr/bin/env bash
# Times the real window, offscreen, through its own commands, beside
# quorbel-merge writing the same files to a file: the load (wall and processor
# time), the peak resident memory over the input, the longest time the
# window handled no events during the load, how long a stopped load takes to
# end, scrolling, editing, dragging a row and a column, undoing, finding a
# cell in the last row, opening the column sources window, emptying every
# cell and undoing it, and saving. Each figure is the median of several
# runs; the machines are shared and noisy.
#
# usage: bench/window.sh [SET...]   (sets as in bench/dataset.sh;
#                                    default 290mb 4.6gb; RUNS=5 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
sets=("$@")
[ ${#sets[@]} -gt 0 ] || sets=(290mb 4.6gb)
runs=${RUNS:-5}

scripts/install-dependencies.sh time
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j2 --target quorbel-merge window_bench >/dev/null

for set in "${sets[@]}"; do
  source bench/dataset.sh "$set"
  log="bench/out/window-$set.log"
  : >"$log"
  for _ in $(seq "$runs"); do
    QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$(mktemp -d) \
      build/bench/window_bench bench/out/window.txt "${inputs[@]}" 2>/dev/null >>"$log"
    /usr/bin/time -f "%e %U %S" -o bench/out/time build/cli/quorbel-merge -o bench/out/merge.txt "${inputs[@]}"
    awk '{ printf "merge_s=%s merge_cpu_s=%.2f\n", $1, $2 + $3 }' bench/out/time >>"$log"
    # Written gigabytes would stay in the page cache and crowd the next run.
    rm -f bench/out/window.txt bench/out/merge.txt
  done
done

python3 - "$runs" "${sets[@]}" <<'REPORT'
import statistics
import sys

runs, sets = sys.argv[1], sys.argv[2:]
figures = {}
for name in sets:
    values = {}
    for line in open(f"bench/out/window-{name}.log"):
        for pair in line.split():
            key, value = pair.split("=")
            values.setdefault(key, []).append(float(value))
    figures[name] = {key: statistics.median(list_) for key, list_ in values.items()}

rows = [
    ("input MB", "{:,.0f}", lambda f: f["input_mb"]),
    ("table rows", "{:,.0f}", lambda f: f["rows"]),
    ("load (Load command, all files), s", "{:.2f}", lambda f: f["load_s"]),
    ("  its processor time (user + system), s", "{:.2f}", lambda f: f["load_cpu_s"]),
    ("quorbel-merge -o FILE on the same files, s", "{:.2f}", lambda f: f["merge_s"]),
    ("  its processor time (user + system), s", "{:.2f}", lambda f: f["merge_cpu_s"]),
    ("load ÷ quorbel-merge", "{:.2f}", lambda f: f["load_s"] / f["merge_s"]),
    ("load per MB, ms", "{:.2f}", lambda f: 1000 * f["load_s"] / f["input_mb"]),
    ("peak resident memory ÷ input", "{:.3f}", lambda f: f["peak_ratio"]),
    ("longest time without handling events, ms", "{:.1f}", lambda f: f["gap_ms"]),
    ("stopping a load (cancel button to its end), ms", "{:.1f}", lambda f: f["cancel_ms"]),
    ("scroll to the last row, ms", "{:.1f}", lambda f: f["scroll_ms"]),
    ("edit one cell, ms", "{:.1f}", lambda f: f["edit_ms"]),
    ("drag one row, ms", "{:.1f}", lambda f: f["row_move_ms"]),
    ("drag one column, ms", "{:.1f}", lambda f: f["column_move_ms"]),
    ("undo the column drag, ms", "{:.1f}", lambda f: f["undo_ms"]),
    ("find the edited last cell from the first row, s", "{:.2f}", lambda f: f["find_last_row_s"]),
    ("open the column sources window, ms", "{:.1f}", lambda f: f["sources_ms"]),
    ("empty every cell (select all, Delete), ms", "{:.1f}", lambda f: f["empty_all_ms"]),
    ("  undo that, ms", "{:.1f}", lambda f: f["undo_empty_ms"]),
    ("save (Save command, synced to disk), s", "{:.2f}", lambda f: f["save_s"]),
]
print(f"| median of {runs} runs | " + " | ".join(sets) + " |")
print("|---|" + "---:|" * len(sets))
for label, form, value in rows:
    print(f"| {label} | " + " | ".join(form.format(value(figures[name])) for name in sets) + " |")
REPORT
