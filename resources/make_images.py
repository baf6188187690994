#!/usr/bin/env python3
"""Draws the program's images: the four command images, the program icon and
the about window's background. Standard library only, so anyone can redraw
them; run it from this folder and commit the files it writes."""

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


def ruled_pad(x, y):
    """A spiral-bound pad: two blue ruled sheets, the spiral along the top."""
    ring_x = (x - 6) % 5
    if 3 <= y <= 8 and 6 <= x <= 26 and ring_x in (0, 2):
        return (60, 60, 60, 255) if ring_x == 0 else (150, 150, 150, 255)
    if 3 <= y <= 4 and 6 <= x <= 26 and ring_x == 1:
        return (90, 90, 90, 255)
    front = 4 <= x <= 26 and 7 <= y <= 29
    back = 7 <= x <= 29 and 9 <= y <= 31
    if front:
        if x in (4, 26) or y in (7, 29):
            return (20, 40, 120, 255)
        if x == 8:
            return (230, 60, 60, 255)
        if y >= 11 and (y - 11) % 3 == 0:
            return (60, 100, 210, 255)
        return (215, 230, 255, 255)
    if back:
        if x in (7, 29) or y in (9, 31):
            return (20, 40, 120, 255)
        return (150, 180, 240, 255)
    return TRANSPARENT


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
        "quorbel.png": (32, 32, ruled_pad),
    }
    for name, (width, height, pixel) in pictures.items():
        with open(name, "wb") as out:
            out.write(png_bytes(width, height, pixel))
    with open("tAboutBk.bmp", "wb") as out:
        out.write(bmp16_bytes(239, 241, about_background()))


if __name__ == "__main__":
    main()
