#!/usr/bin/env python3
"""Draws the program's logo as a 1000 x 400 RGBA PNG: at the left a mark (a
drop with three ripples on a tarn, seen slightly from above), at the right the
wordmark "TARN WICK" over "HUB". The header shows the two at fixed places of
the image: the mark from (8.51 %, 20.2 %) sized (29.5 %, 56.1 %), the wordmark
from (47.43 %, 33.4 %) sized (47.92 %, 33.4 %). Every stroke has a thin dark
edge so the logo reads on dark and on cream headers alike.
Run once; the PNG is committed and embedded in the program.
Usage: make-logo.py OUTPUT.png"""
import math
import struct
import zlib

WIDTH, HEIGHT = 1000, 400
EDGE = 4.0                      # dark edge around every stroke, each side
EDGE_COLOUR = (20, 14, 8, 0.9)
LETTER_COLOUR = (236, 226, 204, 1.0)
AMBER = (232, 160, 48, 1.0)

# Strokes of each glyph in cap units (height 1, y down): (width, [polyline, ...]).


def arc(cx, cy, rx, ry, start, end, steps=14):
    return [(cx + rx * math.cos(math.radians(a)), cy + ry * math.sin(math.radians(a)))
            for a in (start + (end - start) * i / steps for i in range(steps + 1))]


GLYPHS = {
    "T": (0.70, [[(0, 0), (0.70, 0)], [(0.35, 0), (0.35, 1)]]),
    "A": (0.75, [[(0, 1), (0.375, 0), (0.75, 1)], [(0.16, 0.62), (0.59, 0.62)]]),
    "R": (0.65, [[(0, 1), (0, 0), (0.40, 0)] + arc(0.40, 0.25, 0.25, 0.25, -90, 90) + [(0, 0.5)],
                 [(0.32, 0.5), (0.65, 1)]]),
    "N": (0.70, [[(0, 1), (0, 0), (0.70, 1), (0.70, 0)]]),
    "W": (0.95, [[(0, 0), (0.22, 1), (0.475, 0.3), (0.73, 1), (0.95, 0)]]),
    "I": (0.10, [[(0.05, 0), (0.05, 1)]]),
    "C": (0.70, [arc(0.40, 0.5, 0.40, 0.5, 45, 315, 24)]),
    "K": (0.65, [[(0, 0), (0, 1)], [(0.65, 0), (0, 0.58)], [(0.24, 0.38), (0.65, 1)]]),
    "H": (0.70, [[(0, 0), (0, 1)], [(0.70, 0), (0.70, 1)], [(0, 0.5), (0.70, 0.5)]]),
    "U": (0.70, [[(0, 0), (0, 0.62)] + arc(0.35, 0.62, 0.35, 0.38, 180, 0) + [(0.70, 0)]]),
    "B": (0.65, [[(0.38, 0.5), (0, 0.5), (0, 0), (0.36, 0)] + arc(0.36, 0.25, 0.25, 0.25, -90, 90),
                 [(0, 0.5), (0, 1), (0.40, 1)] + arc(0.40, 0.75, 0.25, 0.25, 90, -90)]),
    " ": (0.35, []),
}


def coverage(distance, half_width):
    """Anti-aliased inside test: 1 well inside, 0 outside, a ramp over one pixel."""
    return max(0.0, min(1.0, half_width - distance + 0.5))


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


class Canvas:
    def __init__(self):
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(WIDTH * HEIGHT)]   # premultiplied

    def paint(self, shape, colour):
        """Composites a {(x, y): coverage} shape in colour over what is there."""
        r, g, b, a = colour
        for (x, y), c in shape.items():
            alpha = a * c
            p = self.pixels[y * WIDTH + x]
            keep = 1.0 - alpha
            p[0] = r * alpha + p[0] * keep
            p[1] = g * alpha + p[1] * keep
            p[2] = b * alpha + p[2] * keep
            p[3] = alpha + p[3] * keep

    def png(self):
        rows = []
        for y in range(HEIGHT):
            row = bytearray([0])
            for x in range(WIDTH):
                r, g, b, a = self.pixels[y * WIDTH + x]
                if a <= 0:
                    row.extend((0, 0, 0, 0))
                else:
                    row.extend((int(round(r / a)), int(round(g / a)), int(round(b / a)), int(round(255 * a))))
            rows.append(bytes(row))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
                + chunk(b"IEND", b""))


