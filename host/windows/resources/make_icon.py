#!/usr/bin/env python3
"""Writes the program's icon: one 48 x 48 RGBA image stored as PNG inside an .ico file.

Standard library only, so that the build needs nothing beyond Python itself."""
import struct
import sys
import zlib

SIZE = 48
SAMPLES = 4  # per axis, for smooth edges

VIOLET = (0x8B, 0x5C, 0xF6)
INDIGO = (0x63, 0x66, 0xF1)
WHITE = (0xFF, 0xFF, 0xFF)


def inside_rounded_square(x, y, inset=1.0, radius=11.0):
    lo, hi = inset, SIZE - inset
    cx = min(max(x, lo + radius), hi - radius)
    cy = min(max(y, lo + radius), hi - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2 and lo <= x <= hi and lo <= y <= hi


def inside_letter(x, y):
    """A bold Z: top bar, bottom bar and the diagonal between them."""
    left, right, top, bottom, bar = 13.0, 35.0, 12.0, 36.0, 5.0
    if left <= x <= right and top <= y <= top + bar:
        return True
    if left <= x <= right and bottom - bar <= y <= bottom:
        return True
    if top + bar <= y <= bottom - bar:
        # The diagonal runs from the top bar's right end to the bottom bar's left end.
        t = (y - (top + bar)) / ((bottom - bar) - (top + bar))
        centre = right - 3.5 - t * (right - left - 7.0)
        return abs(x - centre) <= 3.6
    return False


def pixel(px, py):
    coverage = letter = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            x = px + (sx + 0.5) / SAMPLES
            y = py + (sy + 0.5) / SAMPLES
            if inside_rounded_square(x, y):
                coverage += 1
                if inside_letter(x, y):
                    letter += 1
    total = SAMPLES * SAMPLES
    if coverage == 0:
        return (0, 0, 0, 0)
    t = (px + py) / (2.0 * (SIZE - 1))
    base = [round(VIOLET[i] + (INDIGO[i] - VIOLET[i]) * t) for i in range(3)]
    share = letter / coverage
    rgb = [round(base[i] + (WHITE[i] - base[i]) * share) for i in range(3)]
    return (*rgb, round(255 * coverage / total))


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def ico(image):
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 6 + 16)
    return directory + entry + image


def main():
    rows = [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]
    with open(sys.argv[1], "wb") as out:
        out.write(ico(png(SIZE, SIZE, rows)))
    if len(sys.argv) > 2:  # the bare PNG, to look at
        with open(sys.argv[2], "wb") as out:
            out.write(png(SIZE, SIZE, rows))


if __name__ == "__main__":
    main()
