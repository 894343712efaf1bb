#!/usr/bin/env python3
"""Draws the program's icon: the logo's mark (a drop with three ripples on a
tarn, as scripts/make-logo.py draws it) on a dark rounded square, as a
SIZE x SIZE RGBA PNG. Drawn at each size it is installed at, so small ones stay
sharp. Run once per size; the PNGs are committed and installed beside the
desktop file.
Usage: make-icon.py SIZE OUTPUT.png   (SIZE in pixels, 16 to 1024)"""
import importlib.util
import math
import os

TILE = (28, 22, 17, 1.0)       # the dark ground of the program's window
MARK_HALF_WIDTH = 141.0        # the mark's outermost ripple with its edge, in logo pixels


def load_logo():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "make-logo.py")
    spec = importlib.util.spec_from_file_location("make_logo", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def rounded_square(size, inset, radius):
    """Coverage of a square with rounded corners, `inset` pixels in from the edges."""
    shape = {}
    low, high = inset + radius, size - inset - radius
    for y in range(size):
        for x in range(size):
            px, py = x + 0.5, y + 0.5
            dx, dy = max(low - px, 0.0, px - high), max(low - py, 0.0, py - high)
            c = max(0.0, min(1.0, radius - math.hypot(dx, dy) + 0.5))
            if c > 0:
                shape[(x, y)] = c
    return shape


def main(size, path):
    logo = load_logo()
    logo.WIDTH = logo.HEIGHT = size
    scale = size * 0.42 / MARK_HALF_WIDTH
    logo.EDGE = 4.0 * scale
    canvas = logo.Canvas()
    canvas.paint(rounded_square(size, size * 0.04, size * 0.18), TILE)

    fills = []
    cx = cy = size / 2.0
    for ry, alpha in ((100.0, 0.55), (68.0, 0.8), (38.0, 1.0)):
        fills.append(logo.with_edge(canvas, lambda hw, ry=ry: logo.ellipse_shape(cx, cy, 1.3 * ry * scale, ry * scale, hw),
                                    7.0 * scale, logo.AMBER[:3] + (alpha,)))
    fills.append(logo.with_edge(canvas, lambda hw: logo.ellipse_shape(cx, cy, 17.0 * scale + hw, 13.0 * scale + hw, 0.0,
                                                                      filled=True), 0.0, logo.AMBER))
    # Every dark edge first, then every fill, as in the logo.
    for fill in fills:
        fill()
    with open(path, "wb") as f:
        f.write(canvas.png())


if __name__ == "__main__":
    import usage
    size, output = usage.arguments(__doc__, 2)
    if not size.isdigit() or not 16 <= int(size) <= 1024:
        usage.refuse("SIZE must be a whole number from 16 to 1024, not '%s'" % size, __doc__)
    main(int(size), output)
