#!/usr/bin/python3
"""Bitmap fonts (AngelCode BMFont text format + one PNG page each) and the
TrueType font, into Resources/fonts/.

Every font carries printable ASCII, so any label text the game prints
(numbers, "+12", "*3", "09:30", "Level 7") has its glyphs.
"""

import argparse
import os
import shutil
import sys

import cairo

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artlib import FONT, INK, PALETTE, dark, light  # noqa: E402
from make_art import pack, write_png  # noqa: E402

CHARS = [chr(c) for c in range(32, 127)]

# name -> (size, fill, outline, outline width)
STYLES = {
    "font_1": (40, (1.0, 1.0, 1.0), INK, 5),
    "font_2": (38, (1.0, 0.88, 0.3), (0.45, 0.18, 0.1), 5),
    "font_3": (28, (1.0, 1.0, 1.0), (0.8, 0.1, 0.2), 4),
    "font8": (30, (1.0, 0.95, 0.85), (0.55, 0.25, 0.15), 4),
    "bomb_font": (30, (1.0, 1.0, 1.0), (0.75, 0.05, 0.1), 4),
    "Level_fnt": (48, (1.0, 1.0, 1.0), (0.75, 0.2, 0.4), 6),
    "Level_topNumber": (36, (1.0, 0.9, 0.4), (0.4, 0.15, 0.1), 5),
    "level_number": (34, (1.0, 1.0, 1.0), (0.55, 0.15, 0.3), 5),
}
for c, col in PALETTE.items():
    STYLES["CollFont_%d" % c] = (40, light(col, 0.2), dark(col, 0.55), 5)

# The TrueType font: Latin and the Chinese inventory texts.
TTF_SOURCES = [
    ("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "/usr/share/doc/fonts-wqy-microhei/copyright"),
]


def glyph(ch, size, fill, outline, lw):
    probe = cairo.Context(cairo.ImageSurface(cairo.FORMAT_ARGB32, 1, 1))
    probe.select_font_face(FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    probe.set_font_size(size)
    ext = probe.text_extents(ch)
    asc = probe.font_extents()[0]
    pad = lw // 2 + 2
    w = max(1, int(ext.width + 0.999) + 2 * pad) if ch != " " else 1
    h = max(1, int(ext.height + 0.999) + 2 * pad) if ch != " " else 1
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    if ch != " ":
        ctx = cairo.Context(surf)
        ctx.select_font_face(FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
        ctx.set_font_size(size)
        ox, oy = pad - ext.x_bearing, pad - ext.y_bearing
        ctx.move_to(ox, oy)
        ctx.text_path(ch)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.set_source_rgb(*outline)
        ctx.set_line_width(lw)
        ctx.stroke_preserve()
        g = cairo.LinearGradient(0, oy - size * 0.75, 0, oy)
        g.add_color_stop_rgb(0, *light(fill, 0.55))
        g.add_color_stop_rgb(1, *fill)
        ctx.set_source(g)
        ctx.fill()
    surf.flush()
    xoff = int(round(ext.x_bearing)) - pad if ch != " " else 0
    yoff = int(round(asc + ext.y_bearing)) - pad if ch != " " else 0
    return surf, xoff, yoff, int(round(ext.x_advance)) + (lw // 3)


def make_font(out, name, size, fill, outline, lw):
    glyphs = {ch: glyph(ch, size, fill, outline, lw) for ch in CHARS}
    pos, (tw, th) = pack([(g[0].get_width(), g[0].get_height()) for g in glyphs.values()], max_w=512)
    page = cairo.ImageSurface(cairo.FORMAT_ARGB32, tw, th)
    ctx = cairo.Context(page)
    lines_char = []
    for (ch, (s, xo, yo, adv)), (x, y) in zip(glyphs.items(), pos):
        ctx.set_source_surface(s, x, y)
        ctx.paint()
        lines_char.append("char id=%-4d x=%-5d y=%-5d width=%-5d height=%-5d xoffset=%-5d yoffset=%-5d "
                          "xadvance=%-5d page=0  chnl=15" % (ord(ch), x, y, s.get_width(), s.get_height(),
                                                              xo, yo, adv))
    probe = cairo.Context(cairo.ImageSurface(cairo.FORMAT_ARGB32, 1, 1))
    probe.select_font_face(FONT, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    probe.set_font_size(size)
    asc, desc = probe.font_extents()[0:2]
    line_h = int(round(asc + desc))
    write_png(page, os.path.join(out, name + ".png"))
    with open(os.path.join(out, name + ".fnt"), "w") as f:
        f.write('info face="%s" size=%d bold=1 italic=0 charset="" unicode=1 stretchH=100 smooth=1 aa=1 '
                'padding=0,0,0,0 spacing=2,2\n' % (FONT, size))
        f.write("common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0\n"
                % (line_h, int(round(asc)), tw, th))
        f.write('page id=0 file="%s.png"\n' % name)
        f.write("chars count=%d\n" % len(lines_char))
        f.write("\n".join(lines_char) + "\n")
        f.write("kernings count=0\n")


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(root, "Resources", "fonts"))
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for name, style in STYLES.items():
        make_font(args.out, name, *style)
    for ttf, licence in TTF_SOURCES:
        if os.path.exists(ttf):
            shutil.copyfile(ttf, os.path.join(args.out, "w9_BG.TTF"))
            shutil.copyfile(licence, os.path.join(args.out, "w9_BG.LICENSE.txt"))
            break
    else:
        sys.exit("no TrueType source font found; install fonts-wqy-microhei")
    print("wrote %d bitmap fonts and w9_BG.TTF" % len(STYLES))


if __name__ == "__main__":
    main()
