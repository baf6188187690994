#!/usr/bin/env python3
"""Writes deterministic instrument-log-like tab-separated files for benchmarks.

usage: generate.py FOLDER FILES ROWS

Each file has 8 to 16 columns drawn from one pool of titles, in its own order
and now and then in other letter case, numeric cells and a CR LF or LF line
end per file, so merging them exercises matching, new columns and gaps.
"""
import os
import random
import sys

TITLES = ["Time", "Depth", "Temp", "Sal", "O2", "pH", "Cond", "Turb", "Chl", "Lat",
          "Lon", "Pressure", "Flow", "Volt", "Current", "Status", "Station", "Cast",
          "Nitrate", "Silicate"]


def main():
    folder, files, rows = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    os.makedirs(folder, exist_ok=True)
    rng = random.Random(20261212)
    pool = ["%.3f" % (rng.random() * 100) for _ in range(5000)] + [""] * 50
    for index in range(files):
        titles = rng.sample(TITLES, rng.randint(8, 16))
        titles = [t.upper() if rng.random() < 0.15 else t for t in titles]
        newline = "\r\n" if index % 2 else "\n"
        width = len(titles)
        path = os.path.join(folder, "log%02d.txt" % index)
        with open(path, "w", newline="") as out:
            out.write("\t".join(titles) + newline)
            chunk = 20000
            for start in range(0, rows, chunk):
                count = min(chunk, rows - start)
                cells = rng.choices(pool, k=count * width)
                out.write(newline.join("\t".join(cells[i * width:(i + 1) * width]) for i in range(count)))
                out.write(newline)
        print(path)


if __name__ == "__main__":
    main()
