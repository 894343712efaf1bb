#!/usr/bin/env python3
"""Draws the two welcome-screen pictures as 8-bit RGB PNGs:
  logo          1600 x 1000: a speaker cone sending rings of sound both ways,
                over the words TARN WICK HUB, on black;
  full-control   726 x 570: a small picture of the full-control face (two
                decks with waveforms, faders, crossover bands and knobs).
Run once; the PNGs are committed and embedded in the program.
Usage: make-welcome-art.py LOGO.png FULL_CONTROL.png"""
import math
import struct
import zlib

AMBER = (255, 152, 0)
GOLD = (212, 154, 30)
CREAM = (240, 232, 216)


class Canvas:
    """An RGB image with anti-aliased shapes blended over what is there."""

    def __init__(self, width, height, colour):
        self.w, self.h = width, height
        self.px = bytearray(bytes(colour) * (width * height))

    def blend(self, x, y, colour, alpha):
        if alpha <= 0.0:
            return
        i = 3 * (y * self.w + x)
        a = min(alpha, 1.0)
        for k in range(3):
            self.px[i + k] = int(self.px[i + k] * (1.0 - a) + colour[k] * a + 0.5)

    def shade(self, box, colour, coverage):
        """Calls coverage(px, py) for each pixel centre of box (x0, y0, x1, y1)."""
        x0, y0, x1, y1 = (int(math.floor(box[0])) - 1, int(math.floor(box[1])) - 1,
                          int(math.ceil(box[2])) + 1, int(math.ceil(box[3])) + 1)
        for y in range(max(y0, 0), min(y1, self.h)):
            for x in range(max(x0, 0), min(x1, self.w)):
                self.blend(x, y, colour, coverage(x + 0.5, y + 0.5))

    def ring(self, cx, cy, outer, inner, colour, alpha=1.0, arc=None):
        """A ring (inner 0: a disc); arc limits it to (from, to) radians, 0 pointing right."""
        def cov(x, y):
            dx, dy = x - cx, y - cy
            if arc is not None:
                angle = math.atan2(dy, dx)
                if not arc[0] <= angle <= arc[1]:
                    return 0.0
            r = math.hypot(dx, dy)
            return alpha * max(0.0, min(1.0, outer - r + 0.5, r - inner + 0.5 if inner > 0 else 1.0))
        self.shade((cx - outer, cy - outer, cx + outer, cy + outer), colour, cov)

    def line(self, x0, y0, x1, y1, width, colour, alpha=1.0):
        """A stroke with round ends."""
        dx, dy = x1 - x0, y1 - y0
        length2 = dx * dx + dy * dy or 1e-9
        half = width / 2.0

        def cov(x, y):
            t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
            d = math.hypot(x - (x0 + t * dx), y - (y0 + t * dy))
            return alpha * max(0.0, min(1.0, half - d + 0.5))
        self.shade((min(x0, x1) - half, min(y0, y1) - half, max(x0, x1) + half, max(y0, y1) + half), colour, cov)

    def rect(self, x, y, w, h, colour, alpha=1.0, radius=0.0):
        """A filled rectangle with rounded corners."""
        def cov(px, py):
            qx = max(abs(px - (x + w / 2.0)) - (w / 2.0 - radius), 0.0)
            qy = max(abs(py - (y + h / 2.0)) - (h / 2.0 - radius), 0.0)
            return alpha * max(0.0, min(1.0, radius - math.hypot(qx, qy) + 0.5))
        self.shade((x, y, x + w, y + h), colour, cov)

    def frame(self, x, y, w, h, colour, width=1.5):
        for a, b, c, d in ((x, y, x + w, y), (x + w, y, x + w, y + h), (x + w, y + h, x, y + h), (x, y + h, x, y)):
            self.line(a, b, c, d, width, colour)

    def png(self):
        rows = b"".join(b"\x00" + bytes(self.px[3 * self.w * y:3 * self.w * (y + 1)]) for y in range(self.h))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
                + chunk(b"IEND", b""))


# Stroke letters on a 4 x 6 grid (x right, y down): each a list of polylines.
GLYPHS = {
    "T": [[(0, 0), (4, 0)], [(2, 0), (2, 6)]],
    "A": [[(0, 6), (2, 0), (4, 6)], [(0.7, 4), (3.3, 4)]],
    "R": [[(0, 6), (0, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)], [(2, 3), (4, 6)]],
    "N": [[(0, 6), (0, 0), (4, 6), (4, 0)]],
    "W": [[(0, 0), (1, 6), (2, 2), (3, 6), (4, 0)]],
    "I": [[(2, 0), (2, 6)], [(1, 0), (3, 0)], [(1, 6), (3, 6)]],
    "C": [[(4, 1), (3, 0), (1, 0), (0, 1), (0, 5), (1, 6), (3, 6), (4, 5)]],
    "K": [[(0, 0), (0, 6)], [(4, 0), (0, 3.5)], [(1.3, 2.5), (4, 6)]],
    "H": [[(0, 0), (0, 6)], [(4, 0), (4, 6)], [(0, 3), (4, 3)]],
    "U": [[(0, 0), (0, 5), (1, 6), (3, 6), (4, 5), (4, 0)]],
    "B": [[(0, 0), (3, 0), (4, 1), (4, 2), (3, 3), (0, 3)], [(3, 3), (4, 4), (4, 5), (3, 6), (0, 6), (0, 0)]],
}


