#!/usr/bin/python3
"""Draws the application icon in the hicolor theme's sizes into desktop/icons/.

Usage: make_icons.py [--out desktop/icons]
The icon is the board's own candies (make_art.py draws them) on a rounded
orchard-green tile; the smallest sizes keep only the heart, which stays
readable at 16 pixels. Deterministic, like the other generators.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artlib import INK, new, rgba, rrect, sparkle, vgrad  # noqa: E402
from make_art import draw_candy, write_png  # noqa: E402

SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
DESIGN = 128  # drawn in a 128-unit square, scaled to each size


def candy(ctx, colour, x, y, size):
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(size / 90.0, size / 90.0)
    draw_candy(ctx, 90, 90, colour)
    ctx.restore()


def draw_icon(size):
    surf, ctx = new(size, size)
    ctx.scale(size / DESIGN, size / DESIGN)
    rrect(ctx, 4, 4, 120, 120, 26)
    ctx.set_source(vgrad(ctx, 4, 124, [(0, (0.55, 0.86, 0.42)), (1, (0.16, 0.55, 0.27))]))
    ctx.fill_preserve()
    rgba(ctx, INK)
    ctx.set_line_width(4)
    ctx.stroke()
    if size >= 32:
        candy(ctx, 2, 10, 12, 58)     # yellow star, back left
        candy(ctx, 3, 62, 14, 56)     # green leaf, back right
        candy(ctx, 1, 24, 42, 80)     # red heart in front
        sparkle(ctx, 100, 92, 9)
    else:
        candy(ctx, 1, 10, 12, 108)
    return surf


def main():
    root = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(root, "desktop", "icons"))
    args = ap.parse_args()
    for size in SIZES:
        write_png(draw_icon(size), os.path.join(args.out, "%d.png" % size))
    print("wrote %d icons" % len(SIZES))


if __name__ == "__main__":
    main()
