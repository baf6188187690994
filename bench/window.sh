#!/usr/bin/env bash
# Times the real window, offscreen, through its own commands, beside
# quorbel-merge writing the same files to a file: the load, the save and a
# copy of the whole table (wall and processor time, each to the end of its
# job, and the longest time the window handled no events meanwhile), the
# peak resident memory over the input, what the copy adds to it over the
# bytes copied, how long a stopped load takes to end, scrolling, editing,
# dragging a row and a column, undoing, finding a cell in the last row,
# opening the column sources window, emptying every cell and undoing it,
# sorting by the second column (saving the sorted table, undoing the sort),
# removing duplicate rows, the two beside GNU sort's `-k2,2` and `-u` on
# the saved file, and filtering for the edited cell. During the sort and
# the removal a bare thread that sleeps a millisecond at a time measures
# its own longest wait: on a shared machine the window's can be no shorter.
# Window and quorbel-merge take turns, run by run, so that a change in the
# machine's load falls on both; each figure is the median of the runs with
# their minimum and maximum, a ratio the median of the ratios within a run;
# a second table lists every run, the first ones included, whose files may
# come from disk, and how much the kernel worked in the load.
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
    # GNU sort on the window's saved file, in the same locale: the sort by
    # the second column, and the removal of duplicate lines.
    /usr/bin/time -f "%e %U %S %M" -o bench/out/time sort -s -t$'\t' -k2,2 -o /dev/null bench/out/window.txt
    awk '{ printf "gnu_sort_s=%s gnu_sort_cpu_s=%.2f gnu_sort_mb=%.0f\n", $1, $2 + $3, $4 / 1000 }' \
      bench/out/time >>"$log"
    /usr/bin/time -f "%e %U %S %M" -o bench/out/time sort -u -o /dev/null bench/out/window.txt
    awk '{ printf "gnu_unique_s=%s gnu_unique_cpu_s=%.2f gnu_unique_mb=%.0f\n", $1, $2 + $3, $4 / 1000 }' \
      bench/out/time >>"$log"
    # Written gigabytes would stay in the page cache and crowd the next run.
    rm -f bench/out/window.txt bench/out/merge.txt
  done
done

python3 - "$runs" "${sets[@]}" <<'REPORT'
import math
import statistics
import sys

runs, sets = sys.argv[1], sys.argv[2:]
# One record a run: the window's line and the merge's line after it.
records = {}
for name in sets:
    records[name] = []
    for line in open(f"bench/out/window-{name}.log"):
        values = {key: float(value) for key, value in (pair.split("=") for pair in line.split())}
        if "rows" in values:
            records[name].append(values)
        else:
            records[name][-1].update(values)


def spread(form, values):
    values = [v for v in values if not math.isnan(v)]
    if not values:
        return "–"
    low, middle, high = min(values), statistics.median(values), max(values)
    text = form.format(middle)
    return text if form.format(low) == form.format(high) else f"{text} ({form.format(low)}–{form.format(high)})"