def text(canvas, words, centre_x, top, unit, width, colour):
    """Draws capital letters from GLYPHS, centred on centre_x; a glyph is 4 units wide."""
    advance, space = 6 * unit, 4 * unit
    total = sum(space if ch == " " else advance for ch in words) - 2 * unit
    x = centre_x - total / 2.0
    for ch in words:
        if ch == " ":
            x += space
            continue
        for stroke in GLYPHS[ch]:
            for (ax, ay), (bx, by) in zip(stroke, stroke[1:]):
                canvas.line(x + ax * unit, top + ay * unit, x + bx * unit, top + by * unit, width, colour)
        x += advance


def draw_logo(path):
    c = Canvas(1600, 1000, (0, 0, 0))
    cx, cy = 800, 420
    # The speaker: a rim, two surrounds and a dust cap.
    c.ring(cx, cy, 250, 232, AMBER)
    c.ring(cx, cy, 205, 196, GOLD)
    c.ring(cx, cy, 150, 143, GOLD, 0.8)
    c.ring(cx, cy, 72, 0, AMBER)
    c.ring(cx, cy, 40, 0, (0, 0, 0), 0.6)
    # Rings of sound leaving to both sides, fading with distance.
    for k in range(5):
        r = 300 + 52 * k
        fade = 1.0 - 0.17 * k
        c.ring(cx, cy, r + 5, r - 5, AMBER, fade, (-0.55, 0.55))
        c.ring(cx, cy, r + 5, r - 5, AMBER, fade, (math.pi - 0.55, math.pi))
        c.ring(cx, cy, r + 5, r - 5, AMBER, fade, (-math.pi, -math.pi + 0.55))
    # A plinth line and the name under the speaker.
    c.line(420, 720, 1180, 720, 3, GOLD)
    # The screen writes its quotation over the bottom eighth: nothing is drawn there.
    text(c, "TARN WICK HUB", cx, 770, 18, 9, CREAM)
    with open(path, "wb") as f:
        f.write(c.png())


def draw_deck(c, x, y, w, h, colour, seed):
    c.rect(x, y, w, h, (26, 22, 18), 1.0, 6)
    c.frame(x, y, w, h, (70, 58, 40))
    mid = y + h * 0.42
    previous = None
    for i in range(0, int(w - 24), 3):
        amp = (0.25 + 0.75 * abs(math.sin(i * 0.045 + seed) * math.cos(i * 0.011 + 2 * seed))) * h * 0.3
        px = x + 12 + i
        c.line(px, mid - amp, px, mid + amp, 2.0, colour, 0.85)
        previous = px
    c.line(x + 12 + (w - 24) * 0.4, y + 8, x + 12 + (w - 24) * 0.4, y + h * 0.78, 2, CREAM)
    for j, label_colour in enumerate((AMBER, (90, 90, 90), (90, 90, 90))):
        c.rect(x + 14 + 64 * j, y + h - 34, 54, 22, label_colour, 0.9, 4)
    return previous


def draw_knob(c, x, y, r, angle):
    c.ring(x, y, r, 0, (40, 34, 28))
    c.ring(x, y, r, r - 2.5, AMBER, 0.9)
    c.line(x, y, x + 0.75 * r * math.cos(angle), y + 0.75 * r * math.sin(angle), 2.5, CREAM)


def draw_full_control(path):
    c = Canvas(726, 570, (13, 13, 13))
    c.rect(0, 0, 726, 44, (24, 20, 16))
    c.line(0, 44, 726, 44, 1.5, (70, 58, 40))
    for i, colour in enumerate((AMBER, GOLD, (90, 90, 90), (90, 90, 90), (200, 60, 40))):
        c.rect(14 + 86 * i, 11, 74, 22, colour, 0.9, 4)
    draw_deck(c, 14, 58, 460, 150, AMBER, 0.3)
    draw_deck(c, 14, 220, 460, 150, (73, 179, 107), 1.7)
    # Faders beside the decks.
    for j in range(7):
        fx = 496 + 32 * j
        c.line(fx, 66, fx, 250, 2, (80, 70, 56))
        cap = 80 + 150 * abs(math.sin(1.7 * j))
        c.rect(fx - 9, cap, 18, 10, CREAM, 0.95, 2)
    # The crossover's four bands.
    for j, colour in enumerate(((224, 73, 46), (239, 140, 32), (73, 179, 107), (62, 142, 222))):
        level = 0.35 + 0.6 * abs(math.sin(0.9 * j + 0.4))
        c.rect(496 + 54 * j, 370 - 100 * level, 40, 100 * level, colour, 0.95, 3)
    c.frame(490, 262, 222, 116, (70, 58, 40))
    # Knob row and the bottom strip.
    for j in range(8):
        draw_knob(c, 52 + 88 * j, 440, 26, -2.4 + 0.62 * j)
    c.rect(14, 494, 698, 62, (26, 22, 18), 1.0, 6)
    for j in range(8):
        c.rect(26 + 86 * j, 506, 74, 38, GOLD if j % 3 == 0 else (60, 52, 42), 0.9, 5)
    with open(path, "wb") as f:
        f.write(c.png())


if __name__ == "__main__":
    import usage
    logo, full_control = usage.arguments(__doc__, 2)
    draw_logo(logo)
    draw_full_control(full_control)
