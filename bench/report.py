#!/usr/bin/env python3
"""Prints bench/run.sh's tables from the rounds hyperfine recorded.

usage: report.py FOLDER ROUNDS

Each round left alone-N.json (line_scan, quorbel-merge > /dev/null) and
sinks-N.json (cat and quorbel-merge through a pipe and into a file).
"""
import json
import os
import statistics
import sys

# Rows of the table: command, and the commands it is a multiple of, each
# with the measure compared.
ROWS = [
    ("line_scan", []),
    ("quorbel-merge > /dev/null", [("line_scan", "cpu")]),
    ("cat | wc -c", []),
    ("quorbel-merge | wc -c", [("cat | wc -c", "wall")]),
    ("cat > F && sync F", []),
    ("cat | cat > F && sync F", []),
    ("quorbel-merge -o F", [("cat > F && sync F", "wall"), ("cat | cat > F && sync F", "wall")]),
]


def load(folder, rounds):
    """For each command, its (wall, cpu) in every round, in order."""
    runs = {}
    for round_number in range(1, rounds + 1):
        for part in ("alone", "sinks"):
            with open(os.path.join(folder, "%s-%d.json" % (part, round_number))) as source:
                for result in json.load(source)["results"]:
                    cpu = result["user"] + result["system"]
                    runs.setdefault(result["command"], []).append((result["times"][0], cpu))
    return runs


def shown(command):
    return "`%s`" % command.replace("|", "\\|")


def ratio(runs, command, base, measure):
    index = 0 if measure == "wall" else 1
    ratios = [mine[index] / theirs[index] for mine, theirs in zip(runs[command], runs[base])]
    name = base.split(" && ")[0]
    return "%.2f × `%s` %s" % (statistics.median(ratios), name.replace("|", "\\|"),
                              "CPU" if measure == "cpu" else measure)


def main():
    folder, rounds = sys.argv[1], int(sys.argv[2])
    runs = load(folder, rounds)
    print("| command | wall s: median (min–max) | CPU s: median (min–max) | first round: wall, CPU s "
          "| ratio, median of %d rounds |" % rounds)
    print("|---|---:|---:|---:|---:|")
    for command, bases in ROWS:
        walls = [wall for wall, _ in runs[command]]
        cpus = [cpu for _, cpu in runs[command]]
        ratios = "; ".join(ratio(runs, command, base, measure) for base, measure in bases)
        print("| %s | %.3f (%.3f–%.3f) | %.3f (%.3f–%.3f) | %.3f, %.3f | %s |" % (
            shown(command), statistics.median(walls), min(walls), max(walls),
            statistics.median(cpus), min(cpus), max(cpus), walls[0], cpus[0], ratios))
    print()
    print("| wall s, round by round | %s |" % " | ".join(str(n) for n in range(1, rounds + 1)))
    print("|---|%s" % ("---:|" * rounds))
    for command, _ in ROWS:
        print("| %s | %s |" % (shown(command), " | ".join("%.2f" % wall for wall, _ in runs[command])))


if __name__ == "__main__":
    main()
