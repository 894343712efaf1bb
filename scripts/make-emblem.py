#!/usr/bin/env python3
"""Draws the deck emblem (a speaker cone inside a ring, with four spokes)
as a 1024 x 1024 RGBA PNG. Run once; the PNG is committed and embedded in the
program.
Usage: make-emblem.py OUTPUT.png"""
import math
import struct
import zlib

SIZE = 1024
C = SIZE / 2.0


def coverage(distance, edge):
    """Anti-aliased inside test: 1 well inside, 0 outside, a ramp over one pixel."""
    return max(0.0, min(1.0, edge - distance + 0.5))


def pixel(x, y):
    dx, dy = x + 0.5 - C, y + 0.5 - C
    r = math.hypot(dx, dy)
    alpha = 0.0
    # Outer ring.
    alpha = max(alpha, min(coverage(r, 500), 1.0 - coverage(r, 460)))
    # Speaker cone: three rings and a solid centre.
    for outer, inner in ((360, 330), (260, 236), (170, 150)):
        alpha = max(alpha, min(coverage(r, outer), 1.0 - coverage(r, inner)))
    alpha = max(alpha, coverage(r, 80))
    # Four spokes across the cone.
    if 80 < r < 360:
        for angle in (0.25, 0.75, 1.25, 1.75):
            a = angle * math.pi
            across = abs(-math.sin(a) * dx + math.cos(a) * dy)
            along = math.cos(a) * dx + math.sin(a) * dy
            if along > 0:
                alpha = max(alpha, coverage(across, 9))
    shade = int(200 + 55 * (1 - r / 512)) if r < 512 else 200
    return (shade, shade, shade, int(round(255 * alpha)))


def main(path):
    rows = []
    for y in range(SIZE):
        row = bytearray([0])
        for x in range(SIZE):
            row.extend(pixel(x, y))
        rows.append(bytes(row))
    raw = b"".join(rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    import usage
    main(*usage.arguments(__doc__, 1))
