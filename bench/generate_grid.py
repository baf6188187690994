#!/usr/bin/env python3
"""Writes one deterministic tab-separated file of whole numbers, for the
benchmark's wide and tall shapes.

usage: generate_grid.py FILE COLUMNS ROWS

Titles c1 to cCOLUMNS, then ROWS rows of numbers from 0 to 999, LF line ends.
"""
import random
import sys


def main():
    path, columns, rows = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    rng = random.Random(20261212)
    pool = [str(n) for n in range(1000)]
    with open(path, "w", newline="") as out:
        out.write("\t".join("c%d" % (c + 1) for c in range(columns)) + "\n")
        chunk = max(1, 2000000 // columns)
        for start in range(0, rows, chunk):
            count = min(chunk, rows - start)
            cells = rng.choices(pool, k=count * columns)
            out.write("\n".join("\t".join(cells[i * columns:(i + 1) * columns]) for i in range(count)))
            out.write("\n")


if __name__ == "__main__":
    main()
