#!/usr/bin/env python3
"""Writes engine/text/CaseFoldingTable.inc: Unicode's full case folding (the
statuses C and F of CaseFolding.txt), as Python's str.casefold() knows it.

Characters that fold to one character come as runs of equal distance, every
character or every second one; those that fold to several come one by one.
Run it again after a Python with a newer Unicode:

    python3 scripts/make_case_folding.py
"""
import pathlib
import sys
import unicodedata

TARGET = pathlib.Path(__file__).resolve().parent.parent / "engine" / "text" / "CaseFoldingTable.inc"


def foldings():
    singles, multiples = [], []
    for code in range(sys.maxunicode + 1):
        if 0xD800 <= code <= 0xDFFF:
            continue
        folded = chr(code).casefold()
        if folded == chr(code):
            continue
        target = singles if len(folded) == 1 else multiples
        target.append((code, [ord(c) for c in folded]))
    return singles, multiples


def runs_of(singles):
    runs = []
    for code, (to,) in singles:
        delta = to - code
        if runs:
            run = runs[-1]
            step = code - run["last"]
            if run["delta"] == delta and (step == run["stride"] or (run["first"] == run["last"] and step in (1, 2))):
                run["stride"] = step
                run["last"] = code
                continue
        runs.append({"first": code, "last": code, "stride": 1, "delta": delta})
    return runs


def check(runs, multiples):
    expanded = {code: to for code, to in multiples}
    for run in runs:
        for code in range(run["first"], run["last"] + 1, run["stride"]):
            expanded[code] = [code + run["delta"]]
    for code in range(sys.maxunicode + 1):
        if 0xD800 <= code <= 0xDFFF:
            continue
        wanted = [ord(c) for c in chr(code).casefold()]
        if expanded.get(code, [code]) != wanted:
            sys.exit(f"the runs fold U+{code:04X} wrongly")


def main():
    singles, multiples = foldings()
    runs = runs_of(singles)
    check(runs, multiples)
    lines = [
        f"// Unicode {unicodedata.unidata_version} full case folding, written by scripts/make_case_folding.py.",
        "// {first, last, stride, delta}: every stride-th character from first to last",
        "// folds to the character delta away.",
        "constexpr TFoldRun kFoldRuns[] = {",
    ]
    lines += [f"    {{0x{r['first']:04X}, 0x{r['last']:04X}, {r['stride']}, {r['delta']}}}," for r in runs]
    lines += ["};", "", "// {character, its folding of two or three characters}.", "constexpr TFoldExpansion kFoldExpansions[] = {"]
    for code, to in multiples:
        padded = to + [0] * (3 - len(to))
        lines.append(f"    {{0x{code:04X}, {{{', '.join(f'0x{c:04X}' for c in padded)}}}}},")
    lines.append("};")
    TARGET.write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
