#!/usr/bin/env python3
"""Draws the program's images: the four command images, as SVG (into
scalable/) and as bitmaps drawn from the same shapes at the toolbar's sizes;
the program icon at every size the desktop asks for (into icons/) and as
SVG, all from one design; and the about window's background. Standard library only, so anyone can redraw them; run it from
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


def svg_bytes(extent, shapes):
    """An SVG of filled polygons, each (points, opaque colour), painted in
    order on an extent x extent canvas."""
    lines = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{extent}" height="{extent}" '
             f'viewBox="0 0 {extent} {extent}">']
    for points, colour in shapes:
        path = " ".join(f"{x:g},{y:g}" for x, y in points)
        r, g, b, _ = colour
        lines.append(f'  <polygon points="{path}" fill="#{r:02x}{g:02x}{b:02x}"/>')
    lines.append("</svg>")
    return ("\n".join(lines) + "\n").encode()


def inside(points, x, y):
    """Whether (x, y) lies inside the polygon, by the even-odd rule."""
    result = False
    for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            result = not result
    return result


def rendered(extent, shapes, size, samples=4):
    """A pixel function for the shapes drawn at size x size pixels, each
    pixel the mean of samples x samples points, as an SVG renderer would
    smooth the edges."""
    scale = extent / size

    def pixel(x, y):
        total = [0, 0, 0, 0]
        for sy in range(samples):
            for sx in range(samples):
                px, py = (x + (sx + 0.5) / samples) * scale, (y + (sy + 0.5) / samples) * scale
                colour = TRANSPARENT
                for points, fill in shapes:
                    if inside(points, px, py):
                        colour = fill
                alpha = colour[3]
                for i in range(3):
                    total[i] += colour[i] * alpha
                total[3] += alpha
        if total[3] == 0:
            return TRANSPARENT
        return tuple(round(c / total[3]) for c in total[:3]) + (round(total[3] / samples ** 2),)

    return pixel


def rect(left, top, width, height):
    return [(left, top), (left + width, top), (left + width, top + height), (left, top + height)]


def framed(points, inset_points, colour):
    """A shape with a black outline: the outline's polygon, the fill on top."""
    return [(points, BLACK), (inset_points, colour)]


BLACK = (0, 0, 0, 255)
DARK_YELLOW = (200, 150, 30, 255)
LIGHT_YELLOW = (255, 220, 100, 255)
DISK_BLUE = (30, 60, 160, 255)
WHITE = (255, 255, 255, 255)
LABEL_RED = (220, 0, 0, 255)
LABEL_GREY = (128, 128, 128, 255)
SHUTTER = (192, 192, 200, 255)
CREAM = (255, 250, 230, 255)

# The four command images, on a 16-unit canvas: an open folder, a floppy
# disk, a black cross and a diamond tile.
OPEN_FOLDER = (
    framed([(0, 3), (5, 3), (6.5, 5), (13, 5), (13, 15), (0, 15)],
           [(1, 4), (4.6, 4), (6.1, 6), (12, 6), (12, 14), (1, 14)], DARK_YELLOW)
    + framed([(2.5, 8), (16, 8), (12.5, 15), (0, 15)], [(3.2, 9), (14.4, 9), (11.9, 14), (1.6, 14)], LIGHT_YELLOW)
)
FLOPPY_DISK = (
    framed(rect(0, 0, 16, 16), rect(1, 1, 14, 14), DISK_BLUE)
    + [(rect(2, 1, 11, 6), WHITE), (rect(3, 3, 9, 1), LABEL_RED), (rect(3, 5, 8, 1), LABEL_GREY),
       (rect(4, 9, 8, 6), SHUTTER), (rect(6, 10, 2, 3), BLACK)]
)
BLACK_CROSS = [
    ([(2, 3.4), (3.4, 2), (14, 12.6), (12.6, 14)], BLACK),
    ([(12.6, 2), (14, 3.4), (3.4, 14), (2, 12.6)], BLACK),
]
DIAMOND_TILE = (
    # Centred on a pixel, so that each dot is one pixel at 16.
    framed([(7.5, -0.5), (15.5, 7.5), (7.5, 15.5), (-0.5, 7.5)], [(7.5, 0.9), (14.1, 7.5), (7.5, 14.1), (0.9, 7.5)],
           CREAM)
    + [(rect(x, y, 1, 1), LABEL_RED) for x, y in ((7, 3), (3, 7), (11, 7), (7, 11), (7, 7))]
)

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

    Its rectangles, each (corners, colour), painted in order. The design is
    laid out on a 32-unit grid and drawn anew for each size,
    every edge snapped to whole pixels, so that small icons stay sharp and
    large ones are not blown-up pixels; strokes, line pitch and the number of
    rings follow the size so that nothing runs together at 16 pixels."""
    unit = size / 32

    def at(v):
        return math.floor(v * unit + 0.5)

    stroke = max(1, at(1))

    shapes = []

    def fill(left, top, right, bottom, colour):
        if right > left and bottom > top:
            shapes.append((rect(left, top, right - left, bottom - top), colour))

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

    return shapes


def pixel_shapes(shapes):
    """A pixel function for shapes that are rectangles on whole pixels."""
    pixels = {}
    for points, colour in shapes:
        (left, top), (right, bottom) = points[0], points[2]
        for y in range(top, bottom):
            for x in range(left, right):
                pixels[(x, y)] = colour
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


# The command images' sizes: the toolbar's 16 pixels, at scale factors 1
# and 2; Qt takes name@2x.png for the second.
COMMAND_SIZES = {16: "", 32: "@2x"}
# The size whose snapped design is the program icon's scalable form.
SCALABLE_ICON_SIZE = 256


def main():
    commands = {"load": OPEN_FOLDER, "save": FLOPPY_DISK, "clear": BLACK_CROSS, "about": DIAMOND_TILE}
    pictures = {}
    drawings = {}
    for name, shapes in commands.items():
        drawings[f"scalable/{name}.svg"] = svg_bytes(16, shapes)
        for size, suffix in COMMAND_SIZES.items():
            pictures[f"{name}{suffix}.png"] = (size, size, rendered(16, shapes, size))
    for size in ICON_SIZES:
        pictures[f"icons/quorbel-{size}.png"] = (size, size, pixel_shapes(ruled_pad(size)))
    drawings["icons/quorbel.svg"] = svg_bytes(SCALABLE_ICON_SIZE, ruled_pad(SCALABLE_ICON_SIZE))
    os.makedirs("icons", exist_ok=True)
    os.makedirs("scalable", exist_ok=True)
    for name, (width, height, pixel) in pictures.items():
        with open(name, "wb") as out:
            out.write(png_bytes(width, height, pixel))
    for name, drawing in drawings.items():
        with open(name, "wb") as out:
            out.write(drawing)
    with open("tAboutBk.bmp", "wb") as out:
        out.write(bmp16_bytes(239, 241, about_background()))


if __name__ == "__main__":
    main()
