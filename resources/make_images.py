#!/usr/bin/env python3
"""Draws the program's images: the four command images, the program icon at
every size the desktop asks for (into icons/) and the about window's
background. Standard library only, so anyone can redraw them; run it from
this folder and commit the files it writes."""

import math
import os
import random
import struct
import zlib

TRANSPARENT = (0, 0, 0, 0)


def png_bytes(width, height, pixel):
    """An RGBA PNG of the given size; pixel(x, y) gives an (r, g, b, a) tuple."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)  # no filter
        for x in range(width):
            raw.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


# The sixteen colours of the standard palette, in their usual order.
STANDARD_PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (128, 128, 128),
    (192, 192, 192), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]


def bmp16_bytes(width, height, index):
    """A 4-bit BMP with the standard palette; index(x, y) gives a palette index."""
    row_size = ((width + 1) // 2 + 3) // 4 * 4
    rows = bytearray()
    for y in reversed(range(height)):  # BMP rows run bottom-up
        row = bytearray(row_size)
        for x in range(width):
            row[x // 2] |= index(x, y) << (0 if x % 2 else 4)
        rows.extend(row)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in STANDARD_PALETTE)
    offset = 14 + 40 + len(palette)
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
    info_header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(rows), 2835, 2835, 16, 16)
    return file_header + info_header + palette + bytes(rows)


def from_art(art, colours):
    """A pixel function for a picture drawn as rows of letters."""
    rows = [line for line in art.strip("\n").split("\n")]
    return lambda x, y: colours[rows[y][x]]


OPEN_FOLDER = """
................
................
................
.kkkk...........
kYYYYk..........
kYyyyYkkkkkkk...
kYyyyyyyyyyyk...
kYyyyyyyyyyyk...
kYyykkkkkkkkkkkk
kYykyyyyyyyyyyyk
kYkyyyyyyyyyyyk.
kYkyyyyyyyyyyyk.
kkyyyyyyyyyyyk..
kkyyyyyyyyyyyk..
kkkkkkkkkkkkk...
................
"""

FLOPPY_DISK = """
kkkkkkkkkkkkkkk.
kbwwwwwwwwwwwbbk
kbwwwwwwwwwwwbbk
kbwrrrrrrrrrwbbk
kbwwwwwwwwwwwbbk
kbwggggggggwwbbk
kbwwwwwwwwwwwbbk
kbbbbbbbbbbbbbbk
kbbbbbbbbbbbbbbk
kbbbssssssssbbbk
kbbbsskksssssbbk
kbbbsskksssssbbk
kbbbsskksssssbbk
kbbbssssssssbbbk
kbbbssssssssbbbk
.kkkkkkkkkkkkkkk
"""

ICON_COLOURS = {
    ".": TRANSPARENT,
    "k": (0, 0, 0, 255),
    "Y": (200, 150, 30, 255),
    "y": (255, 220, 100, 255),
    "b": (30, 60, 160, 255),
    "w": (255, 255, 255, 255),
    "r": (220, 0, 0, 255),
    "g": (128, 128, 128, 255),
    "s": (192, 192, 200, 255),
}


def black_x(x, y):
    inside = 2 <= x <= 13 and 2 <= y <= 13
    on_stroke = abs(x - y) <= 1 or abs(x + y - 15) <= 1
    return (0, 0, 0, 255) if inside and on_stroke else TRANSPARENT


def diamond_tile(x, y):
    distance = abs(x - 7.5) + abs(y - 7.5)
    if distance > 8:
        return TRANSPARENT
    if distance > 7:
        return (0, 0, 0, 255)
    dots = [(7.5, 3.5), (3.5, 7.5), (11.5, 7.5), (7.5, 11.5), (7.5, 7.5)]
    if any(abs(x - dx) <= 0.5 and abs(y - dy) <= 0.5 for dx, dy in dots):
        return (220, 0, 0, 255)
    return (255, 250, 230, 255)


# The program icon's colours.
SHEET_EDGE = (20, 40, 120, 255)
FRONT_SHEET = (215, 230, 255, 255)
BACK_SHEET = (150, 180, 240, 255)
MARGIN_LINE = (230, 60, 60, 255)
RULED_LINE = (60, 100, 210, 255)
RING_DARK = (60, 60, 60, 255)
RING_TOP = (90, 90, 90, 255)
RING_LIGHT = (150, 150, 150, 255)

# Every size of the program icon that the desktop's hicolor theme offers.
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def ruled_pad(size):
    """A spiral-bound pad: two blue ruled sheets, the spiral along the top.

    The design is laid out on a 32-unit grid and drawn anew for each size,
    every edge snapped to whole pixels, so that small icons stay sharp and
    large ones are not blown-up pixels; strokes, line pitch and the number of
    rings follow the size so that nothing runs together at 16 pixels."""
    unit = size / 32

    def at(v):
        return math.floor(v * unit + 0.5)

    stroke = max(1, at(1))

    pixels = {}

    def fill(left, top, right, bottom, colour):
        for y in range(top, bottom):
            for x in range(left, right):
                pixels[(x, y)] = colour

    def sheet(left, top, right, bottom, colour):
        fill(left, top, right, bottom, SHEET_EDGE)
        fill(left + stroke, top + stroke, right - stroke, bottom - stroke, colour)

    # The back sheet must show a strip of its own colour beside its edge.
    shift_x, shift_y = max(2 * stroke, at(3)), max(2 * stroke, at(2))
    sheet(at(4) + shift_x, at(7) + shift_y, at(30), at(32), BACK_SHEET)
    left, top, right, bottom = at(4), at(7), at(30) - shift_x, at(32) - shift_y
    sheet(left, top, right, bottom, FRONT_SHEET)

    pitch = max(3 * stroke, at(3))
    for y in range(top + at(4), bottom - 2 * stroke, pitch):
        fill(left + stroke, y, right - stroke, y + stroke, RULED_LINE)
    margin = at(8)
    fill(margin, top + stroke, margin + stroke, bottom - stroke, MARGIN_LINE)

    ring_width = 3 * stroke
    ring_pitch = max(ring_width + stroke, at(5))
    ring_top, ring_bottom = at(3), max(at(9), top + 2 * stroke)
    inner = right - left - 2 * stroke
    rings = (inner - ring_width) // ring_pitch + 1
    first = left + stroke + (inner - (rings - 1) * ring_pitch - ring_width) // 2
    for ring in range(rings):
        x = first + ring * ring_pitch
        fill(x, ring_top, x + stroke, ring_bottom, RING_DARK)
        fill(x + stroke, ring_top, x + 2 * stroke, at(5), RING_TOP)
        fill(x + 2 * stroke, ring_top, x + ring_width, ring_bottom, RING_LIGHT)

    return lambda x, y: pixels.get((x, y), TRANSPARENT)


def digit_mask(digit, width, height):
    """The filled shape of a bold 0 or 1 in a width x height box."""
    cx, cy = (width - 1) / 2, (height - 1) / 2
    stroke = max(3, width // 5)

    def zero(x, y):
        outer = ((x - cx) / (width / 2)) ** 2 + ((y - cy) / (height / 2)) ** 2
        inner = ((x - cx) / (width / 2 - stroke)) ** 2 + ((y - cy) / (height / 2 - stroke)) ** 2
        return outer <= 1 and inner > 1

    def one(x, y):
        stem = abs(x - cx) <= stroke / 2 and y >= 1
        flag = y <= height / 3 and abs((cx - x) - (y - 1)) <= stroke / 2 and x <= cx
        base = y >= height - stroke and abs(x - cx) <= width / 3
        return stem or flag or base

    shape = zero if digit == "0" else one
    return {(x, y) for x in range(width) for y in range(height) if shape(x, y)}


def about_background():
    """Rows of green outlined 0s and 1s on black, as palette indices."""
    black, green, lime = 0, 2, 10
    pixels = {}
    chooser = random.Random(1011)
    for row, top in enumerate(range(4, 241 - 40, 48)):
        size = (22, 38) if row % 2 else (26, 42)
        left = 4 + (row % 2) * 14
        while left + size[0] < 239:
            mask = digit_mask(chooser.choice("01"), *size)
            for x, y in mask:
                edge = any((x + dx, y + dy) not in mask for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                pixels[(left + x, top + y)] = lime if edge else pixels.get((left + x, top + y), black)
                if not edge and (x + y) % 7 == 0:
                    pixels[(left + x, top + y)] = green
            left += size[0] + 10
    return lambda x, y: pixels.get((x, y), black)


def main():
    pictures = {
        "load.png": (16, 16, from_art(OPEN_FOLDER, ICON_COLOURS)),
        "save.png": (16, 16, from_art(FLOPPY_DISK, ICON_COLOURS)),
        "clear.png": (16, 16, black_x),
        "about.png": (16, 16, diamond_tile),
    }
    for size in ICON_SIZES:
        pictures[f"icons/quorbel-{size}.png"] = (size, size, ruled_pad(size))
    os.makedirs("icons", exist_ok=True)
    for name, (width, height, pixel) in pictures.items():
        with open(name, "wb") as out:
            out.write(png_bytes(width, height, pixel))
    with open("tAboutBk.bmp", "wb") as out:
        out.write(bmp16_bytes(239, 241, about_background()))


if __name__ == "__main__":
    main()
