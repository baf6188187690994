#!/usr/bin/env python3
"""Prints bench/run.sh's table from the rounds hyperfine recorded.

usage: report.py FOLDER ROUNDS

Each round left alone-N.json (line_scan, quorbel-merge > /dev/null) and
sinks-N.json (cat and quorbel-merge through a pipe and into a file).
"""
import json
import os
import statistics
import sys

# Rows of the table: command, the command it is a multiple of, and of what.
ROWS = [
    ("line_scan", None, None),
    ("quorbel-merge > /dev/null", "line_scan", "cpu"),
    ("cat | wc -c", None, None),
    ("quorbel-merge | wc -c", "cat | wc -c", "wall"),
    ("cat > F && sync F", None, None),
    ("quorbel-merge -o F", "cat > F && sync F", "wall"),
]


def load(folder, rounds):
    """For each command, its (wall, cpu) in every round."""
    runs = {}
    for round_number in range(1, rounds + 1):
        for part in ("alone", "sinks"):
            with open(os.path.join(folder, "%s-%d.json" % (part, round_number))) as source:
                for result in json.load(source)["results"]:
                    cpu = result["user"] + result["system"]
                    runs.setdefault(result["command"], []).append((result["times"][0], cpu))
    return runs


def main():
    folder, rounds = sys.argv[1], int(sys.argv[2])
    runs = load(folder, rounds)
    print("| command | wall s: median (min–max) | CPU s: median (min–max) | ratio, median of %d rounds |" % rounds)
    print("|---|---:|---:|---:|")
    for command, base, measure in ROWS:
        walls = [wall for wall, _ in runs[command]]
        cpus = [cpu for _, cpu in runs[command]]
        ratio = ""
        if base:
            index = 0 if measure == "wall" else 1
            ratios = [mine[index] / theirs[index] for mine, theirs in zip(runs[command], runs[base])]
            ratio = "%.2f × %s %s" % (statistics.median(ratios), base.split(" ")[0], measure.replace("cpu", "CPU"))
        print("| `%s` | %.3f (%.3f–%.3f) | %.3f (%.3f–%.3f) | %s |" % (
            command.replace("|", "\\|"), statistics.median(walls), min(walls), max(walls),
            statistics.median(cpus), min(cpus), max(cpus), ratio))


if __name__ == "__main__":
    main()
