"""Small cairo drawing helpers shared by the content generators."""

import math
import random

import cairo

FONT = "DejaVu Sans"
PALETTE = {
    1: (0.94, 0.22, 0.27),   # red
    2: (1.00, 0.78, 0.10),   # yellow
    3: (0.30, 0.78, 0.22),   # green
    4: (0.18, 0.52, 0.96),   # blue
    5: (0.66, 0.32, 0.92),   # purple
}
INK = (0.36, 0.16, 0.22)      # outline colour of the whole style


def new(w, h):
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    ctx = cairo.Context(surf)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    return surf, ctx


def rng(*seed):
    return random.Random(":".join(str(s) for s in seed))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def light(c, t=0.45):
    return mix(c, (1, 1, 1), t)


def dark(c, t=0.35):
    return mix(c, (0, 0, 0), t)


def rgba(ctx, c, a=1.0):
    ctx.set_source_rgba(c[0], c[1], c[2], a)


def rrect(ctx, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def star_path(ctx, cx, cy, ro, ri, points=5, rot=-math.pi / 2):
    for k in range(points * 2):
        r = ro if k % 2 == 0 else ri
        a = rot + k * math.pi / points
        (ctx.move_to if k == 0 else ctx.line_to)(cx + r * math.cos(a), cy + r * math.sin(a))
    ctx.close_path()


def heart_path(ctx, cx, cy, s):
    ctx.move_to(cx, cy + s * 0.9)
    ctx.curve_to(cx - s * 1.25, cy + s * 0.05, cx - s * 0.85, cy - s * 1.05, cx, cy - s * 0.45)
    ctx.curve_to(cx + s * 0.85, cy - s * 1.05, cx + s * 1.25, cy + s * 0.05, cx, cy + s * 0.9)
    ctx.close_path()


def glossy(ctx, path, c, outline=INK, lw=3.0, cx=None, cy=None, r=None):
    """Fill the current-path builder `path` with a lit ball look."""
    path()
    x1, y1, x2, y2 = ctx.fill_extents()
    cx = (x1 + x2) / 2 if cx is None else cx
    cy = (y1 + y2) / 2 if cy is None else cy
    r = max(x2 - x1, y2 - y1) / 1.6 if r is None else r
    g = cairo.RadialGradient(cx - r * 0.3, cy - r * 0.4, r * 0.1, cx, cy, r * 1.2)
    g.add_color_stop_rgb(0, *light(c, 0.55))
    g.add_color_stop_rgb(0.45, *c)
    g.add_color_stop_rgb(1, *dark(c, 0.35))
    ctx.set_source(g)
    ctx.fill_preserve()
    if outline:
        rgba(ctx, dark(c, 0.55) if outline is True else outline)
        ctx.set_line_width(lw)
        ctx.stroke()
    else:
        ctx.new_path()
    # Highlight: a soft white crescent near the top left.
    ctx.save()
    path()
    ctx.clip()
    hg = cairo.RadialGradient(cx - r * 0.35, cy - r * 0.55, 0, cx - r * 0.35, cy - r * 0.55, r * 0.75)
    hg.add_color_stop_rgba(0, 1, 1, 1, 0.85)
    hg.add_color_stop_rgba(1, 1, 1, 1, 0)
    ctx.set_source(hg)
    ctx.paint()
    ctx.restore()
    ctx.save()
    rgba(ctx, (1, 1, 1), 0.9)
    ctx.translate(cx - r * 0.38, cy - r * 0.45)
    ctx.rotate(-0.6)
    ctx.scale(r * 0.22, r * 0.1)
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.fill()
    ctx.restore()


def fit_font(ctx, text, size, max_w, bold=True):
    ctx.select_font_face(FONT, cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    while size > 6:
        ctx.set_font_size(size)
        if ctx.text_extents(text).x_advance <= max_w:
            break
        size -= 1
    return size


def text(ctx, s, cx, cy, size, fill=(1, 1, 1), outline=INK, max_w=None, lw=None, grad=True, bold=True):
    """Centred text with a thick outline and a light-to-dark fill."""
    if not s:
        return
    lines = s.split("\n")
    if max_w:
        size = min(fit_font(ctx, ln, size, max_w, bold) for ln in lines)
    ctx.select_font_face(FONT, cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    asc, desc = ctx.font_extents()[0:2]
    lh = size * 1.15
    top = cy - lh * len(lines) / 2
    for k, ln in enumerate(lines):
        ext = ctx.text_extents(ln)
        x = cx - ext.x_advance / 2
        y = top + k * lh + lh / 2 + (asc - desc) / 2 - size * 0.05
        ctx.new_path()
        ctx.move_to(x, y)
        ctx.text_path(ln)
        if outline:
            rgba(ctx, outline)
            ctx.set_line_width(lw if lw else max(2.0, size * 0.16))
            ctx.stroke_preserve()
        if grad:
            g = cairo.LinearGradient(0, y - asc, 0, y)
            g.add_color_stop_rgb(0, *light(fill, 0.6))
            g.add_color_stop_rgb(1, *fill)
            ctx.set_source(g)
        else:
            rgba(ctx, fill)
        ctx.fill()


def vgrad(ctx, y0, y1, stops):
    g = cairo.LinearGradient(0, y0, 0, y1)
    for t, c in stops:
        if len(c) == 4:
            g.add_color_stop_rgba(t, *c)
        else:
            g.add_color_stop_rgb(t, *c)
    return g


def soft_circle(ctx, cx, cy, r, c, a=1.0):
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, r)
    g.add_color_stop_rgba(0, c[0], c[1], c[2], a)
    g.add_color_stop_rgba(1, c[0], c[1], c[2], 0)
    ctx.set_source(g)
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.fill()


def sparkle(ctx, cx, cy, r, a=1.0, c=(1, 1, 1)):
    soft_circle(ctx, cx, cy, r * 0.9, c, a * 0.6)
    rgba(ctx, c, a)
    star_path(ctx, cx, cy, r, r * 0.22, 4)
    ctx.fill()


def ease_out(t):
    return 1 - (1 - t) ** 2
