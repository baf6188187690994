#!/usr/bin/env python3
"""Writes deterministic instrument-log-like tab-separated files for benchmarks.

usage: generate.py [--columns N] [--short] FOLDER FILES ROWS

Each file has 8 to 16 columns (N with --columns) drawn from one pool of
titles, in its own order and now and then in other letter case, numeric cells
and a CR LF or LF line end per file, so merging them exercises matching, new
columns and gaps; more columns than the pool holds are titled c1, c2 and so
on. With --short every cell is a whole number below 1000: one column of them
gives rows of a few bytes.
"""
import argparse
import os
import random

TITLES = ["Time", "Depth", "Temp", "Sal", "O2", "pH", "Cond", "Turb", "Chl", "Lat",
          "Lon", "Pressure", "Flow", "Volt", "Current", "Status", "Station", "Cast",
          "Nitrate", "Silicate"]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--columns", type=int)
    parser.add_argument("--short", action="store_true")
    parser.add_argument("folder")
    parser.add_argument("files", type=int)
    parser.add_argument("rows", type=int)
    args = parser.parse_args()
    os.makedirs(args.folder, exist_ok=True)
    rng = random.Random(20261212)
    if args.short:
        pool = [str(n) for n in range(1000)]
    else:
        pool = ["%.3f" % (rng.random() * 100) for _ in range(5000)] + [""] * 50
    for index in range(args.files):
        width = args.columns or rng.randint(8, 16)
        titles = rng.sample(TITLES, width) if width <= len(TITLES) else ["c%d" % (c + 1) for c in range(width)]
        titles = [t.upper() if rng.random() < 0.15 else t for t in titles]
        newline = "\r\n" if index % 2 else "\n"
        width = len(titles)
        path = os.path.join(args.folder, "log%02d.txt" % index)
        with open(path, "w", newline="") as out:
            out.write("\t".join(titles) + newline)
            chunk = 20000
            for start in range(0, args.rows, chunk):
                count = min(chunk, args.rows - start)
                cells = rng.choices(pool, k=count * width)
                out.write(newline.join("\t".join(cells[i * width:(i + 1) * width]) for i in range(count)))
                out.write(newline)
        print(path)


if __name__ == "__main__":
    main()
