#!/usr/bin/env python3
"""Writes engine/text/NormalizationTable.inc: what Unicode normalisation to NFC
needs, as Python's unicodedata knows it (its copy of UnicodeData.txt and
CompositionExclusions.txt), of the same Unicode version as
engine/text/CaseFoldingTable.inc:

- the canonical combining class of every character that has one above 0,
  as runs of characters with the same class;
- the full canonical decomposition of every character that has one (Hangul
  syllables aside, which decompose by arithmetic);
- the primary composites: the pairs that canonical composition joins, and
  what it joins them into.

The table is checked before it is written: normalising with it, as
engine/text/Normalization.cpp does, must give what unicodedata.normalize gives
for every character alone, and followed by combining marks. Run it again
after a Python with a newer Unicode, together with make_case_folding.py:

    python3 scripts/make_normalization.py
"""
import pathlib
import sys
import unicodedata

TARGET = pathlib.Path(__file__).resolve().parent.parent / "engine" / "text" / "NormalizationTable.inc"

S_BASE, L_BASE, V_BASE, T_BASE = 0xAC00, 0x1100, 0x1161, 0x11A7
L_COUNT, V_COUNT, T_COUNT = 19, 21, 28
N_COUNT = V_COUNT * T_COUNT
S_COUNT = L_COUNT * N_COUNT


def characters():
    return (code for code in range(sys.maxunicode + 1) if not 0xD800 <= code <= 0xDFFF)


def combining_runs():
    runs = []
    for code in characters():
        ccc = unicodedata.combining(chr(code))
        if not ccc:
            continue
        if runs and runs[-1][1] == code - 1 and runs[-1][2] == ccc:
            runs[-1][1] = code
        else:
            runs.append([code, code, ccc])
    return runs


def decompositions():
    table = {}
    for code in characters():
        mapping = unicodedata.decomposition(chr(code))
        if mapping and not mapping.startswith("<"):
            table[code] = [ord(c) for c in unicodedata.normalize("NFD", chr(code))]
    return table


# A pair joins into its character where that character is its own NFC: the
# composition exclusions, singletons and decompositions that start with a
# combining mark are not.
def compositions():
    pairs = {}
    for code in characters():
        mapping = unicodedata.decomposition(chr(code))
        if not mapping or mapping.startswith("<"):
            continue
        parts = [int(part, 16) for part in mapping.split()]
        if len(parts) == 2 and unicodedata.normalize("NFC", chr(code)) == chr(code):
            pairs[tuple(parts)] = code
    return pairs


class Normaliser:
    """The algorithm of engine/text/Normalization.cpp over the tables."""

    def __init__(self, runs, decomposed, pairs):
        self.ccc = {}
        for first, last, ccc in runs:
            for code in range(first, last + 1):
                self.ccc[code] = ccc
        self.decomposed = decomposed
        self.pairs = pairs

    def decompose(self, code):
        if S_BASE <= code < S_BASE + S_COUNT:
            index = code - S_BASE
            parts = [L_BASE + index // N_COUNT, V_BASE + index % N_COUNT // T_COUNT]
            if index % T_COUNT:
                parts.append(T_BASE + index % T_COUNT)
            return parts
        return self.decomposed.get(code, [code])

    def compose(self, first, second):
        if L_BASE <= first < L_BASE + L_COUNT and V_BASE <= second < V_BASE + V_COUNT:
            return S_BASE + ((first - L_BASE) * V_COUNT + second - V_BASE) * T_COUNT
        if (S_BASE <= first < S_BASE + S_COUNT and (first - S_BASE) % T_COUNT == 0
                and T_BASE < second < T_BASE + T_COUNT):
            return first + second - T_BASE
        return self.pairs.get((first, second))

    def nfc(self, text):
        codes = [part for c in text for part in self.decompose(ord(c))]
        # Canonical order: each run of combining marks sorted by class, stably.
        i = 0
        while i < len(codes):
            if self.ccc.get(codes[i], 0) == 0:
                i += 1
                continue
            j = i
            while j < len(codes) and self.ccc.get(codes[j], 0):
                j += 1
            codes[i:j] = sorted(codes[i:j], key=lambda code: self.ccc[code])
            i = j
        out, starter, last_ccc = [], -1, 0
        for code in codes:
            ccc = self.ccc.get(code, 0)
            if starter >= 0 and (len(out) - 1 == starter or 0 < last_ccc < ccc):
                composite = self.compose(out[starter], code)
                if composite is not None:
                    out[starter] = composite
                    continue
            if ccc == 0:
                starter = len(out)
            out.append(code)
            last_ccc = ccc
        return "".join(map(chr, out))


def check(normaliser):
    marks = ["", "\u0301", "\u0323\u0302", "\u0302\u0323", "\u0308\u0301", "\u0345", "\u05B0\u05B1", "\u1161",
             "\u11A8", "\u0CD5", "\u0B3E", "\u3099"]
    for code in characters():
        for tail in marks:
            text = chr(code) + tail
            if normaliser.nfc(text) != unicodedata.normalize("NFC", text):
                sys.exit(f"the table normalises U+{code:04X} followed by {tail!r} wrongly")


def main():
    runs, decomposed, pairs = combining_runs(), decompositions(), compositions()
    # Below U+0300 every character is its own NFC and no combining mark:
    # the code's shortcut for such text relies on it, and so does its use
    # of at most four characters for a decomposition.
    assert all(unicodedata.normalize("NFC", chr(c)) == chr(c) and not unicodedata.combining(chr(c))
               for c in range(0x300))
    assert min(second for _, second in pairs) >= 0x300
    assert max(len(parts) for parts in decomposed.values()) <= 4
    check(Normaliser(runs, decomposed, pairs))
    lines = [
        f"// Unicode {unicodedata.unidata_version} normalisation data, written by scripts/make_normalization.py.",
        "// {first, last, class}: the characters from first to last have that",
        "// canonical combining class; every other character has class 0.",
        "constexpr TCombiningRun kCombiningRuns[] = {",
    ]
    lines += [f"    {{0x{first:04X}, 0x{last:04X}, {ccc}}}," for first, last, ccc in runs]
    lines += ["};", "", "// {character, its full canonical decomposition, 0 after its end}.",
              "constexpr TDecomposition kDecompositions[] = {"]
    for code, parts in sorted(decomposed.items()):
        padded = parts + [0] * (4 - len(parts))
        lines.append(f"    {{0x{code:04X}, {{{', '.join(f'0x{c:04X}' for c in padded)}}}}},")
    lines += ["};", "", "// {first, second, the primary composite they join into}, by first and second.",
              "constexpr TComposition kCompositions[] = {"]
    for (first, second), code in sorted(pairs.items()):
        lines.append(f"    {{0x{first:04X}, 0x{second:04X}, 0x{code:04X}}},")
    lines.append("};")
    TARGET.write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