def stroke_shape(polylines, half_width):
    """Coverage of round-capped strokes along the polylines (maximum where they meet)."""
    shape = {}
    reach = half_width + 1
    for line in polylines:
        for (ax, ay), (bx, by) in zip(line, line[1:]):
            for y in range(max(0, int(min(ay, by) - reach)), min(HEIGHT, int(max(ay, by) + reach) + 1)):
                for x in range(max(0, int(min(ax, bx) - reach)), min(WIDTH, int(max(ax, bx) + reach) + 1)):
                    c = coverage(segment_distance(x + 0.5, y + 0.5, ax, ay, bx, by), half_width)
                    if c > shape.get((x, y), 0.0):
                        shape[(x, y)] = c
    return shape


def ellipse_shape(cx, cy, rx, ry, half_width, filled=False):
    """Coverage of an ellipse's outline (or its inside), by the gradient-scaled distance."""
    shape = {}
    for y in range(int(cy - ry - half_width - 1), int(cy + ry + half_width + 2)):
        for x in range(int(cx - rx - half_width - 1), int(cx + rx + half_width + 2)):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            f = (dx / rx) ** 2 + (dy / ry) ** 2 - 1.0
            gradient = 2.0 * math.sqrt((dx / rx ** 2) ** 2 + (dy / ry ** 2) ** 2) or 1.0
            distance = f / gradient
            c = coverage(distance, half_width) if filled else coverage(abs(distance), half_width)
            if c > 0:
                shape[(x, y)] = c
    return shape


def text_polylines(text, left, top, cap, tracking):
    lines, x = [], left
    for ch in text:
        width, strokes = GLYPHS[ch]
        lines += [[(left_x * cap + x, y * cap + top) for left_x, y in stroke] for stroke in strokes]
        x += (width + tracking) * cap
    return lines


def text_width(text, cap, tracking):
    return (sum(GLYPHS[ch][0] for ch in text) + tracking * (len(text) - 1)) * cap


def with_edge(canvas, make_shape, half_width, colour):
    canvas.paint(make_shape(half_width + EDGE), EDGE_COLOUR)
    return lambda: canvas.paint(make_shape(half_width), colour)


def main(path):
    canvas = Canvas()
    fills = []

    # The mark: a drop and three ripples, centred in its region (85..380 x 80..304).
    cx, cy = 232.5, 192.0
    for ry, alpha in ((100.0, 0.55), (68.0, 0.8), (38.0, 1.0)):
        fills.append(with_edge(canvas, lambda hw, ry=ry: ellipse_shape(cx, cy, 1.3 * ry, ry, hw), 7.0,
                               AMBER[:3] + (alpha,)))
    fills.append(with_edge(canvas, lambda hw: ellipse_shape(cx, cy, 17.0 + hw, 13.0 + hw, 0.0, filled=True), 0.0, AMBER))

    # The wordmark in its region (474..953 x 133..266).
    region_left, region_width = 474.0, 479.0
    top_cap, top_tracking = 64.0, 0.18
    top_left = region_left + (region_width - text_width("TARN WICK", top_cap, top_tracking)) / 2
    top = text_polylines("TARN WICK", top_left, 143.0, top_cap, top_tracking)
    fills.append(with_edge(canvas, lambda hw: stroke_shape(top, hw), 5.5, LETTER_COLOUR))

    hub_cap, hub_tracking = 34.0, 0.6
    hub_width = text_width("HUB", hub_cap, hub_tracking)
    hub_left = region_left + (region_width - hub_width) / 2
    hub = text_polylines("HUB", hub_left, 223.0, hub_cap, hub_tracking)
    rule_y = 240.0
    rules = [[(top_left, rule_y), (hub_left - 26, rule_y)],
             [(hub_left + hub_width + 26, rule_y), (region_left + region_width - (top_left - region_left), rule_y)]]
    fills.append(with_edge(canvas, lambda hw: stroke_shape(hub, hw), 4.0, AMBER))
    fills.append(with_edge(canvas, lambda hw: stroke_shape(rules, hw), 2.5, AMBER))

    # Every dark edge first, then every fill, so no edge cuts into a neighbour's stroke.
    for fill in fills:
        fill()
    with open(path, "wb") as f:
        f.write(canvas.png())


if __name__ == "__main__":
    import usage
    main(*usage.arguments(__doc__, 1))