rows = [
    ("input MB", "{:,.0f}", lambda r: r["input_mb"]),
    ("table rows", "{:,.0f}", lambda r: r["rows"]),
    ("load (Load command, all files), s", "{:.2f}", lambda r: r["load_s"]),
    ("  its processor time (user + system), s", "{:.2f}", lambda r: r["load_cpu_s"]),
    ("  of which in the kernel, s", "{:.2f}", lambda r: r["load_sys_s"]),
    ("  page faults, thousands", "{:,.0f}", lambda r: r["load_faults"] / 1000),
    ("  page cache the machine took back in faulting threads meanwhile, MB", "{:,.0f}",
     lambda r: r["load_reclaimed"] * 4096 / 1e6),
    ("quorbel-merge -o FILE on the same files, s", "{:.2f}", lambda r: r["merge_s"]),
    ("  its processor time (user + system), s", "{:.2f}", lambda r: r["merge_cpu_s"]),
    ("load ÷ quorbel-merge", "{:.2f}", lambda r: r["load_s"] / r["merge_s"]),
    ("load per MB, ms", "{:.2f}", lambda r: 1000 * r["load_s"] / r["input_mb"]),
    ("peak resident memory ÷ input", "{:.3f}", lambda r: r["peak_ratio"]),
    ("longest time without handling events during the load, ms", "{:.1f}", lambda r: r["gap_ms"]),
    ("stopping a load (cancel button to its end), ms", "{:.1f}", lambda r: r["cancel_ms"]),
    ("scroll to the last row, ms", "{:.1f}", lambda r: r["scroll_ms"]),
    ("edit one cell, ms", "{:.1f}", lambda r: r["edit_ms"]),
    ("drag one row, ms", "{:.1f}", lambda r: r["row_move_ms"]),
    ("drag one column, ms", "{:.1f}", lambda r: r["column_move_ms"]),
    ("undo the column drag, ms", "{:.1f}", lambda r: r["undo_ms"]),
    ("find the edited last cell from the first row, s", "{:.2f}", lambda r: r["find_last_row_s"]),
    ("open the column sources window, ms", "{:.1f}", lambda r: r["sources_ms"]),
    ("empty every cell (Ctrl+A, Delete), ms", "{:.1f}", lambda r: r["empty_all_ms"]),
    ("  undo that, ms", "{:.1f}", lambda r: r["undo_empty_ms"]),
    ("delete every column (Ctrl+A, Delete columns), ms", "{:.1f}", lambda r: r["delete_columns_ms"]),
    ("  undo that, ms", "{:.1f}", lambda r: r["undo_delete_columns_ms"]),
    ("save (Save command, synced to disk), s", "{:.2f}", lambda r: r["save_s"]),
    ("  its processor time (user + system), s", "{:.2f}", lambda r: r["save_cpu_s"]),
    ("save ÷ quorbel-merge -o (target ≤ 1.1)", "{:.2f}", lambda r: r["save_s"] / r["merge_s"]),
    ("longest time without handling events during the save, ms", "{:.1f}", lambda r: r["save_gap_ms"]),
    ("copy the whole table (Ctrl+A, Copy command), s", "{:.2f}", lambda r: r["copy_s"]),
    ("  its processor time (user + system), s", "{:.2f}", lambda r: r["copy_cpu_s"]),
    ("  MB on the clipboard", "{:,.0f}", lambda r: r["copy_mb"]),
    ("longest time without handling events during the copy, ms", "{:.1f}", lambda r: r["copy_gap_ms"]),
    ("resident memory the copy added ÷ bytes copied (target ≤ 1.1)", "{:.3f}", lambda r: r["copy_memory_ratio"]),
    ("sort ascending by column 2 (Sort ascending command), s", "{:.2f}", lambda r: r["sort_s"]),
    ("  its processor time (user + system), s", "{:.2f}", lambda r: r["sort_cpu_s"]),
    ("  resident memory it added, bytes a row", "{:.1f}", lambda r: r["sort_bytes_per_row"]),
    ("  longest time without handling events, ms", "{:.1f}", lambda r: r["sort_gap_ms"]),
    ("    a bare thread's longest wait meanwhile (the machine's share), ms", "{:.1f}",
     lambda r: r.get("sort_control_ms", math.nan)),
    ("GNU sort -s -t⇥ -k2,2 on the saved file, s", "{:.2f}", lambda r: r["gnu_sort_s"]),
    ("  its processor time (user + system), s", "{:.2f}", lambda r: r["gnu_sort_cpu_s"]),
    ("  its peak resident memory, MB", "{:,.0f}", lambda r: r["gnu_sort_mb"]),
    ("sort ÷ GNU sort (target ≤ 2)", "{:.2f}", lambda r: r["sort_s"] / r["gnu_sort_s"]),
    ("save the sorted table, s", "{:.2f}", lambda r: r["sorted_save_s"]),
    ("  its processor time (user + system), s", "{:.2f}", lambda r: r["sorted_save_cpu_s"]),
    ("undo the sort, ms", "{:.1f}", lambda r: r["undo_sort_ms"]),
    ("remove duplicate rows (Remove duplicate rows command), s", "{:.2f}", lambda r: r["dedup_s"]),
    ("  its processor time (user + system), s", "{:.2f}", lambda r: r["dedup_cpu_s"]),
    ("  resident memory it added, bytes a row", "{:.1f}", lambda r: r["dedup_bytes_per_row"]),
    ("  longest time without handling events, ms", "{:.1f}", lambda r: r["dedup_gap_ms"]),
    ("    a bare thread's longest wait meanwhile (the machine's share), ms", "{:.1f}",
     lambda r: r.get("dedup_control_ms", math.nan)),
    ("GNU sort -u on the saved file, s", "{:.2f}", lambda r: r["gnu_unique_s"]),
    ("  its processor time (user + system), s", "{:.2f}", lambda r: r["gnu_unique_cpu_s"]),
    ("  its peak resident memory, MB", "{:,.0f}", lambda r: r["gnu_unique_mb"]),
    ("filter the last column for the edited cell (Filter bar, Apply), s", "{:.2f}", lambda r: r["filter_s"]),
    ("  its processor time (user + system), s", "{:.2f}", lambda r: r["filter_cpu_s"]),
    ("  longest time without handling events, ms", "{:.1f}", lambda r: r["filter_gap_ms"]),
    ("show all rows again, ms", "{:.1f}", lambda r: r["show_all_ms"]),
]
print(f"| median (min–max) of {runs} runs | " + " | ".join(sets) + " |")
print("|---|" + "---:|" * len(sets))
for label, form, value in rows:
    print(f"| {label} | " + " | ".join(spread(form, [value(r) for r in records[name]]) for name in sets) + " |")

# Every run, the first (whose files may come from disk) included.
measures = {label: (form, value) for label, form, value in rows}
each = {
    "load s": "load (Load command, all files), s",
    "kernel s": "  of which in the kernel, s",
    "reclaimed MB": "  page cache the machine took back in faulting threads meanwhile, MB",
    "load gap ms": "longest time without handling events during the load, ms",
    "save s": "save (Save command, synced to disk), s",
    "merge -o s": "quorbel-merge -o FILE on the same files, s",
    "save ÷ merge": "save ÷ quorbel-merge -o (target ≤ 1.1)",
    "save gap ms": "longest time without handling events during the save, ms",
    "copy s": "copy the whole table (Ctrl+A, Copy command), s",
    "copy gap ms": "longest time without handling events during the copy, ms",
}
print()
print("| set, run | " + " | ".join(each) + " |")
print("|---|" + "---:|" * len(each))
for name in sets:
    for number, record in enumerate(records[name], 1):
        cells = (measures[label][0].format(measures[label][1](record)) for label in each.values())
        print(f"| {name}, {number} | " + " | ".join(cells) + " |")
REPORT
