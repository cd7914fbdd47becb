#!/usr/bin/python3
"""Renders every image of manifest.py into Resources/ and packs the sheets.

Usage: make_art.py [--out Resources] [--preview DIR]
Deterministic: the same sources give byte-identical files.
"""

import argparse
import io
import math
import os
import sys

import cairo

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import economy  # noqa: E402
import manifest  # noqa: E402
import mappath  # noqa: E402
from artlib import (INK, PALETTE, dark, ease_out, glossy, heart_path, light, mix, new, rgba, rng,  # noqa: E402
                    rrect, soft_circle, sparkle, star_path, text, vgrad)

TAU = 2 * math.pi


def frac(a):
    n = a.get("n", 1)
    return 0.0 if n <= 1 else a.get("i", 0) / (n - 1)


# ------------------------------------------------------------------ candy shapes
def shape_path(ctx, colour, cx, cy, r):
    def p():
        ctx.new_path()
        if colour == 1:      # heart
            heart_path(ctx, cx, cy + r * 0.05, r * 0.95)
        elif colour == 2:    # star
            star_path(ctx, cx, cy + r * 0.08, r * 1.05, r * 0.55)
        elif colour == 3:    # leaf, tilted so it never reads as the drop
            ctx.save()
            ctx.translate(cx, cy)
            ctx.rotate(math.pi / 4)
            ctx.move_to(0, -r * 1.1)
            ctx.curve_to(r * 0.95, -r * 0.4, r * 0.95, r * 0.4, 0, r * 1.1)
            ctx.curve_to(-r * 0.95, r * 0.4, -r * 0.95, -r * 0.4, 0, -r * 1.1)
            ctx.close_path()
            ctx.restore()
        elif colour == 4:    # drop
            ctx.move_to(cx, cy - r * 1.02)
            ctx.curve_to(cx + r * 0.35, cy - r * 0.5, cx + r * 0.9, cy - r * 0.05, cx + r * 0.85, cy + r * 0.35)
            ctx.arc(cx, cy + r * 0.3, r * 0.85, 0.06, math.pi - 0.06)
            ctx.curve_to(cx - r * 0.9, cy - r * 0.05, cx - r * 0.35, cy - r * 0.5, cx, cy - r * 1.02)
            ctx.close_path()
        else:                # diamond gem
            ctx.move_to(cx, cy - r)
            ctx.line_to(cx + r * 0.9, cy - r * 0.15)
            ctx.line_to(cx, cy + r)
            ctx.line_to(cx - r * 0.9, cy - r * 0.15)
            ctx.close_path()
    return p


def candy_body(ctx, w, h, colour, scale=1.0):
    cx, cy, r = w / 2, h / 2, min(w, h) * 0.43 * scale
    c = PALETTE[colour]
    ctx.save()
    ctx.translate(0, 2)
    rgba(ctx, (0, 0, 0), 0.18)
    shape_path(ctx, colour, cx, cy, r)()
    ctx.fill()
    ctx.restore()
    glossy(ctx, shape_path(ctx, colour, cx, cy, r), c, outline=True, lw=2.5, cx=cx, cy=cy, r=r)
    if colour == 5:  # gem facets
        rgba(ctx, (1, 1, 1), 0.35)
        ctx.set_line_width(1.5)
        ctx.move_to(cx - r * 0.9, cy - r * 0.15)
        ctx.line_to(cx + r * 0.9, cy - r * 0.15)
        ctx.move_to(cx, cy - r)
        ctx.line_to(cx - r * 0.35, cy - r * 0.15)
        ctx.line_to(cx, cy + r)
        ctx.line_to(cx + r * 0.35, cy - r * 0.15)
        ctx.line_to(cx, cy - r)
        ctx.stroke()
    if colour == 3:  # leaf vein
        rgba(ctx, dark(c, 0.3), 0.6)
        ctx.set_line_width(2)
        ctx.move_to(cx + r * 0.5, cy - r * 0.5)
        ctx.curve_to(cx + r * 0.1, cy - r * 0.2, cx - r * 0.1, cy + r * 0.1, cx - r * 0.55, cy + r * 0.55)
        ctx.stroke()
    return cx, cy, r


def draw_candy(ctx, w, h, colour, syrup=False, bomb=False, drip=False):
    cx, cy, r = candy_body(ctx, w, h, colour, 0.92 if bomb else 1.0)
    if syrup:
        # Amber syrup glaze over the candy, with drips.
        ctx.save()
        rgba(ctx, (1.0, 0.7, 0.15), 0.32)
        ctx.arc(cx, cy, r * 1.08, 0, TAU)
        ctx.fill()
        rgba(ctx, (0.9, 0.5, 0.05), 0.9)
        ctx.set_line_width(3)
        ctx.arc(cx, cy, r * 1.08, 0, TAU)
        ctx.stroke()
        rr = rng("syrup", colour, drip)
        for k in range(4 if drip else 3):
            x = cx + (k - 1.5) * r * 0.55 + rr.uniform(-3, 3)
            ln = rr.uniform(0.3, 0.6) * r
            rgba(ctx, (1.0, 0.62, 0.1), 0.9)
            ctx.move_to(x - 4, cy + r * 0.75)
            ctx.line_to(x - 3, cy + r * 0.75 + ln)
            ctx.arc(x, cy + r * 0.75 + ln, 3, math.pi, 0)
            ctx.line_to(x + 4, cy + r * 0.75)
            ctx.fill()
        rgba(ctx, (1, 1, 1), 0.7)
        ctx.set_line_width(3)
        ctx.arc(cx, cy, r * 0.85, math.pi * 1.1, math.pi * 1.45)
        ctx.stroke()
        ctx.restore()
    if bomb:
        # A dark fused ring around the candy; the count is drawn by the game.
        rgba(ctx, (0.15, 0.12, 0.2), 0.85)
        ctx.set_line_width(5)
        ctx.arc(cx, cy, r * 1.05, 0, TAU)
        ctx.stroke()
        for k in range(8):
            a = k * TAU / 8
            ctx.arc(cx + math.cos(a) * r * 1.05, cy + math.sin(a) * r * 1.05, 3.2, 0, TAU)
            ctx.fill()
        rgba(ctx, (0.15, 0.12, 0.2), 0.55)
        ctx.arc(cx, cy, r * 0.42, 0, TAU)
        ctx.fill()
        ctx.set_line_width(3)
        rgba(ctx, (0.5, 0.35, 0.2))
        ctx.move_to(cx + r * 0.7, cy - r * 0.7)
        ctx.curve_to(cx + r * 0.9, cy - r * 1.0, cx + r * 1.1, cy - r * 0.9, cx + r * 1.05, cy - r * 1.15)
        ctx.stroke()
        sparkle(ctx, cx + r * 1.05, cy - r * 1.15, 7, 1, (1, 0.8, 0.2))


def draw_machine(ctx, w, h, colour, charge=0, shake=False, i=0, n=1):
    c = PALETTE[colour]
    if shake:
        t = i / max(1, n - 1)
        ctx.translate(w / 2, h / 2)
        ctx.rotate(math.sin(t * TAU * 2) * 0.12 * (1 - t))
        s = 1 + 0.12 * math.sin(t * math.pi)
        ctx.scale(s, s)
        ctx.translate(-w / 2, -h / 2)
    # A candy dispenser: glass dome on a coloured base.
    base = (0.96, 0.96, 1.0)
    rrect(ctx, 10, h * 0.55, w - 20, h * 0.38, 8)
    ctx.set_source(vgrad(ctx, h * 0.55, h * 0.93, [(0, light(c, 0.2)), (1, dark(c, 0.3))]))
    ctx.fill_preserve()
    rgba(ctx, dark(c, 0.55))
    ctx.set_line_width(2.5)
    ctx.stroke()
    rgba(ctx, (1, 1, 1), 0.85)
    rrect(ctx, w / 2 - 8, h * 0.66, 16, 10, 3)
    ctx.fill()
    cx, cy, r = w / 2, h * 0.38, w * 0.3
    soft_circle(ctx, cx, cy, r * 1.1, light(c, 0.5), 0.3)
    ctx.arc(cx, cy, r, 0, TAU)
    rgba(ctx, base, 0.35)
    ctx.fill_preserve()
    rgba(ctx, dark(c, 0.45))
    ctx.set_line_width(2.5)
    ctx.stroke()
    # Candies inside: more when charged.
    rr = rng("machine", colour)
    for k in range(3 + charge * 3):
        a = rr.uniform(0, TAU)
        d = rr.uniform(0, r * 0.6)
        x, y = cx + math.cos(a) * d, cy + math.sin(a) * d * 0.7 + r * 0.2
        glossy(ctx, shape_path(ctx, colour, x, y, 6.5), c, outline=True, lw=1.2)
    rgba(ctx, (1, 1, 1), 0.8)
    ctx.set_line_width(3)
    ctx.arc(cx, cy, r * 0.8, math.pi * 1.15, math.pi * 1.45)
    ctx.stroke()
    # Charge lamps.
    for k in range(3):
        x = w / 2 + (k - 1) * 14
        on = k < charge + 1 and charge > 0 or (charge == 0 and k == 0 and False)
        ctx.arc(x, h * 0.85, 4.5, 0, TAU)
        rgba(ctx, (1.0, 0.95, 0.4) if on else (0.35, 0.3, 0.35))
        ctx.fill()


def draw_burst(ctx, w, h, colour, i=0, n=6):
    t = (i + 1) / n
    c = PALETTE[colour]
    cx, cy = w / 2, h / 2
    soft_circle(ctx, cx, cy, w * 0.45 * ease_out(t), light(c, 0.6), 0.8 * (1 - t))
    rr = rng("burst", colour)
    for k in range(9):
        a = k * TAU / 9 + rr.uniform(-0.2, 0.2)
        d = w * 0.1 + w * 0.36 * ease_out(t)
        x, y = cx + math.cos(a) * d, cy + math.sin(a) * d
        s = (1 - t) * 9 + 2
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate(a + t * 3)
        rgba(ctx, light(c, 0.15), 1 - t * 0.7)
        star_path(ctx, 0, 0, s, s * 0.5, 5) if k % 2 else ctx.arc(0, 0, s * 0.7, 0, TAU)
        ctx.fill()
        ctx.restore()
    sparkle(ctx, cx, cy, w * 0.3 * (1 - t) + 4, 1 - t)


def draw_cake(ctx, w, h, stage):
    # Layered cake: 1, 2 or 3 tiers, each with icing.
    tiers = stage
    cols = [(1.0, 0.72, 0.82), (0.98, 0.85, 0.55), (0.75, 0.55, 0.95)]
    bottom = h - 8
    tw = w - 14
    th = (h - 24) / 3.2
    for k in range(tiers):
        x = (w - tw) / 2
        y = bottom - th
        rrect(ctx, x, y, tw, th, 6)
        ctx.set_source(vgrad(ctx, y, y + th, [(0, (0.98, 0.9, 0.78)), (1, (0.85, 0.62, 0.42))]))
        ctx.fill_preserve()
        rgba(ctx, INK)
        ctx.set_line_width(2)
        ctx.stroke()
        c = cols[k]
        ctx.new_path()
        ctx.move_to(x, y + 4)
        for j in range(6):
            xx = x + tw * (j + 0.5) / 6
            ctx.line_to(xx - tw / 14, y + 4)
            ctx.curve_to(xx - tw / 14, y + 14, xx + tw / 14, y + 14, xx + tw / 14, y + 4)
        ctx.line_to(x + tw, y + 4)
        ctx.arc(x + tw - 4, y + 4, 4, 0, -math.pi / 2) if False else ctx.line_to(x + tw, y)
        ctx.line_to(x, y)
        ctx.close_path()
        rgba(ctx, c)
        ctx.fill()
        bottom = y + 2
        tw -= 14
    # Cherry on top, stage count marker.
    ctx.arc(w / 2, bottom - 5, 6, 0, TAU)
    glossy(ctx, lambda: (ctx.new_path(), ctx.arc(w / 2, bottom - 5, 6.5, 0, TAU)), (0.9, 0.1, 0.2), True, 1.5)


def draw_pitaya(ctx, w, h):
    cx, cy, r = w / 2, h / 2 + 3, w * 0.36
    pink = (0.95, 0.25, 0.55)
    glossy(ctx, lambda: (ctx.new_path(), ctx.save(), ctx.translate(cx, cy), ctx.scale(1, 1.15),
                         ctx.arc(0, 0, r, 0, TAU), ctx.restore()), pink, True, 2.5, cx, cy, r)
    # Green scales.
    for k in range(7):
        a = -math.pi / 2 + (k - 3) * 0.75
        x, y = cx + math.cos(a) * r * 0.85, cy + math.sin(a) * r * 1.0
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate(a + math.pi / 2)
        ctx.move_to(-5, 4)
        ctx.curve_to(-3, -6, 3, -6, 5, 4)
        rgba(ctx, (0.45, 0.82, 0.25))
        ctx.fill()
        ctx.restore()
    for k in (-1, 1):
        ctx.move_to(cx, cy - r * 1.05)
        ctx.curve_to(cx + k * 8, cy - r * 1.5, cx + k * 14, cy - r * 1.4, cx + k * 16, cy - r * 1.55)
        rgba(ctx, (0.35, 0.72, 0.2))
        ctx.set_line_width(4)
        ctx.stroke()


def draw_bee(ctx, w, h, stage=0, i=0, n=1):
    t = frac({"i": i, "n": n})
    cx, cy = w / 2, h / 2 + 4
    # Hive behind the bee; it gets more honey with the stage.
    hive = (1.0, 0.78, 0.25)
    for k in range(4):
        y = cy + 18 - k * 10
        ww = 30 - abs(k - 1.2) * 5
        rrect(ctx, cx - ww, y - 6, ww * 2, 12, 6)
        ctx.set_source(vgrad(ctx, y - 6, y + 6, [(0, light(hive, 0.3)), (1, dark(hive, 0.2))]))
        ctx.fill_preserve()
        rgba(ctx, dark(hive, 0.5))
        ctx.set_line_width(1.5)
        ctx.stroke()
    rgba(ctx, (0.35, 0.2, 0.1))
    ctx.arc(cx, cy + 12, 5, 0, TAU)
    ctx.fill()
    for k in range(stage):
        soft_circle(ctx, cx - 16 + k * 32, cy + 22, 9, (1.0, 0.6, 0.05), 0.9)
    # The bee, flying in a small loop.
    bx = cx + math.cos(t * TAU) * 10
    by = cy - 20 + math.sin(t * TAU * 2) * 4
    flap = abs(math.sin(t * TAU * 3))
    for s in (-1, 1):
        ctx.save()
        ctx.translate(bx + s * 4, by - 6)
        ctx.rotate(s * (0.5 + flap * 0.5))
        ctx.scale(1, 0.6)
        ctx.arc(s * 8, 0, 8, 0, TAU)
        rgba(ctx, (0.85, 0.95, 1.0), 0.85)
        ctx.fill_preserve()
        rgba(ctx, (0.4, 0.5, 0.7))
        ctx.set_line_width(1)
        ctx.stroke()
        ctx.restore()
    def bee_body():
        ctx.new_path()
        ctx.save()
        ctx.translate(bx, by)
        ctx.scale(1.3, 1)
        ctx.arc(0, 0, 9, 0, TAU)
        ctx.restore()
    bee_body()
    rgba(ctx, (1.0, 0.82, 0.1))
    ctx.fill()
    bee_body()
    ctx.clip()
    rgba(ctx, (0.2, 0.15, 0.1))
    for k in (-4, 3):
        ctx.rectangle(bx + k, by - 10, 3.5, 20)
    ctx.fill()
    ctx.reset_clip()
    bee_body()
    rgba(ctx, INK)
    ctx.set_line_width(1.5)
    ctx.stroke()
    rgba(ctx, (0.1, 0.1, 0.1))
    ctx.arc(bx + 8, by - 2, 1.8, 0, TAU)
    ctx.fill()


def draw_stone(ctx, w, h):
    rr = rng("stone")
    pts = []
    for k in range(9):
        a = k * TAU / 9
        d = w * rr.uniform(0.38, 0.46)
        pts.append((w / 2 + math.cos(a) * d, h / 2 + math.sin(a) * d))

    def p():
        ctx.new_path()
        ctx.move_to(*pts[0])
        for q in pts[1:]:
            ctx.line_to(*q)
        ctx.close_path()
    glossy(ctx, p, (0.6, 0.52, 0.56), True, 3)
    # Chocolate-stone look: cracks and chips.
    rgba(ctx, (0.35, 0.28, 0.32), 0.8)
    ctx.set_line_width(2)
    ctx.move_to(w * 0.3, h * 0.35)
    ctx.line_to(w * 0.45, h * 0.5)
    ctx.line_to(w * 0.4, h * 0.7)
    ctx.move_to(w * 0.45, h * 0.5)
    ctx.line_to(w * 0.68, h * 0.55)
    ctx.stroke()


def draw_ice(ctx, w, h):
    rrect(ctx, 3, 3, w - 6, h - 6, 10)
    ctx.set_source(vgrad(ctx, 0, h, [(0, (0.85, 0.96, 1.0, 0.75)), (1, (0.5, 0.78, 0.98, 0.6))]))
    ctx.fill_preserve()
    rgba(ctx, (1, 1, 1), 0.95)
    ctx.set_line_width(3)
    ctx.stroke()
    rgba(ctx, (1, 1, 1), 0.8)
    ctx.set_line_width(4)
    ctx.move_to(12, 22)
    ctx.line_to(22, 12)
    ctx.move_to(12, 34)
    ctx.line_to(34, 12)
    ctx.stroke()
    rgba(ctx, (0.4, 0.65, 0.9), 0.6)
    ctx.set_line_width(1.5)
    ctx.move_to(w - 12, h - 30)
    ctx.line_to(w - 25, h - 18)
    ctx.line_to(w - 20, h - 10)
    ctx.stroke()


def draw_syrup(ctx, w, h):
    rr = rng("syrupcell")
    ctx.new_path()
    for k in range(14):
        a = k * TAU / 14
        d = w * rr.uniform(0.4, 0.48)
        ctx.line_to(w / 2 + math.cos(a) * d, h / 2 + math.sin(a) * d)
    ctx.close_path()
    g = cairo.RadialGradient(w * 0.4, h * 0.4, 2, w / 2, h / 2, w / 2)
    g.add_color_stop_rgba(0, 1.0, 0.85, 0.4, 0.95)
    g.add_color_stop_rgba(1, 0.9, 0.55, 0.05, 0.9)
    ctx.set_source(g)
    ctx.fill()
    rgba(ctx, (1, 1, 1), 0.6)
    ctx.arc(w * 0.35, h * 0.32, 5, 0, TAU)
    ctx.fill()


def draw_blank(ctx, w, h):
    pass


def draw_lolly(ctx, w, h, layers=0):
    # The peanut candy, wrapped in `layers` sugar layers.
    cx, cy = w / 2, h / 2
    if layers == 0:
        for s in (-1, 1):
            glossy(ctx, lambda s=s: (ctx.new_path(), ctx.arc(cx + s * 11, cy + s * 4, 16, 0, TAU)),
                   (0.86, 0.62, 0.32), True, 2.5)
        rgba(ctx, dark((0.86, 0.62, 0.32), 0.3), 0.6)
        for k in range(6):
            ctx.arc(cx - 14 + k * 6, cy - 4 + (k % 2) * 8, 1.6, 0, TAU)
            ctx.fill()
        return
    wrap = [(1.0, 0.8, 0.85), (0.8, 0.9, 1.0), (0.9, 1.0, 0.8)][layers - 1]
    for s in (-1, 1):  # twisted wrapper ends
        ctx.move_to(cx + s * 20, cy)
        ctx.line_to(cx + s * 37, cy - 14)
        ctx.line_to(cx + s * 33, cy)
        ctx.line_to(cx + s * 37, cy + 14)
        ctx.close_path()
        rgba(ctx, wrap)
        ctx.fill_preserve()
        rgba(ctx, dark(wrap, 0.45))
        ctx.set_line_width(2)
        ctx.stroke()
    glossy(ctx, lambda: (ctx.new_path(), rrect(ctx, cx - 25, cy - 21, 50, 42, 18)), wrap, True, 2.5)
    rgba(ctx, dark(wrap, 0.3), 0.8)
    ctx.set_line_width(4)
    for k in range(layers):
        ctx.move_to(cx - 12 + k * 12, cy - 20)
        ctx.line_to(cx - 18 + k * 12, cy + 20)
    ctx.stroke()
    text(ctx, str(layers), cx + 14, cy + 11, 16, (1, 1, 1), INK)


def draw_monster(ctx, w, h, weak=False, eat=False, wobble=False, i=0, n=1):
    t = frac({"i": i, "n": n})
    cx, cy = w / 2, h / 2 + 3
    body = (0.55, 0.8, 0.3) if not weak else (0.7, 0.72, 0.78)
    sq = 1 + (0.08 * math.sin(t * TAU) if wobble else 0)
    mouth = math.sin(t * math.pi) if eat else 0.25

    def p():
        ctx.new_path()
        ctx.save()
        ctx.translate(cx, cy)
        ctx.scale(1 / sq, sq)
        ctx.arc(0, 0, w * 0.38, math.pi, 0)
        for k in range(4):
            x = w * 0.38 - k * w * 0.19
            ctx.curve_to(x, w * 0.38, x - w * 0.1, w * 0.25, x - w * 0.19, w * 0.38)
        ctx.close_path()
        ctx.restore()
    glossy(ctx, p, body, True, 2.5, cx, cy, w * 0.38)
    # Horns, eyes and mouth.
    for s in (-1, 1):
        ctx.move_to(cx + s * 14, cy - 24)
        ctx.line_to(cx + s * 22, cy - 36)
        ctx.line_to(cx + s * 24, cy - 20)
        rgba(ctx, (1.0, 0.9, 0.6))
        ctx.fill()
        ctx.arc(cx + s * 10, cy - 8, 7, 0, TAU)
        rgba(ctx, (1, 1, 1))
        ctx.fill()
        if weak:
            rgba(ctx, INK)
            ctx.set_line_width(2)
            ctx.move_to(cx + s * 10 - 4, cy - 12)
            ctx.line_to(cx + s * 10 + 4, cy - 4)
            ctx.move_to(cx + s * 10 + 4, cy - 12)
            ctx.line_to(cx + s * 10 - 4, cy - 4)
            ctx.stroke()
        else:
            rgba(ctx, (0.1, 0.05, 0.1))
            ctx.arc(cx + s * 10 + 1.5, cy - 7, 3.5, 0, TAU)
            ctx.fill()
    ctx.save()
    ctx.translate(cx, cy + 10)
    ctx.scale(1, 0.3 + mouth * 0.9)
    ctx.arc(0, 0, 12, 0, math.pi)
    ctx.restore()
    rgba(ctx, (0.55, 0.1, 0.2))
    ctx.fill()
    rgba(ctx, (1, 1, 1))
    for s in (-1, 1):
        ctx.move_to(cx + s * 7, cy + 10)
        ctx.line_to(cx + s * 4, cy + 15)
        ctx.line_to(cx + s * 1, cy + 10)
        ctx.fill()


def draw_jam(ctx, w, h):
    rrect(ctx, 1, 1, w - 2, h - 2, 12)
    ctx.set_source(vgrad(ctx, 0, h, [(0, (0.98, 0.35, 0.5, 0.78)), (1, (0.78, 0.08, 0.25, 0.78))]))
    ctx.fill()
    rr = rng("jam")
    for k in range(5):
        rgba(ctx, (1, 0.8, 0.85), 0.45)
        ctx.arc(rr.uniform(10, w - 10), rr.uniform(10, h - 10), rr.uniform(2, 5), 0, TAU)
        ctx.fill()


def draw_jam_jar(ctx, w, h):
    rrect(ctx, 12, 18, w - 24, h - 24, 10)
    ctx.set_source(vgrad(ctx, 18, h, [(0, (1.0, 0.4, 0.5)), (1, (0.7, 0.05, 0.2))]))
    ctx.fill_preserve()
    rgba(ctx, INK)
    ctx.set_line_width(2.5)
    ctx.stroke()
    rrect(ctx, 16, 8, w - 32, 14, 4)
    ctx.set_source(vgrad(ctx, 8, 22, [(0, (1.0, 0.95, 0.95)), (1, (0.85, 0.75, 0.8))]))
    ctx.fill_preserve()
    rgba(ctx, INK)
    ctx.stroke()
    rgba(ctx, (1, 1, 1), 0.9)
    rrect(ctx, 22, 34, w - 44, 22, 6)
    ctx.fill()
    heart_path(ctx, w / 2, 46, 7)
    rgba(ctx, (0.9, 0.15, 0.3))
    ctx.fill()
    rgba(ctx, (1, 1, 1), 0.6)
    ctx.set_line_width(3)
    ctx.move_to(18, 26)
    ctx.line_to(18, h - 14)
    ctx.stroke()


def arrow_path(ctx, w, h, dir):
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.rotate({"down": 0, "left": math.pi / 2, "up": math.pi, "right": -math.pi / 2}[dir])
    s = min(w, h) / 2 - 2
    if dir in ("left", "right"):
        s = max(w, h) / 2 - 2
    ctx.new_path()
    ctx.move_to(-s * 0.35, -s)
    ctx.line_to(s * 0.35, -s)
    ctx.line_to(s * 0.35, 0)
    ctx.line_to(s * 0.8, 0)
    ctx.line_to(0, s)
    ctx.line_to(-s * 0.8, 0)
    ctx.line_to(-s * 0.35, 0)
    ctx.close_path()
    ctx.restore()


def draw_arrow(ctx, w, h, dir="down", colour=(1, 0.6, 0.2)):
    glossy(ctx, lambda: arrow_path(ctx, w, h, dir), colour, INK, 2.5)


def draw_dot(ctx, w, h, colour=(1, 1, 1)):
    soft_circle(ctx, w / 2, h / 2, w / 2, colour, 0.6)
    ctx.arc(w / 2, h / 2, w * 0.28, 0, TAU)
    rgba(ctx, colour)
    ctx.fill()


def draw_hint_glow(ctx, w, h, colour=(1, 0.9, 0.35)):
    # Lights the whole cell behind a hinted piece: a warm glow and a bright rim.
    cx, cy = w / 2, h / 2
    soft_circle(ctx, cx, cy, w * 0.5, colour, 0.85)
    rrect(ctx, 3, 3, w - 6, h - 6, 12)
    rgba(ctx, light(colour, 0.6), 0.95)
    ctx.set_line_width(4)
    ctx.stroke()


def draw_select_ring(ctx, w, h, i=0, n=6):
    t = i / n
    cx, cy = w / 2, h / 2
    ctx.set_line_width(5)
    for k in range(12):
        a = k * TAU / 12 + t * TAU / 12 * 2
        rgba(ctx, (1.0, 0.95, 0.4), 0.35 + 0.65 * ((k + i) % 3 == 0))
        ctx.arc(cx, cy, w * 0.43, a, a + TAU / 24)
        ctx.stroke()
    sparkle(ctx, cx + math.cos(t * TAU) * w * 0.43, cy + math.sin(t * TAU) * w * 0.43, 9)


def draw_frame_edge(ctx, w, h):
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(vgrad(ctx, 0, h, [(0, (1.0, 0.85, 0.92)), (0.5, (0.95, 0.55, 0.7)), (1, (0.7, 0.3, 0.45))]))
    ctx.fill()


def draw_frame_corner(ctx, w, h):
    ctx.arc(w / 2, h / 2, w / 2, 0, TAU)
    g = cairo.RadialGradient(w * 0.4, h * 0.4, 1, w / 2, h / 2, w / 2)
    g.add_color_stop_rgb(0, 1.0, 0.85, 0.92)
    g.add_color_stop_rgb(1, 0.7, 0.3, 0.45)
    ctx.set_source(g)
    ctx.fill()


def draw_marker(ctx, w, h, kind):
    cx, cy = w / 2, h / 2
    if kind == "colour":
        # It lies under the candy that stands on it, so all of it that shows is
        # what reaches past a candy: a rainbow ring of every candy colour on a
        # white glow, with sparkles in the corners.
        soft_circle(ctx, cx, cy, w * 0.5, (1, 1, 1), 0.95)
        ro, ri = w * 0.5 - 1, w * 0.5 - 9
        for k in range(10):
            a0, a1 = k * TAU / 10 - TAU / 4, (k + 1) * TAU / 10 - TAU / 4
            ctx.new_path()
            ctx.arc(cx, cy, ro, a0, a1)
            ctx.arc_negative(cx, cy, ri, a1, a0)
            ctx.close_path()
            rgba(ctx, PALETTE[k % 5 + 1])
            ctx.fill()
        rgba(ctx, (1, 1, 1), 0.9)
        ctx.set_line_width(1.5)
        for r in (ro, ri):
            ctx.new_path()
            ctx.arc(cx, cy, r, 0, TAU)
            ctx.stroke()
        for sx, sy in ((0.12, 0.12), (0.88, 0.12), (0.12, 0.88), (0.88, 0.88)):
            sparkle(ctx, w * sx, h * sy, 8)
        return
    soft_circle(ctx, cx, cy, w * 0.5, (1, 1, 0.75), 0.7)
    r = w * 0.36
    base = {"row": (1.0, 0.45, 0.6), "col": (0.35, 0.65, 1.0), "cross": (1.0, 0.65, 0.2)}[kind]
    glossy(ctx, lambda: (ctx.new_path(), ctx.arc(cx, cy, r, 0, TAU)), (1, 0.97, 0.95), dark(base, 0.3), 2.5,
           cx, cy, r)
    # Stripes in the direction the marker sweeps.
    ctx.save()
    ctx.arc(cx, cy, r - 1.5, 0, TAU)
    ctx.clip()
    rgba(ctx, base, 0.9)
    for k in (-2, 0, 2):
        if kind in ("row", "cross"):
            ctx.rectangle(cx - r, cy + k * r * 0.28 - r * 0.1, 2 * r, r * 0.2)
        if kind in ("col", "cross"):
            ctx.rectangle(cx + k * r * 0.28 - r * 0.1, cy - r, r * 0.2, 2 * r)
    ctx.fill()
    hg = cairo.RadialGradient(cx - r * 0.35, cy - r * 0.45, 0, cx - r * 0.35, cy - r * 0.45, r * 0.7)
    hg.add_color_stop_rgba(0, 1, 1, 1, 0.8)
    hg.add_color_stop_rgba(1, 1, 1, 1, 0)
    ctx.set_source(hg)
    ctx.paint()
    ctx.restore()
    if kind == "cross":
        sparkle(ctx, cx, cy, 12)


def draw_bubble(ctx, w, h):
    cx, cy, r = w / 2, h / 2, w * 0.45
    g = cairo.RadialGradient(cx, cy, r * 0.6, cx, cy, r)
    g.add_color_stop_rgba(0, 0.7, 0.9, 1.0, 0.15)
    g.add_color_stop_rgba(1, 0.6, 0.8, 1.0, 0.7)
    ctx.set_source(g)
    ctx.arc(cx, cy, r, 0, TAU)
    ctx.fill()
    for k, c in enumerate(PALETTE.values()):
        rgba(ctx, c, 0.45)
        ctx.set_line_width(2)
        ctx.arc(cx, cy, r - 1 - k * 0.8, k, k + 1.3)
        ctx.stroke()
    rgba(ctx, (1, 1, 1), 0.9)
    ctx.set_line_width(4)
    ctx.arc(cx, cy, r * 0.7, math.pi * 1.1, math.pi * 1.4)
    ctx.stroke()


# ------------------------------------------------------------------ generic effects
def draw_flash(ctx, w, h, colour=(1, 1, 0.7), i=0, n=5):
    t = (i + 1) / n
    cx, cy = w / 2, h / 2
    soft_circle(ctx, cx, cy, w * 0.5 * ease_out(t), colour, 1 - t * 0.8)
    ctx.set_line_width(4 * (1 - t) + 1)
    rgba(ctx, (1, 1, 1), 1 - t)
    ctx.arc(cx, cy, w * 0.45 * ease_out(t), 0, TAU)
    ctx.stroke()
    for k in range(8):
        a = k * TAU / 8 + t
        d0, d1 = w * 0.15 * t, w * 0.48 * ease_out(t)
        rgba(ctx, colour, 1 - t)
        ctx.set_line_width(3)
        ctx.move_to(cx + math.cos(a) * d0, cy + math.sin(a) * d0)
        ctx.line_to(cx + math.cos(a) * d1, cy + math.sin(a) * d1)
        ctx.stroke()


def draw_bubble_pop(ctx, w, h, i=0, n=6):
    t = (i + 1) / n
    cx, cy = w / 2, h / 2
    rgba(ctx, (0.7, 0.9, 1.0), 1 - t)
    ctx.set_line_width(3)
    ctx.arc(cx, cy, w * 0.2 + w * 0.25 * t, 0, TAU)
    ctx.stroke()
    for k in range(10):
        a = k * TAU / 10
        d = w * 0.2 + w * 0.28 * ease_out(t)
        rgba(ctx, PALETTE[k % 5 + 1], 1 - t * 0.8)
        ctx.arc(cx + math.cos(a) * d, cy + math.sin(a) * d, 5 * (1 - t) + 1.5, 0, TAU)
        ctx.fill()


def draw_shards(ctx, w, h, colour, i=0, n=6):
    t = (i + 1) / n
    cx, cy = w / 2, h / 2
    rr = rng("shards", colour)
    soft_circle(ctx, cx, cy, w * 0.4, light(colour, 0.5), 0.5 * (1 - t))
    for k in range(10):
        a = rr.uniform(0, TAU)
        d = w * 0.05 + w * 0.38 * ease_out(t) * rr.uniform(0.6, 1)
        x, y = cx + math.cos(a) * d, cy + math.sin(a) * d + 10 * t * t
        s = rr.uniform(5, 10) * (1 - t * 0.5)
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate(rr.uniform(0, TAU) + t * 4)
        ctx.move_to(-s, -s * 0.4)
        ctx.line_to(s * 0.8, -s * 0.7)
        ctx.line_to(s * 0.3, s)
        ctx.close_path()
        rgba(ctx, colour, 1 - t * 0.7)
        ctx.fill_preserve()
        rgba(ctx, (1, 1, 1), 0.7 * (1 - t))
        ctx.set_line_width(1.2)
        ctx.stroke()
        ctx.restore()


def draw_twinkle(ctx, w, h, i=0, n=5):
    t = i / n
    for k in range(3):
        a = t * TAU + k * TAU / 3
        sparkle(ctx, w / 2 + math.cos(a) * w * 0.3, h / 2 + math.sin(a) * h * 0.3,
                6 + 5 * abs(math.sin(t * math.pi + k)), 1, (1, 0.95, 0.5))


def draw_splash(ctx, w, h, colour, i=0, n=4):
    t = (i + 1) / n
    cx, cy = w / 2, h / 2
    rr = rng("splash", colour)
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(1, 0.8)
    rgba(ctx, colour, 0.8 * (1 - t * 0.6))
    ctx.arc(0, 0, w * 0.18 + w * 0.12 * t, 0, TAU)
    ctx.fill()
    ctx.restore()
    for k in range(8):
        a = k * TAU / 8 + rr.uniform(-0.2, 0.2)
        d = w * 0.18 + w * 0.28 * ease_out(t)
        rgba(ctx, light(colour, 0.15), 1 - t * 0.7)
        ctx.arc(cx + math.cos(a) * d, cy + math.sin(a) * d * 0.8, 6 * (1 - t) + 2, 0, TAU)
        ctx.fill()


def draw_explosion(ctx, w, h, big=False, i=0, n=7):
    t = (i + 1) / n
    cx, cy = w / 2, h / 2
    soft_circle(ctx, cx, cy, w * 0.5 * ease_out(t), (1.0, 0.95, 0.6), 1 - t * 0.5)
    rr = rng("boom", big)
    for k in range(14):
        a = rr.uniform(0, TAU)
        d = w * 0.1 + w * 0.3 * ease_out(t) * rr.uniform(0.5, 1)
        r = w * rr.uniform(0.08, 0.15) * (1.2 - t * 0.6)
        c = mix((1.0, 0.6, 0.1), (0.5, 0.45, 0.5), t)
        soft_circle(ctx, cx + math.cos(a) * d, cy + math.sin(a) * d, r * 1.5, c, 0.95 * (1 - t * 0.7))
    if t < 0.6:
        rgba(ctx, (1, 1, 1), 1 - t / 0.6)
        star_path(ctx, cx, cy, w * 0.45 * ease_out(t) + 5, w * 0.12, 8)
        ctx.fill()


def draw_dust(ctx, w, h, i=0, n=7):
    t = (i + 1) / n
    cx, cy = w / 2, h / 2
    rr = rng("dust")
    for k in range(9):
        a = rr.uniform(0, TAU)
        d = w * 0.1 + w * 0.3 * ease_out(t)
        soft_circle(ctx, cx + math.cos(a) * d, cy + math.sin(a) * d - t * 10, w * 0.14, (0.95, 0.88, 0.75),
                    0.9 * (1 - t))
    sparkle(ctx, cx, cy, w * 0.25 * (1 - t) + 3, 1 - t)


def draw_cream_swirl(ctx, w, h, i=0, n=6):
    t = (i + 1) / n
    cx, cy = w / 2, h / 2
    ctx.set_line_width(9 * (1 - t * 0.5))
    for k in range(3):
        rgba(ctx, [(1, 1, 1), (1.0, 0.8, 0.88), (1.0, 0.95, 0.8)][k], 1 - t * 0.6)
        ctx.arc(cx, cy, w * (0.12 + 0.12 * k) * (0.6 + t * 0.6), t * 5 + k * 2, t * 5 + k * 2 + 3.5)
        ctx.stroke()
    sparkle(ctx, cx + w * 0.3 * math.cos(t * 6), cy + w * 0.3 * math.sin(t * 6), 8, 1 - t * 0.5)


def draw_sparkle_ring(ctx, w, h, colour=(1, 1, 0.7), i=0, n=4):
    t = (i + 1) / n
    cx, cy = w / 2, h / 2
    rgba(ctx, colour, 0.9 * (1 - t * 0.6))
    ctx.set_line_width(5 * (1 - t) + 1)
    ctx.arc(cx, cy, w * 0.15 + w * 0.3 * ease_out(t), 0, TAU)
    ctx.stroke()
    for k in range(6):
        a = k * TAU / 6 + t * 1.5
        d = w * 0.15 + w * 0.3 * ease_out(t)
        sparkle(ctx, cx + math.cos(a) * d, cy + math.sin(a) * d, 8 * (1 - t) + 3, 1 - t * 0.5, colour)


def draw_glow(ctx, w, h, i=0, n=6):
    t = i / max(1, n - 1)
    soft_circle(ctx, w / 2, h / 2, w * 0.5, (1.0, 0.95, 0.55), 0.35 + 0.55 * t)
    rgba(ctx, (1, 1, 0.8), 0.3 + 0.5 * t)
    ctx.set_line_width(3)
    rrect(ctx, 6, 6, w - 12, h - 12, 14)
    ctx.stroke()


def draw_star_burst(ctx, w, h, i=0, n=9):
    t = (i + 1) / n
    cx, cy = w / 2, h / 2
    soft_circle(ctx, cx, cy, w * 0.5 * ease_out(t), (1.0, 0.9, 0.4), 0.9 * (1 - t))
    for k in range(8):
        a = k * TAU / 8 + t * 0.8
        d = w * 0.42 * ease_out(t)
        ctx.save()
        ctx.translate(cx + math.cos(a) * d, cy + math.sin(a) * d)
        ctx.rotate(t * 3 + k)
        rgba(ctx, (1.0, 0.85, 0.2), 1 - t * 0.8)
        star_path(ctx, 0, 0, 8 * (1 - t) + 3, (8 * (1 - t) + 3) * 0.45)
        ctx.fill()
        ctx.restore()
    sparkle(ctx, cx, cy, w * 0.3 * (1 - t) + 2, 1 - t)


def draw_beam(ctx, w, h, vertical=True, colour=(1, 1, 0.75)):
    g = cairo.LinearGradient(0, 0, w, 0)
    g.add_color_stop_rgba(0, colour[0], colour[1], colour[2], 0)
    g.add_color_stop_rgba(0.35, colour[0], colour[1], colour[2], 0.8)
    g.add_color_stop_rgba(0.5, 1, 1, 1, 1)
    g.add_color_stop_rgba(0.65, colour[0], colour[1], colour[2], 0.8)
    g.add_color_stop_rgba(1, colour[0], colour[1], colour[2], 0)
    ctx.set_source(g)
    ctx.rectangle(0, 0, w, h)
    ctx.fill()
    ctx.set_operator(cairo.OPERATOR_DEST_IN)
    ctx.set_source(vgrad(ctx, 0, h, [(0, (0, 0, 0, 1)), (0.7, (0, 0, 0, 0.9)), (1, (0, 0, 0, 0))]))
    ctx.paint()
    ctx.set_operator(cairo.OPERATOR_OVER)
    sparkle(ctx, w / 2, 30, 26)


def draw_comet(ctx, w, h):
    ctx.move_to(w / 2 - 3, h)
    ctx.line_to(w / 2 - 12, 24)
    ctx.line_to(w / 2 + 12, 24)
    ctx.line_to(w / 2 + 3, h)
    ctx.set_source(vgrad(ctx, 0, h, [(0, (1, 0.95, 0.5, 0.9)), (1, (1, 0.8, 0.2, 0))]))
    ctx.fill()
    rgba(ctx, (1.0, 0.85, 0.2))
    star_path(ctx, w / 2, 20, 18, 8)
    ctx.fill()
    sparkle(ctx, w / 2, 20, 12)


# ------------------------------------------------------------------ boosters
def draw_tool(ctx, w, h, tool, grey=False, angle=0):
    s = w / 90.0
    ctx.save()
    ctx.scale(s, s)
    if angle:
        ctx.translate(45, 45)
        ctx.rotate(math.radians(angle))
        ctx.translate(-45, -45)
    if tool == "shovel":
        ctx.set_line_width(8)
        rgba(ctx, (0.65, 0.4, 0.2))
        ctx.move_to(62, 16)
        ctx.line_to(40, 48)
        ctx.stroke()
        rgba(ctx, (0.9, 0.3, 0.3))
        rrect(ctx, 54, 8, 20, 12, 5)
        ctx.fill()

        def blade():
            ctx.new_path()
            ctx.move_to(42, 42)
            ctx.curve_to(48, 56, 42, 74, 18, 80)
            ctx.curve_to(12, 56, 22, 44, 42, 42)
            ctx.close_path()
        glossy(ctx, blade, (0.72, 0.8, 0.9), True, 2.5)
    elif tool == "bomb":
        glossy(ctx, lambda: (ctx.new_path(), ctx.arc(42, 52, 28, 0, TAU)), (0.25, 0.22, 0.35), True, 2.5)
        rrect(ctx, 50, 18, 16, 12, 3)
        rgba(ctx, (0.5, 0.45, 0.55))
        ctx.fill()
        rgba(ctx, (0.7, 0.5, 0.3))
        ctx.set_line_width(3)
        ctx.move_to(60, 18)
        ctx.curve_to(64, 8, 72, 12, 74, 6)
        ctx.stroke()
        sparkle(ctx, 75, 7, 9, 1, (1.0, 0.7, 0.2))
    elif tool == "cleaner":
        glossy(ctx, lambda: (ctx.new_path(), rrect(ctx, 12, 40, 56, 34, 14)), (0.3, 0.75, 0.9), True, 2.5)
        rgba(ctx, INK)
        for x in (24, 56):
            ctx.arc(x, 76, 7, 0, TAU)
            ctx.fill()
        ctx.set_line_width(6)
        rgba(ctx, (0.5, 0.5, 0.6))
        ctx.move_to(62, 44)
        ctx.curve_to(74, 30, 78, 20, 80, 10)
        ctx.stroke()
        rgba(ctx, (1, 1, 1), 0.9)
        ctx.arc(38, 56, 7, 0, TAU)
        ctx.fill()
    elif tool == "hammer":
        ctx.set_line_width(9)
        rgba(ctx, (0.65, 0.4, 0.2))
        ctx.move_to(40, 82)
        ctx.line_to(48, 36)
        ctx.stroke()
        glossy(ctx, lambda: (ctx.new_path(), rrect(ctx, 18, 14, 58, 28, 8)), (0.95, 0.45, 0.6), True, 2.5)
    elif tool == "cream":
        glossy(ctx, lambda: (ctx.new_path(), ctx.move_to(30, 82), ctx.line_to(24, 40), ctx.line_to(66, 40),
                             ctx.line_to(60, 82), ctx.close_path()), (0.95, 0.7, 0.85), True, 2.5)
        for k, y in enumerate((38, 28, 19)):
            glossy(ctx, lambda y=y, k=k: (ctx.new_path(), ctx.save(), ctx.translate(45, y),
                                          ctx.scale(1, 0.6), ctx.arc(0, 0, 20 - k * 5, 0, TAU), ctx.restore()),
                   (1, 0.98, 0.95), True, 2)
        rgba(ctx, (0.9, 0.1, 0.2))
        ctx.arc(45, 11, 5, 0, TAU)
        ctx.fill()
    ctx.restore()
    if grey:
        desaturate(ctx.get_target())


def desaturate(surf):
    """Greys the picture in place, keeping its alpha (the out-of-stock look)."""
    surf.flush()
    d = surf.get_data()
    for k in range(0, len(d), 4):
        b, g, r, a = d[k], d[k + 1], d[k + 2], d[k + 3]
        if a:
            y = int((0.11 * b + 0.59 * g + 0.3 * r) * 0.8)
            d[k] = d[k + 1] = d[k + 2] = min(y, a)
    surf.mark_dirty()


def draw_slot(ctx, w, h):
    rrect(ctx, 3, 3, w - 6, h - 6, w * 0.2)
    ctx.set_source(vgrad(ctx, 0, h, [(0, (1.0, 0.97, 0.9)), (1, (0.98, 0.85, 0.72))]))
    ctx.fill_preserve()
    rgba(ctx, (0.9, 0.55, 0.45))
    ctx.set_line_width(4)
    ctx.stroke()
    rgba(ctx, (1, 1, 1), 0.7)
    rrect(ctx, 10, 8, w - 20, h * 0.3, w * 0.12)
    ctx.fill()


def draw_round_button(ctx, w, h, symbol, colour, pressed=False):
    c = dark(colour, 0.15) if pressed else colour
    cx, cy, r = w / 2, h / 2 + (2 if pressed else 0), w / 2 - 3
    glossy(ctx, lambda: (ctx.new_path(), ctx.arc(cx, cy, r, 0, TAU)), c, (1, 1, 1), 3, cx, cy, r)
    rgba(ctx, (1, 1, 1))
    ctx.set_line_width(max(3, w * 0.11))
    q = r * 0.45
    if symbol == "+":
        ctx.move_to(cx - q, cy)
        ctx.line_to(cx + q, cy)
        ctx.move_to(cx, cy - q)
        ctx.line_to(cx, cy + q)
        ctx.stroke()
    elif symbol == "x":
        ctx.move_to(cx - q, cy - q)
        ctx.line_to(cx + q, cy + q)
        ctx.move_to(cx + q, cy - q)
        ctx.line_to(cx - q, cy + q)
        ctx.stroke()
    elif symbol == "back":
        ctx.move_to(cx + q * 0.6, cy - q)
        ctx.line_to(cx - q * 0.6, cy)
        ctx.line_to(cx + q * 0.6, cy + q)
        ctx.stroke()


def draw_dimmer(ctx, w, h, alpha=0.6):
    rgba(ctx, (0, 0, 0), alpha)
    ctx.paint()


# ------------------------------------------------------------------ UI pieces
def draw_panel(ctx, w, h, colour, border):
    rgba(ctx, (0, 0, 0), 0.18)
    rrect(ctx, 4, 6, w - 6, h - 7, 18)
    ctx.fill()
    rrect(ctx, 2, 2, w - 6, h - 7, 18)
    ctx.set_source(vgrad(ctx, 0, h, [(0, light(colour, 0.4)), (1, colour)]))
    ctx.fill_preserve()
    rgba(ctx, border)
    ctx.set_line_width(4)
    ctx.stroke()
    rgba(ctx, (1, 1, 1), 0.6)
    ctx.set_line_width(2)
    rrect(ctx, 8, 8, w - 18, h - 19, 13)
    ctx.stroke()


def draw_big_panel(ctx, w, h):
    rgba(ctx, (0, 0, 0), 0.2)
    rrect(ctx, 10, 16, w - 14, h - 18, 40)
    ctx.fill()
    rrect(ctx, 4, 4, w - 14, h - 18, 40)
    ctx.set_source(vgrad(ctx, 0, h, [(0, (1.0, 0.62, 0.72)), (1, (0.88, 0.35, 0.55))]))
    ctx.fill_preserve()
    rgba(ctx, INK)
    ctx.set_line_width(4)
    ctx.stroke()
    rrect(ctx, 24, 24, w - 54, h - 58, 28)
    ctx.set_source(vgrad(ctx, 0, h, [(0, (1.0, 0.97, 0.9)), (1, (1.0, 0.88, 0.78))]))
    ctx.fill()
    # Sugar dots on the frame.
    rr = rng("bigpanel", w, h)
    for k in range(40):
        side = k % 4
        x = rr.uniform(16, w - 24) if side < 2 else (14 if side == 2 else w - 24)
        y = (14 if side == 0 else h - 26) if side < 2 else rr.uniform(16, h - 28)
        rgba(ctx, (1, 1, 1), 0.6)
        ctx.arc(x, y, 2.5, 0, TAU)
        ctx.fill()


def draw_pill(ctx, w, h, colour):
    rrect(ctx, 2, 2, w - 4, h - 4, h / 2 - 2)
    ctx.set_source(vgrad(ctx, 0, h, [(0, light(colour, 0.25)), (1, dark(colour, 0.2))]))
    ctx.fill_preserve()
    rgba(ctx, (1, 1, 1), 0.9)
    ctx.set_line_width(3)
    ctx.stroke()
    rgba(ctx, (1, 1, 1), 0.3)
    rrect(ctx, h * 0.3, 5, w - h * 0.6, h * 0.3, h * 0.15)
    ctx.fill()


def draw_text(ctx, w, h, text: str, size, fill=(1.0, 1.0, 1.0), outline=INK):
    globals()["text"](ctx, text, w / 2, h / 2, size, fill, outline, max_w=w - 8)


def draw_banner_text(ctx, w, h, text: str, size, fill):
    globals()["text"](ctx, text, w / 2, h / 2, size, fill, INK, max_w=w - 12, lw=size * 0.2)


def draw_ribbon(ctx, w, h, text: str, colour, size=None):
    tail = min(30, w * 0.1)
    for s in (-1, 1):
        x = w / 2 + s * (w / 2 - tail)
        ctx.move_to(x, h * 0.2)
        ctx.line_to(x + s * tail, h * 0.2)
        ctx.line_to(x + s * tail * 0.6, h * 0.55)
        ctx.line_to(x + s * tail, h * 0.9)
        ctx.line_to(x, h * 0.9)
        rgba(ctx, dark(colour, 0.25))
        ctx.fill()
    rrect(ctx, tail, 2, w - 2 * tail, h * 0.8, 8)
    ctx.set_source(vgrad(ctx, 0, h, [(0, light(colour, 0.3)), (1, dark(colour, 0.1))]))
    ctx.fill_preserve()
    rgba(ctx, (1, 1, 1), 0.9)
    ctx.set_line_width(3)
    ctx.stroke()
    globals()["text"](ctx, text, w / 2, h * 0.42, size or h * 0.45, (1, 1, 1), dark(colour, 0.5),
                      max_w=w - 2 * tail - 12)


def draw_bar(ctx, w, h, back=False):
    rrect(ctx, 1, 1, w - 2, h - 2, h / 2 - 1)
    if back:
        ctx.set_source(vgrad(ctx, 0, h, [(0, (0.45, 0.2, 0.32)), (1, (0.6, 0.32, 0.45))]))
        ctx.fill_preserve()
        rgba(ctx, (1, 1, 1), 0.9)
        ctx.set_line_width(3)
        ctx.stroke()
    else:
        ctx.set_source(vgrad(ctx, 0, h, [(0, (1.0, 0.9, 0.45)), (0.5, (1.0, 0.6, 0.2)), (1, (0.95, 0.4, 0.5))]))
        ctx.fill()
        rgba(ctx, (1, 1, 1), 0.5)
        rrect(ctx, h / 2, 3, w - h, h * 0.25, h * 0.12)
        ctx.fill()


def draw_star(ctx, w, h, lit=False, big=False, tint=1.0):
    cx, cy, r = w / 2, h / 2 + h * 0.03, w * 0.46
    if lit:
        c = mix((1.0, 0.62, 0.1), (1.0, 0.82, 0.15), tint)
        glossy(ctx, lambda: (ctx.new_path(), star_path(ctx, cx, cy, r, r * 0.5)), c, INK, max(2, w * 0.04),
               cx, cy, r)
    else:
        star_path(ctx, cx, cy, r, r * 0.5)
        rgba(ctx, (0.55, 0.42, 0.5), 0.85)
        ctx.fill_preserve()
        rgba(ctx, (0.35, 0.25, 0.3))
        ctx.set_line_width(max(2, w * 0.04))
        ctx.stroke()


def draw_tick(ctx, w, h, big=False):
    glossy(ctx, lambda: (ctx.new_path(), ctx.arc(w / 2, h / 2, w / 2 - 2, 0, TAU)), (0.35, 0.8, 0.25), (1, 1, 1),
           2.5)
    rgba(ctx, (1, 1, 1))
    ctx.set_line_width(w * 0.14)
    ctx.move_to(w * 0.27, h * 0.52)
    ctx.line_to(w * 0.44, h * 0.7)
    ctx.line_to(w * 0.74, h * 0.32)
    ctx.stroke()


def draw_cross(ctx, w, h):
    draw_round_button(ctx, w, h, "x", (0.92, 0.3, 0.35))


def draw_refresh(ctx, w, h):
    cx, cy, r = w / 2, h / 2, w * 0.36
    for k in range(2):
        a0 = k * math.pi + 0.3
        ctx.set_line_width(w * 0.12)
        rgba(ctx, PALETTE[4 if k else 3])
        ctx.arc(cx, cy, r, a0, a0 + math.pi - 0.6)
        ctx.stroke()
        a1 = a0 + math.pi - 0.6
        x, y = cx + math.cos(a1) * r, cy + math.sin(a1) * r
        ctx.move_to(x + math.cos(a1) * w * 0.13, y + math.sin(a1) * w * 0.13)
        ctx.line_to(x - math.cos(a1) * w * 0.13, y - math.sin(a1) * w * 0.13)
        ctx.line_to(x + math.cos(a1 + math.pi / 2) * w * 0.15, y + math.sin(a1 + math.pi / 2) * w * 0.15)
        ctx.close_path()
        ctx.fill()


def face(ctx, cx, cy, r, skin, hair, hat=False, happy=False, sad=False, beard=False):
    if not hat:
        ctx.arc(cx, cy - r * 0.05, r * 1.12, math.pi * 0.9, math.pi * 2.1)
        rgba(ctx, hair)
        ctx.fill()
        for s in (-1, 1):  # pigtails
            glossy(ctx, lambda s=s: (ctx.new_path(), ctx.arc(cx + s * r * 1.1, cy + r * 0.1, r * 0.38, 0, TAU)),
                   hair, True, 2)
    glossy(ctx, lambda: (ctx.new_path(), ctx.arc(cx, cy, r, 0, TAU)), skin, INK, 2.5, cx, cy, r)
    if hat:
        for k in range(3):
            ctx.arc(cx + (k - 1) * r * 0.5, cy - r * 1.05, r * 0.45, 0, TAU)
        rgba(ctx, (1, 1, 1))
        ctx.fill()
        rrect(ctx, cx - r * 0.8, cy - r * 0.95, r * 1.6, r * 0.4, 4)
        ctx.fill_preserve()
        rgba(ctx, (0.8, 0.8, 0.85))
        ctx.set_line_width(2)
        ctx.stroke()
    else:
        ctx.arc(cx, cy - r * 0.35, r * 0.95, math.pi * 1.05, math.pi * 1.95)
        rgba(ctx, hair)
        ctx.fill()
        rgba(ctx, (0.95, 0.35, 0.5))
        heart_path(ctx, cx + r * 0.55, cy - r * 0.8, r * 0.22)
        ctx.fill()
    for s in (-1, 1):
        ex, ey = cx + s * r * 0.36, cy + r * 0.02
        if happy:
            rgba(ctx, INK)
            ctx.set_line_width(r * 0.1)
            ctx.arc(ex, ey + r * 0.05, r * 0.14, math.pi * 1.1, math.pi * 1.9)
            ctx.stroke()
        else:
            rgba(ctx, (0.15, 0.08, 0.1))
            ctx.arc(ex, ey, r * 0.13, 0, TAU)
            ctx.fill()
            rgba(ctx, (1, 1, 1))
            ctx.arc(ex + r * 0.04, ey - r * 0.05, r * 0.045, 0, TAU)
            ctx.fill()
        soft_circle(ctx, cx + s * r * 0.6, cy + r * 0.3, r * 0.2, (1.0, 0.45, 0.5), 0.6)
    rgba(ctx, (0.7, 0.15, 0.25))
    ctx.set_line_width(r * 0.08)
    if sad:
        ctx.arc(cx, cy + r * 0.62, r * 0.22, math.pi * 1.15, math.pi * 1.85)
        ctx.stroke()
        rgba(ctx, (0.4, 0.7, 1.0), 0.9)
        ctx.arc(cx - r * 0.38, cy + r * 0.28, r * 0.07, 0, TAU)
        ctx.fill()
    else:
        ctx.arc(cx, cy + r * 0.3, r * 0.25, math.pi * 0.15, math.pi * 0.85)
        ctx.stroke()
    if beard:
        rgba(ctx, (0.45, 0.28, 0.15))
        ctx.set_line_width(r * 0.12)
        for s in (-1, 1):
            ctx.move_to(cx, cy + r * 0.28)
            ctx.curve_to(cx + s * r * 0.2, cy + r * 0.18, cx + s * r * 0.4, cy + r * 0.22, cx + s * r * 0.5,
                         cy + r * 0.12)
        ctx.stroke()


def draw_girl_face(ctx, w, h, happy=False, sad=False, i=0, n=1):
    dy = math.sin(i * 1.7) * 3 if sad else 0
    r = min(w, h) * 0.3
    cx, cy = w / 2, h * 0.5 + dy
    # Shoulders and apron.
    ctx.arc(cx, h + r * 0.2, r * 1.3, math.pi, 0)
    rgba(ctx, (0.95, 0.45, 0.6))
    ctx.fill()
    ctx.arc(cx, h + r * 0.4, r * 0.8, math.pi, 0)
    rgba(ctx, (1, 1, 1))
    ctx.fill()
    face(ctx, cx, cy, r, (1.0, 0.86, 0.74), (0.55, 0.3, 0.18), happy=happy, sad=sad)


def draw_chef_face(ctx, w, h):
    r = min(w, h) * 0.3
    cx, cy = w / 2, h * 0.56
    ctx.arc(cx, h + r * 0.2, r * 1.35, math.pi, 0)
    rgba(ctx, (1, 1, 1))
    ctx.fill()
    face(ctx, cx, cy, r, (1.0, 0.84, 0.7), (0.4, 0.25, 0.15), hat=True, beard=True)


def draw_rays(ctx, w, h, colour=(1, 1, 0.7)):
    cx, cy = w / 2, h / 2
    g = cairo.RadialGradient(cx, cy, 0, cx, cy, w / 2)
    g.add_color_stop_rgba(0, colour[0], colour[1], colour[2], 0.9)
    g.add_color_stop_rgba(1, colour[0], colour[1], colour[2], 0)
    for k in range(12):
        a = k * TAU / 12
        ctx.move_to(cx, cy)
        ctx.arc(cx, cy, w / 2, a, a + TAU / 28)
        ctx.close_path()
    ctx.set_source(g)
    ctx.fill()
    soft_circle(ctx, cx, cy, w * 0.25, (1, 1, 1), 0.7)


def draw_strip(ctx, w, h):
    rrect(ctx, 6, 2, w - 12, h - 4, (w - 12) / 2)
    rgba(ctx, (0.2, 0.1, 0.15), 0.55)
    ctx.fill()


SYMBOL_COL = {"gear": (0.55, 0.5, 0.95), "exit": (0.95, 0.35, 0.4), "sound": (0.25, 0.7, 0.95),
              "music": (0.95, 0.55, 0.2), "bag": (0.85, 0.5, 0.25), "calendar": (0.3, 0.75, 0.35),
              "cart": (0.95, 0.4, 0.6)}


def draw_icon_button(ctx, w, h, symbol, pressed=False, off=False):
    c = SYMBOL_COL[symbol]
    if pressed:
        c = dark(c, 0.12)
    cx, cy, r = w / 2, h / 2 + (2 if pressed else 0), w / 2 - 3
    glossy(ctx, lambda: (ctx.new_path(), ctx.arc(cx, cy, r, 0, TAU)), c, (1, 1, 1), 3, cx, cy, r)
    s = r / 30.0
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(s, s)
    rgba(ctx, (1, 1, 1))
    ctx.set_line_width(4)
    if symbol == "gear":
        star_path(ctx, 0, 0, 17, 12, 8)
        ctx.fill()
        rgba(ctx, c)
        ctx.arc(0, 0, 5.5, 0, TAU)
        ctx.fill()
    elif symbol == "exit":
        ctx.rectangle(-13, -13, 16, 26)
        ctx.stroke()
        ctx.move_to(-2, 0)
        ctx.line_to(15, 0)
        ctx.move_to(9, -6)
        ctx.line_to(15, 0)
        ctx.line_to(9, 6)
        ctx.stroke()
    elif symbol == "sound":
        ctx.move_to(-14, -5)
        ctx.line_to(-6, -5)
        ctx.line_to(3, -13)
        ctx.line_to(3, 13)
        ctx.line_to(-6, 5)
        ctx.line_to(-14, 5)
        ctx.close_path()
        ctx.fill()
        ctx.arc(4, 0, 10, -0.8, 0.8)
        ctx.stroke()
    elif symbol == "music":
        ctx.move_to(-6, 10)
        ctx.line_to(-6, -12)
        ctx.line_to(12, -16)
        ctx.line_to(12, 6)
        ctx.stroke()
        ctx.arc(-10, 10, 5, 0, TAU)
        ctx.fill()
        ctx.arc(8, 6, 5, 0, TAU)
        ctx.fill()
    elif symbol == "bag":
        rrect(ctx, -15, -8, 30, 24, 6)
        ctx.fill()
        ctx.arc(0, -8, 8, math.pi, 0)
        ctx.stroke()
    elif symbol == "calendar":
        rrect(ctx, -15, -13, 30, 28, 5)
        ctx.fill()
        rgba(ctx, c)
        ctx.rectangle(-15, -13, 30, 8)
        ctx.fill()
        text(ctx, "7", 0, 5, 16, c, None, grad=False)
    elif symbol == "cart":
        ctx.move_to(-17, -12)
        ctx.line_to(-11, -12)
        ctx.line_to(-6, 6)
        ctx.line_to(12, 6)
        ctx.line_to(15, -6)
        ctx.line_to(-9, -6)
        ctx.stroke()
        ctx.arc(-4, 13, 3.5, 0, TAU)
        ctx.fill()
        ctx.arc(10, 13, 3.5, 0, TAU)
        ctx.fill()
    ctx.restore()
    if off:
        rgba(ctx, (0.9, 0.15, 0.2))
        ctx.set_line_width(w * 0.08)
        ctx.move_to(cx - r * 0.6, cy + r * 0.6)
        ctx.line_to(cx + r * 0.6, cy - r * 0.6)
        ctx.stroke()


def draw_finger(ctx, w, h):
    ctx.save()
    ctx.translate(w * 0.45, h * 0.12)
    ctx.rotate(-0.35)
    glossy(ctx, lambda: (ctx.new_path(), rrect(ctx, -9, 0, 18, 50, 9)), (1.0, 0.86, 0.74), INK, 2.5)
    glossy(ctx, lambda: (ctx.new_path(), rrect(ctx, -16, 34, 38, 46, 16)), (1.0, 0.86, 0.74), INK, 2.5)
    rgba(ctx, (1, 1, 1), 0.8)
    rrect(ctx, -5, 3, 10, 12, 5)
    ctx.fill()
    ctx.restore()


def draw_bubble_panel(ctx, w, h, small=False):
    rrect(ctx, 4, 4, w - 8, h - 8, 26)
    ctx.set_source(vgrad(ctx, 0, h, [(0, (1, 1, 1)), (1, (1.0, 0.93, 0.85))]))
    ctx.fill_preserve()
    rgba(ctx, (0.35, 0.72, 0.4))
    ctx.set_line_width(5)
    ctx.stroke()
    rgba(ctx, (0.35, 0.72, 0.4), 0.25)
    rrect(ctx, 14, h - 26, w - 28, 10, 5)
    ctx.fill()


def draw_button(ctx, w, h, colour, text: str = "", pressed=False, coin=False, size=None):
    c = dark(colour, 0.15) if pressed else colour
    off = 3 if pressed else 0
    rrect(ctx, 3, 8, w - 6, h - 10, h * 0.4)
    rgba(ctx, dark(colour, 0.45))
    ctx.fill()
    rrect(ctx, 3, 3 + off, w - 6, h - 12, h * 0.4)
    ctx.set_source(vgrad(ctx, 3 + off, h - 9 + off, [(0, light(c, 0.35)), (1, c)]))
    ctx.fill_preserve()
    rgba(ctx, (1, 1, 1), 0.95)
    ctx.set_line_width(3)
    ctx.stroke()
    rgba(ctx, (1, 1, 1), 0.35)
    rrect(ctx, h * 0.3, 7 + off, w - h * 0.6, (h - 12) * 0.3, h * 0.15)
    ctx.fill()
    tx = w / 2
    if coin:
        cr = (h - 12) * 0.3
        coin_at(ctx, h * 0.45 + cr * 0.3, (h - 12) / 2 + 3 + off, cr)
        tx = w / 2 + cr
    if text:
        globals()["text"](ctx, text, tx, (h - 12) / 2 + 4 + off, size or h * 0.42, (1, 1, 1), dark(colour, 0.55),
                          max_w=w - (h * 0.9 if coin else h * 0.5))


def coin_at(ctx, cx, cy, r):
    glossy(ctx, lambda: (ctx.new_path(), ctx.arc(cx, cy, r, 0, TAU)), (1.0, 0.78, 0.12), (0.6, 0.35, 0.05),
           max(1.5, r * 0.1), cx, cy, r)
    rgba(ctx, (0.85, 0.55, 0.05))
    ctx.set_line_width(max(1.2, r * 0.1))
    ctx.arc(cx, cy, r * 0.68, 0, TAU)
    ctx.stroke()
    star_path(ctx, cx, cy, r * 0.42, r * 0.2)
    ctx.fill()


def draw_coin(ctx, w, h):
    coin_at(ctx, w / 2, h / 2, w / 2 - 2)


def draw_coin_pile(ctx, w, h, count=None):
    r = w * 0.2
    for k, (x, y) in enumerate(((0.35, 0.68), (0.65, 0.68), (0.5, 0.45), (0.3, 0.4), (0.7, 0.38))):
        coin_at(ctx, w * x, h * y, r)
    if count:
        text(ctx, count, w * 0.5, h * 0.85, w * 0.28, (1, 1, 1))


def draw_backdrop(ctx, w, h, theme=0):
    skies = {0: ((1.0, 0.75, 0.85), (0.75, 0.55, 0.95)), 1: ((0.55, 0.85, 1.0), (0.75, 0.95, 0.8)),
             2: ((1.0, 0.85, 0.6), (1.0, 0.6, 0.7)), 3: ((0.7, 0.6, 1.0), (0.5, 0.85, 0.95)),
             4: ((0.35, 0.3, 0.7), (0.95, 0.55, 0.75)), 5: ((0.5, 0.8, 1.0), (1.0, 0.8, 0.9))}
    top, bottom = skies[theme]
    ctx.set_source(vgrad(ctx, 0, h, [(0, top), (1, bottom)]))
    ctx.paint()
    if theme == 0 or theme == 5:
        # Menus: soft sun rays behind the logo.
        cx, cy = w / 2, h * 0.22
        g = cairo.RadialGradient(cx, cy, 0, cx, cy, h * 0.8)
        g.add_color_stop_rgba(0, 1, 1, 0.9, 0.5)
        g.add_color_stop_rgba(1, 1, 1, 0.9, 0)
        for k in range(16):
            a = k * TAU / 16
            ctx.move_to(cx, cy)
            ctx.arc(cx, cy, h, a, a + TAU / 40)
            ctx.close_path()
        ctx.set_source(g)
        ctx.fill()
    rr = rng("backdrop", theme)
    # Soft orchard hills and bokeh candy lights.
    for k in range(3):
        y = h * (0.62 + k * 0.12)
        c = mix((0.55, 0.85, 0.45), (0.35, 0.65, 0.35), k / 2)
        ctx.move_to(0, h)
        ctx.line_to(0, y)
        for x in range(0, w + 80, 80):
            ctx.curve_to(x + 20, y - 40 * rr.uniform(0.4, 1), x + 60, y - 40 * rr.uniform(0.4, 1), x + 80, y)
        ctx.line_to(w, h)
        ctx.close_path()
        rgba(ctx, c, 0.9)
        ctx.fill()
    for k in range(40):
        soft_circle(ctx, rr.uniform(0, w), rr.uniform(0, h * 0.7), rr.uniform(10, 45), light(PALETTE[k % 5 + 1], 0.5),
                    0.35)
    for k in range(14):  # orchard trees on the hills
        x, y = rr.uniform(0, w), h * rr.uniform(0.62, 0.8)
        rgba(ctx, (0.55, 0.35, 0.2))
        ctx.rectangle(x - 5, y - 10, 10, 34)
        ctx.fill()
        glossy(ctx, lambda x=x, y=y: (ctx.new_path(), ctx.arc(x, y - 24, 28, 0, TAU)), (0.35, 0.72, 0.3), False)
        for j in range(3):
            rgba(ctx, PALETTE[(k + j) % 5 + 1])
            ctx.arc(x + (j - 1) * 12, y - 26 + (j % 2) * 10, 4.5, 0, TAU)
            ctx.fill()


def draw_confetti(ctx, w, h, i=0, n=4):
    rr = rng("confetti")
    t = i / n
    for k in range(24):
        x = rr.uniform(0, w)
        y = (rr.uniform(0, h) + t * h * 0.5) % h
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate(rr.uniform(0, TAU) + t * 3)
        rgba(ctx, PALETTE[k % 5 + 1])
        ctx.rectangle(-5, -2.5, 10, 5)
        ctx.fill()
        ctx.restore()


def draw_heart(ctx, w, h, infinity=False):
    glossy(ctx, lambda: (ctx.new_path(), heart_path(ctx, w / 2, h / 2 + 2, w * 0.42)), (0.95, 0.2, 0.35), INK, 2.5)
    if infinity:
        rgba(ctx, (1, 1, 1))
        ctx.set_line_width(4)
        for s in (-1, 1):
            ctx.save()
            ctx.translate(w / 2 + s * 7, h / 2 + 1)
            ctx.scale(1, 0.75)
            ctx.arc(0, 0, 7, 0, TAU)
            ctx.restore()
            ctx.stroke()


def draw_heart_glow(ctx, w, h):
    soft_circle(ctx, w / 2, h / 2, w / 2, (1.0, 0.6, 0.75), 0.8)
    draw_heart(ctx, w, h)


def draw_broken_heart(ctx, w, h, i=0, n=4):
    t = i / max(1, n - 1)
    for s in (-1, 1):
        ctx.save()
        ctx.translate(s * t * 8, t * 6)
        ctx.rotate(s * t * 0.25)
        ctx.rectangle(w / 2 if s > 0 else 0, 0, w / 2, h)
        ctx.clip()
        glossy(ctx, lambda: (ctx.new_path(), heart_path(ctx, w / 2, h / 2, w * 0.38)), (0.95, 0.25, 0.4), INK, 2.5)
        ctx.restore()
    rgba(ctx, INK)
    ctx.set_line_width(2)
    ctx.move_to(w / 2, h * 0.28)
    ctx.line_to(w / 2 - 6, h * 0.45)
    ctx.line_to(w / 2 + 6, h * 0.58)
    ctx.line_to(w / 2, h * 0.85)
    ctx.stroke()


def draw_tip_chip(ctx, w, h, i=0, n=6):
    draw_pill(ctx, w, h, PALETTE[i % 5 + 1])
    text(ctx, "Tip %d" % (i + 1), w / 2, h / 2, h * 0.5, (1, 1, 1), max_w=w - 20)


def draw_logo(ctx, w, h):
    ctx.save()  # an oval glow that fades out inside the picture
    ctx.translate(w / 2, h / 2)
    ctx.scale(w / h, 1)
    soft_circle(ctx, 0, 0, h * 0.5, (1, 1, 1), 0.55)
    ctx.restore()
    text(ctx, "Orchard", w / 2, h * 0.3, 84, (1.0, 0.55, 0.7), INK, max_w=w - 20, lw=16)
    text(ctx, "Sweet Rush", w / 2, h * 0.68, 84, (1.0, 0.8, 0.2), INK, max_w=w - 30, lw=16)
    for k, (x, y) in enumerate(((0.08, 0.2), (0.93, 0.25), (0.12, 0.85), (0.9, 0.82))):
        candy_body(ctx, 0, 0, k % 5 + 1) if False else None
        ctx.save()
        ctx.translate(w * x - 30, h * y - 30)
        candy_body(ctx, 60, 60, [1, 2, 4, 5][k])
        ctx.restore()


def draw_map_page(ctx, w, h, page):
    themes = [((0.62, 0.88, 0.5), (0.45, 0.75, 0.4)), ((0.98, 0.86, 0.62), (0.95, 0.72, 0.5)),
              ((0.75, 0.9, 1.0), (0.55, 0.78, 0.95)), ((1.0, 0.78, 0.86), (0.92, 0.6, 0.75))]
    def ground(p):  # colour at the bottom edge of page p; blends group to group
        g, k = divmod(p - 1, 3)
        a, b = themes[g % 4][1], themes[(g + 1) % 4][1]
        return mix(a, b, max(0, k - 1) / 1.0) if k == 2 else a
    top, bottom = ground(page + 1), ground(page)
    ctx.set_source(vgrad(ctx, 0, h, [(0, top), (1, bottom)]))
    ctx.paint()
    rr = rng("map", page)
    # Meadow patches.
    for k in range(18):
        ctx.save()
        ctx.translate(rr.uniform(0, w), rr.uniform(0, h))
        ctx.scale(rr.uniform(1.5, 3), 1)
        rgba(ctx, light(top, 0.3), 0.35)
        ctx.arc(0, 0, rr.uniform(20, 50), 0, TAU)
        ctx.fill()
        ctx.restore()
    # A winding candy path through the page: joins the pages above and below at x = 400.
    ctx.new_path()
    segs = mappath.page_segments(page, w, h)
    ctx.move_to(*segs[0][0])
    for seg in segs:
        ctx.curve_to(*seg[1], *seg[2], *seg[3])
    path = ctx.copy_path()
    rgba(ctx, (0.75, 0.5, 0.35))
    ctx.set_line_width(70)
    ctx.stroke()
    ctx.append_path(path)
    rgba(ctx, (1.0, 0.92, 0.78))
    ctx.set_line_width(58)
    ctx.stroke()
    ctx.append_path(path)
    ctx.set_dash([18, 22])
    rgba(ctx, (1.0, 0.6, 0.7))
    ctx.set_line_width(8)
    ctx.stroke()
    ctx.set_dash([])
    # Decorations: trees, candy canes, lollipops, flowers, a house.
    for k in range(26):
        x, y = rr.uniform(30, w - 30), rr.uniform(30, h - 30)
        kind = rr.randrange(5)
        if abs(x - w / 2) < 260 and kind < 4 and rr.random() < 0.7:
            x = w / 2 + (1 if x > w / 2 else -1) * rr.uniform(300, 370)
        if kind == 0:
            rgba(ctx, (0.55, 0.35, 0.2))
            ctx.rectangle(x - 6, y, 12, 40)
            ctx.fill()
            glossy(ctx, lambda x=x, y=y: (ctx.new_path(), ctx.arc(x, y - 10, 34, 0, TAU)), (0.3, 0.68, 0.28), False)
            for j in range(4):
                rgba(ctx, PALETTE[(k + j) % 5 + 1])
                ctx.arc(x + (j - 1.5) * 14, y - 12 + (j % 2) * 14, 5.5, 0, TAU)
                ctx.fill()
        elif kind == 1:
            ctx.set_line_width(12)
            ctx.move_to(x, y + 40)
            ctx.line_to(x, y - 10)
            ctx.arc(x + 14, y - 10, 14, math.pi, 0)
            rgba(ctx, (1, 1, 1))
            ctx.stroke_preserve()
            ctx.set_dash([8, 8])
            rgba(ctx, (0.92, 0.2, 0.3))
            ctx.stroke()
            ctx.set_dash([])
        elif kind == 2:
            ctx.set_line_width(5)
            rgba(ctx, (1, 1, 1))
            ctx.move_to(x, y)
            ctx.line_to(x, y + 50)
            ctx.stroke()
            c = PALETTE[k % 5 + 1]
            glossy(ctx, lambda x=x, y=y: (ctx.new_path(), ctx.arc(x, y, 22, 0, TAU)), c, True, 2)
            rgba(ctx, (1, 1, 1), 0.7)
            ctx.set_line_width(4)
            ctx.arc(x, y, 12, 0, 4.5)
            ctx.stroke()
        elif kind == 3:
            for j in range(5):
                a = j * TAU / 5
                rgba(ctx, (1, 1, 1))
                ctx.arc(x + math.cos(a) * 8, y + math.sin(a) * 8, 6, 0, TAU)
                ctx.fill()
            rgba(ctx, (1.0, 0.8, 0.2))
            ctx.arc(x, y, 5, 0, TAU)
            ctx.fill()
        else:
            ctx.set_line_width(3)
            rgba(ctx, light(top, 0.5), 0.8)
            ctx.arc(x, y, 16, 0.3, 2.8)
            ctx.stroke()
    if page % 3 == 0:  # a gingerbread house
        x, y = 110 if page % 2 else w - 110, h * 0.5
        rrect(ctx, x - 50, y - 20, 100, 80, 8)
        rgba(ctx, (0.78, 0.5, 0.28))
        ctx.fill_preserve()
        rgba(ctx, INK)
        ctx.set_line_width(3)
        ctx.stroke()
        ctx.move_to(x - 62, y - 16)
        ctx.line_to(x, y - 70)
        ctx.line_to(x + 62, y - 16)
        ctx.close_path()
        rgba(ctx, (1.0, 0.6, 0.75))
        ctx.fill_preserve()
        rgba(ctx, INK)
        ctx.stroke()
        rrect(ctx, x - 12, y + 20, 24, 40, 10)
        rgba(ctx, (0.95, 0.3, 0.35))
        ctx.fill()


def draw_level_node(ctx, w, h, locked=False):
    c = (0.6, 0.58, 0.65) if locked else (1.0, 0.45, 0.6)
    rgba(ctx, (0, 0, 0), 0.2)
    ctx.save()
    ctx.translate(w / 2, h * 0.82)
    ctx.scale(1, 0.3)
    ctx.arc(0, 0, w * 0.42, 0, TAU)
    ctx.restore()
    ctx.fill()
    glossy(ctx, lambda: (ctx.new_path(), ctx.arc(w / 2, h / 2 - 3, w * 0.4, 0, TAU)), c, (1, 1, 1), 4)
    if locked:
        rgba(ctx, (0.35, 0.33, 0.4), 0.8)
        rrect(ctx, w / 2 - 10, h / 2 + 8, 20, 15, 3)
        ctx.fill()
        ctx.set_line_width(3)
        ctx.arc(w / 2, h / 2 + 8, 7, math.pi, 0)
        ctx.stroke()


def draw_map_marker(ctx, w, h):
    ctx.move_to(w / 2, h - 2)
    ctx.line_to(w / 2 - 22, h * 0.55)
    ctx.line_to(w / 2 + 22, h * 0.55)
    ctx.close_path()
    rgba(ctx, (0.95, 0.3, 0.45))
    ctx.fill()
    glossy(ctx, lambda: (ctx.new_path(), ctx.arc(w / 2, h * 0.42, w * 0.42, 0, TAU)), (0.95, 0.3, 0.45), (1, 1, 1), 4)


def draw_avatar(ctx, w, h):
    ctx.arc(w / 2, h / 2, w / 2 - 1, 0, TAU)
    rgba(ctx, (1.0, 0.95, 0.85))
    ctx.fill()
    face(ctx, w / 2, h * 0.56, w * 0.3, (1.0, 0.86, 0.74), (0.55, 0.3, 0.18), happy=True)


def draw_deco_lollipop(ctx, w, h, i=0, n=4):
    t = i / n
    ctx.set_line_width(6)
    rgba(ctx, (1, 1, 1))
    ctx.move_to(w / 2, h * 0.4)
    ctx.line_to(w / 2, h - 4)
    ctx.stroke()
    cx, cy, r = w / 2, h * 0.32, w * 0.4
    glossy(ctx, lambda: (ctx.new_path(), ctx.arc(cx, cy, r, 0, TAU)), (1.0, 0.45, 0.65), True, 2.5)
    rgba(ctx, (1, 1, 1), 0.85)
    ctx.set_line_width(5)
    for k in range(3):
        ctx.arc(cx, cy, r * (0.25 + 0.22 * k), t * TAU + k, t * TAU + k + 2.2)
        ctx.stroke()


def draw_deco_water(ctx, w, h, i=0, n=5):
    t = i / n
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.scale(1, 0.5)
    g = cairo.RadialGradient(0, 0, 5, 0, 0, w / 2)
    g.add_color_stop_rgb(0, 0.6, 0.9, 1.0)
    g.add_color_stop_rgb(1, 0.3, 0.6, 0.95)
    ctx.set_source(g)
    ctx.arc(0, 0, w / 2 - 3, 0, TAU)
    ctx.fill()
    rgba(ctx, (1, 1, 1), 0.8)
    ctx.set_line_width(3)
    for k in range(2):
        rr_ = ((t + k * 0.5) % 1) * (w / 2 - 8)
        rgba(ctx, (1, 1, 1), 0.9 * (1 - rr_ / (w / 2)))
        ctx.arc(0, 0, rr_ + 4, 0, TAU)
        ctx.stroke()
    ctx.restore()


def draw_deco_cactus(ctx, w, h, i=0, n=5):
    sway = math.sin(i / n * TAU) * 0.06
    ctx.save()
    ctx.translate(w / 2, h - 8)
    ctx.rotate(sway)
    c = (0.35, 0.75, 0.4)
    glossy(ctx, lambda: (ctx.new_path(), rrect(ctx, -13, -h + 20, 26, h - 22, 13)), c, True, 2.5)
    for s in (-1, 1):
        glossy(ctx, lambda s=s: (ctx.new_path(), rrect(ctx, s * 12 - (10 if s < 0 else 0), -h * 0.62, 10 + 8,
                                                       h * 0.3, 8)), c, True, 2)
    rgba(ctx, (1.0, 0.5, 0.7))
    star_path(ctx, 0, -h + 22, 9, 4)
    ctx.fill()
    ctx.restore()
    rgba(ctx, (0.85, 0.45, 0.3))
    rrect(ctx, w / 2 - 18, h - 14, 36, 12, 4)
    ctx.fill()


def draw_deco_smoke(ctx, w, h, i=0, n=5):
    t = (i + 1) / n
    for k in range(3):
        y = h - 10 - ((t + k / 3) % 1) * (h - 20)
        soft_circle(ctx, w / 2 + math.sin(y / 10) * 8, y, 10 + (h - y) * 0.15, (1, 1, 1), 0.8 * (y / h))


def draw_deco_windmill(ctx, w, h, i=0, n=5):
    a0 = i / n * TAU / 4
    cx, cy = w / 2, h / 2
    for k in range(4):
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(a0 + k * TAU / 4)
        ctx.move_to(0, 0)
        ctx.line_to(w * 0.12, -w * 0.12)
        ctx.line_to(0, -w * 0.46)
        ctx.close_path()
        rgba(ctx, PALETTE[k % 5 + 1])
        ctx.fill_preserve()
        rgba(ctx, (1, 1, 1))
        ctx.set_line_width(2)
        ctx.stroke()
        ctx.restore()


def draw_deco_windmill_post(ctx, w, h):
    ctx.move_to(w / 2 - 5, 0)
    ctx.line_to(w / 2 + 5, 0)
    ctx.line_to(w / 2 + 14, h)
    ctx.line_to(w / 2 - 14, h)
    ctx.close_path()
    ctx.set_source(vgrad(ctx, 0, h, [(0, (1.0, 0.95, 0.9)), (1, (0.9, 0.7, 0.6))]))
    ctx.fill_preserve()
    rgba(ctx, INK)
    ctx.set_line_width(2)
    ctx.stroke()


def draw_deco_rotate(ctx, w, h, i=0, n=7):
    # A spinning peppermint.
    cx, cy, r = w / 2, h / 2, w * 0.42
    a0 = i / n * TAU / 6   # six stripes: one sixth of a turn loops
    ctx.arc(cx, cy, r, 0, TAU)
    rgba(ctx, (1, 1, 1))
    ctx.fill()
    for k in range(6):
        a = a0 + k * TAU / 6
        ctx.move_to(cx, cy)
        ctx.arc(cx, cy, r, a, a + TAU / 12)
        ctx.close_path()
    rgba(ctx, (0.92, 0.2, 0.3))
    ctx.fill()
    ctx.arc(cx, cy, r, 0, TAU)
    rgba(ctx, INK)
    ctx.set_line_width(2.5)
    ctx.stroke()
    rgba(ctx, (1, 1, 1), 0.6)
    ctx.arc(cx - r * 0.3, cy - r * 0.35, r * 0.25, 0, TAU)
    ctx.fill()


def draw_deco_rocks(ctx, w, h, i=0, n=2):
    rr = rng("rocks", i)
    for k in range(3):
        x, y, r = w * (0.3 + 0.2 * k), h * 0.6 - (k % 2) * 10, rr.uniform(14, 22)
        glossy(ctx, lambda x=x, y=y, r=r: (ctx.new_path(), ctx.save(), ctx.translate(x, y), ctx.scale(1.2, 0.85),
                                           ctx.arc(0, 0, r, 0, TAU), ctx.restore()),
               (0.62 + 0.05 * i, 0.58, 0.62), True, 2)


def draw_deco_jelly(ctx, w, h, phase=0):
    sq = 1.08 if phase else 0.94
    ctx.save()
    ctx.translate(w / 2, h - 8)
    ctx.scale(sq, 1 / sq)
    glossy(ctx, lambda: (ctx.new_path(), ctx.move_to(-40, 0), ctx.curve_to(-44, -90, 44, -90, 40, 0),
                         ctx.close_path()), (0.4, 0.8, 0.95), True, 2.5)
    for s in (-1, 1):
        rgba(ctx, INK)
        ctx.arc(s * 12, -34, 4, 0, TAU)
        ctx.fill()
    ctx.set_line_width(3)
    ctx.arc(0, -24, 8, 0.3, math.pi - 0.3)
    ctx.stroke()
    ctx.restore()


def draw_petal(ctx, w, h, i=0, n=4):
    c = [(1.0, 0.75, 0.85), (1, 1, 1), (1.0, 0.9, 0.5), (0.8, 0.95, 0.7)][i % 4]
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.rotate(i)
    ctx.scale(1, 0.55)
    ctx.arc(0, 0, w * 0.42, 0, TAU)
    ctx.restore()
    rgba(ctx, c, 0.95)
    ctx.fill()


def draw_top_bar(ctx, w, h):
    ctx.rectangle(0, 0, w, h - 30)
    ctx.set_source(vgrad(ctx, 0, h, [(0, (0.98, 0.5, 0.65)), (1, (0.9, 0.35, 0.55))]))
    ctx.fill()
    # Scalloped icing edge at the bottom.
    rgba(ctx, (1.0, 0.95, 0.97))
    ctx.rectangle(0, h - 40, w, 12)
    ctx.fill()
    for x in range(0, w + 40, 40):
        ctx.arc(x + 20, h - 28, 20, 0, math.pi)
        ctx.fill()
    rgba(ctx, (1, 1, 1), 0.25)
    for x in range(-h, w, 60):
        ctx.move_to(x, 0)
        ctx.line_to(x + 30, 0)
        ctx.line_to(x + 30 + h - 40, h - 40)
        ctx.line_to(x + h - 40, h - 40)
        ctx.fill()


def draw_medallion(ctx, w, h):
    cx, cy, r = w / 2, h / 2, w / 2 - 4
    ctx.arc(cx, cy, r, 0, TAU)
    ctx.set_source(vgrad(ctx, 0, h, [(0, (1.0, 0.98, 0.92)), (1, (1.0, 0.85, 0.78))]))
    ctx.fill_preserve()
    rgba(ctx, (0.85, 0.45, 0.55))
    ctx.set_line_width(6)
    ctx.stroke()
    rgba(ctx, (1, 1, 1))
    ctx.set_line_width(2)
    ctx.arc(cx, cy, r - 7, 0, TAU)
    ctx.stroke()


def draw_map_top(ctx, w, h):
    rrect(ctx, -20, -20, w + 40, h + 10, 30)
    ctx.set_source(vgrad(ctx, 0, h, [(0, (0.95, 0.45, 0.62, 0.95)), (1, (0.85, 0.3, 0.5, 0.95))]))
    ctx.fill_preserve()
    rgba(ctx, (1, 1, 1))
    ctx.set_line_width(4)
    ctx.stroke()


def draw_spin_badge_bg(ctx, w, h):
    glossy(ctx, lambda: (ctx.new_path(), rrect(ctx, 4, 4, w - 8, h - 8, 24)), (0.55, 0.4, 0.95), (1, 1, 1), 3)


def wheel_at(ctx, cx, cy, r, icons=False):
    n = 7
    cols = [(1.0, 0.5, 0.6), (1.0, 0.85, 0.3), (0.5, 0.85, 0.4), (0.45, 0.7, 1.0), (0.8, 0.55, 1.0),
            (1.0, 0.65, 0.3), (0.4, 0.85, 0.85)]
    for k in range(n):
        # Sector k, counterclockwise from the top, spans k*360/7 - 10 .. (k+1)*360/7 - 10 degrees.
        a0 = math.radians(k * 360 / n - 10)
        a1 = math.radians((k + 1) * 360 / n - 10)
        ctx.move_to(cx, cy)
        # Counterclockwise from the top in screen space = angle -90deg - a.
        ctx.arc_negative(cx, cy, r, -math.pi / 2 - a0, -math.pi / 2 - a1)
        ctx.close_path()
        rgba(ctx, cols[k])
        ctx.fill_preserve()
        rgba(ctx, (1, 1, 1))
        ctx.set_line_width(max(2, r * 0.02))
        ctx.stroke()
    ctx.arc(cx, cy, r, 0, TAU)
    rgba(ctx, (0.95, 0.35, 0.5))
    ctx.set_line_width(max(3, r * 0.06))
    ctx.stroke()
    return n


def draw_mini_wheel(ctx, w, h, pressed=False):
    wheel_at(ctx, w / 2, h / 2 + (2 if pressed else 0), w / 2 - 5)
    glossy(ctx, lambda: (ctx.new_path(), ctx.arc(w / 2, h / 2, 8, 0, TAU)), (1.0, 0.8, 0.2), True, 2)


def draw_wheel(ctx, w, h):
    cx, cy, r = w / 2, h / 2, w / 2 - 6
    wheel_at(ctx, cx, cy, r)
    icons = [("haohua", None), ("tool", "shovel"), ("tool", "hammer"), ("tool", "cream"), ("tool", "cleaner"),
             ("coin", None), ("tool", "bomb")]
    for k, (kind, tool) in enumerate(icons):
        mid = math.radians((k + 0.5) * 360 / 7 - 10)
        x = cx + math.cos(-math.pi / 2 - mid) * r * 0.66
        y = cy + math.sin(-math.pi / 2 - mid) * r * 0.66
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate(-mid)   # icon upright when its sector is at the top
        ctx.translate(-40, -40)
        if kind == "tool":
            draw_tool(ctx, 80, 80, tool)
        elif kind == "coin":
            draw_coin_pile(ctx, 80, 80, "10")
        else:
            draw_sector_icon(ctx, 80, 80, "haohua")
        ctx.restore()
    glossy(ctx, lambda: (ctx.new_path(), ctx.arc(cx, cy, r * 0.12, 0, TAU)), (1.0, 0.8, 0.2), True, 3)


def draw_sector_icon(ctx, w, h, kind):
    # "haohua": a consolation heart-candy, grants nothing.
    text(ctx, "Oops!", w / 2, h / 2, w * 0.3, (1, 1, 1), (0.6, 0.2, 0.4), max_w=w - 6)


def draw_spin_frame(ctx, w, h, lights=0):
    cx, cy, r = w / 2, h / 2 - 70 + 0, 270
    rrect(ctx, 20, h - 140, w - 40, 120, 30)
    ctx.set_source(vgrad(ctx, h - 140, h, [(0, (0.95, 0.45, 0.62)), (1, (0.75, 0.25, 0.45))]))
    ctx.fill()
    ctx.arc(cx, h - cy, r, 0, TAU)
    ctx.set_source(vgrad(ctx, 0, h, [(0, (0.95, 0.45, 0.62)), (1, (0.75, 0.25, 0.45))]))
    ctx.fill_preserve()
    rgba(ctx, (1, 1, 1))
    ctx.set_line_width(5)
    ctx.stroke()
    for k in range(20):
        a = k * TAU / 20
        on = (k + lights) % 2 == 0
        x, y = cx + math.cos(a) * (r - 12), h - cy + math.sin(a) * (r - 12)
        if on:
            soft_circle(ctx, x, y, 14, (1, 1, 0.7), 0.9)
        ctx.arc(x, y, 6, 0, TAU)
        rgba(ctx, (1, 1, 0.8) if on else (0.9, 0.7, 0.75))
        ctx.fill()


def draw_pointer(ctx, w, h):
    # Drawn over the wheel and centred on it: the arrow marks the top sector.
    def arrow():
        ctx.new_path()
        ctx.move_to(w / 2, 78)
        ctx.line_to(w / 2 - 30, 26)
        ctx.arc(w / 2, 26, 30, math.pi, 0)
        ctx.close_path()
    glossy(ctx, arrow, (0.95, 0.25, 0.35), (1, 1, 1), 3)
    glossy(ctx, lambda: (ctx.new_path(), ctx.arc(w / 2, h / 2, 34, 0, TAU)), (1.0, 0.8, 0.2), (1, 1, 1), 4)
    star_path(ctx, w / 2, h / 2, 18, 8)
    rgba(ctx, (1, 1, 1))
    ctx.fill()


def draw_divider(ctx, w, h):
    rrect(ctx, 0, 2, w, h - 4, (h - 4) / 2)
    ctx.set_source(vgrad(ctx, 0, h, [(0, (0.95, 0.6, 0.7)), (1, (0.85, 0.4, 0.55))]))
    ctx.fill()


def draw_price_tag(ctx, w, h, price):
    draw_pill(ctx, w, h, (0.55, 0.28, 0.18))
    coin_at(ctx, h / 2 + 2, h / 2, h / 2 - 6)
    text(ctx, str(price), w / 2 + h / 4, h / 2, h * 0.55, (1.0, 0.9, 0.4), INK, max_w=w - h - 8)


def draw_lives_picture(ctx, w, h, unlimited=False):
    if unlimited:
        ctx.save()
        ctx.translate(w / 2 - 40, 6)
        draw_heart(ctx, 80, 76, infinity=True)
        ctx.restore()
        text(ctx, "2 hours", w / 2, h - 18, 26, (1, 1, 1), INK, max_w=w - 10)
    else:
        for k in range(5):
            ctx.save()
            ctx.translate(8 + k * (w - 60) / 4, 20 + (k % 2) * 12)
            draw_heart(ctx, 44, 40)
            ctx.restore()
        text(ctx, "Full lives", w / 2, h - 18, 26, (1, 1, 1), INK, max_w=w - 10)


def draw_castle(ctx, w, h):
    for k, x in enumerate((0.2, 0.5, 0.8)):
        tw = w * 0.26
        top = h * (0.25 if k == 1 else 0.38)
        rrect(ctx, w * x - tw / 2, top, tw, h - top - 6, 4)
        ctx.set_source(vgrad(ctx, top, h, [(0, (1.0, 0.85, 0.9)), (1, (0.95, 0.6, 0.75))]))
        ctx.fill_preserve()
        rgba(ctx, INK)
        ctx.set_line_width(2)
        ctx.stroke()
        ctx.move_to(w * x - tw / 2 - 5, top + 2)
        ctx.line_to(w * x, top - h * 0.2)
        ctx.line_to(w * x + tw / 2 + 5, top + 2)
        ctx.close_path()
        rgba(ctx, PALETTE[[5, 1, 4][k]])
        ctx.fill_preserve()
        rgba(ctx, INK)
        ctx.stroke()
    rrect(ctx, w * 0.4, h * 0.62, w * 0.2, h * 0.38 - 6, 12)
    rgba(ctx, (0.6, 0.35, 0.2))
    ctx.fill()
    sparkle(ctx, w * 0.5, h * 0.08, 9)


def draw_bottle(ctx, w, h, colour, label=None):
    s = w / 70
    ctx.save()
    ctx.scale(s, s)
    glossy(ctx, lambda: (ctx.new_path(), ctx.arc(35, 44, 22, 0, TAU)), colour, INK, 2.5)
    rrect(ctx, 27, 6, 16, 18, 4)
    rgba(ctx, (0.85, 0.6, 0.4))
    ctx.fill_preserve()
    rgba(ctx, INK)
    ctx.set_line_width(2)
    ctx.stroke()
    if label:
        text(ctx, label, 35, 46, 18, (1, 1, 1), INK)
    else:
        rgba(ctx, (1, 1, 1))
        heart_path(ctx, 35, 46, 9)
        ctx.fill()
    ctx.restore()


def render(img):
    surf, ctx = new(img.w, img.h)
    globals()["draw_" + img.recipe](ctx, img.w, img.h, **img.args)
    surf.flush()
    return surf


# ------------------------------------------------------------------ writing and packing
def png_bytes(surf):
    buf = io.BytesIO()
    surf.write_to_png(buf)
    return buf.getvalue()


def write_png(surf, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    data = png_bytes(surf)
    with open(path, "wb") as f:
        f.write(data)


def write_jpeg(surf, path, quality=86):
    # cairo has no JPEG writer: hand the pixels (BGRA in memory) to Pillow.
    from PIL import Image
    os.makedirs(os.path.dirname(path), exist_ok=True)
    surf.flush()
    img = Image.frombuffer("RGBA", (surf.get_width(), surf.get_height()), bytes(surf.get_data()), "raw", "BGRA",
                           surf.get_stride(), 1)
    img.convert("RGB").save(path, "JPEG", quality=quality, optimize=True)


def pack(sizes, max_w=2048, pad=2):
    """Shelf packer: tallest first; returns positions and the texture size."""
    order = sorted(range(len(sizes)), key=lambda k: (-sizes[k][1], -sizes[k][0], k))
    pos = [None] * len(sizes)
    x = y = shelf = 0
    used_w = 0
    for k in order:
        w, h = sizes[k]
        if x + w + pad > max_w:
            x, y, shelf = 0, y + shelf + pad, 0
        pos[k] = (x, y)
        x += w + pad
        used_w = max(used_w, x)
        shelf = max(shelf, h)
    return pos, (used_w, y + shelf)


def plist_frames_xml(frames, tex_name, tex_size, indent="\t"):
    out = [indent + "<key>frames</key>", indent + "<dict>"]
    for name, (x, y, w, h) in frames:
        out += [indent + "\t<key>%s</key>" % name, indent + "\t<dict>",
                indent + "\t\t<key>frame</key>", indent + "\t\t<string>{{%d,%d},{%d,%d}}</string>" % (x, y, w, h),
                indent + "\t\t<key>offset</key>", indent + "\t\t<string>{0,0}</string>",
                indent + "\t\t<key>rotated</key>", indent + "\t\t<false/>",
                indent + "\t\t<key>sourceSize</key>", indent + "\t\t<string>{%d,%d}</string>" % (w, h),
                indent + "\t</dict>"]
    out += [indent + "</dict>", indent + "<key>metadata</key>", indent + "<dict>",
            indent + "\t<key>format</key>", indent + "\t<integer>3</integer>",
            indent + "\t<key>size</key>", indent + "\t<string>{%d,%d}</string>" % tex_size,
            indent + "\t<key>textureFileName</key>", indent + "\t<string>%s</string>" % tex_name,
            indent + "</dict>"]
    return "\n".join(out)


PLIST_HEAD = ('<?xml version="1.0" encoding="UTF-8"?>\n'
              '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
              '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n<plist version="1.0">\n<dict>\n')
PLIST_TAIL = "\n</dict>\n</plist>\n"


def build_sheet(name, surfaces, max_w=2048):
    """Packs named surfaces; returns (texture surface, frames list)."""
    names = list(surfaces)
    pos, (tw, th) = pack([(surfaces[n].get_width(), surfaces[n].get_height()) for n in names], max_w)
    tex = cairo.ImageSurface(cairo.FORMAT_ARGB32, tw, th)
    ctx = cairo.Context(tex)
    frames = []
    for n, (x, y) in zip(names, pos):
        ctx.set_source_surface(surfaces[n], x, y)
        ctx.paint()
        frames.append((n, (x, y, surfaces[n].get_width(), surfaces[n].get_height())))
    frames.sort()
    return tex, frames


def write_sheet(out, sheet, surfaces, extra_xml=None):
    folder = manifest.SHEETS[sheet]
    tex, frames = build_sheet(sheet, surfaces)
    write_png(tex, os.path.join(out, folder, sheet + ".png"))
    body = plist_frames_xml(frames, sheet + ".png", (tex.get_width(), tex.get_height()))
    if extra_xml:
        body = extra_xml + "\n" + body
    with open(os.path.join(out, folder, sheet + ".plist"), "w") as f:
        f.write(PLIST_HEAD + body + PLIST_TAIL)
    return tex


def contact_sheet(items, path, cols=12, cell=110):
    rows = (len(items) + cols - 1) // cols
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, cols * cell, rows * (cell + 14))
    ctx = cairo.Context(surf)
    for k in range(cols * rows):  # checkerboard so transparency shows
        x, y = k % cols, k // cols
        ctx.set_source_rgb(*((0.82, 0.82, 0.86) if (x + y) % 2 else (0.7, 0.7, 0.76)))
        ctx.rectangle(x * cell, y * (cell + 14), cell, cell + 14)
        ctx.fill()
    for k, (name, s) in enumerate(items):
        x, y = (k % cols) * cell, (k // cols) * (cell + 14)
        sc = min(1.0, (cell - 4) / max(s.get_width(), s.get_height()))
        ctx.save()
        ctx.translate(x + (cell - s.get_width() * sc) / 2, y + (cell - s.get_height() * sc) / 2)
        ctx.scale(sc, sc)
        ctx.set_source_surface(s, 0, 0)
        ctx.paint()
        ctx.restore()
        ctx.set_source_rgb(0, 0, 0)
        ctx.select_font_face("DejaVu Sans")
        ctx.set_font_size(9)
        ctx.move_to(x + 2, y + cell + 10)
        ctx.show_text(name[:20])
    surf.write_to_png(path)


def mock_board(surfs, path):
    """A level screen put together from the shipped pieces, to judge the style."""
    W, H = 800, 1280
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, W, H)
    ctx = cairo.Context(surf)

    def put(name, cx, cy, sc=1.0):
        s = surfs[name]
        ctx.save()
        ctx.translate(cx, cy)
        ctx.scale(sc, sc)
        ctx.set_source_surface(s, -s.get_width() / 2, -s.get_height() / 2)
        ctx.paint()
        ctx.restore()
    put("beijing1.jpg", W / 2, H / 2)
    put("youxi_top01.png", W / 2, 160)
    put("Top_TargetBg.png", W / 2 - 250, 45)
    put("Top_MovesBg.png", W / 2 + 250, 45)
    put("Top_PersonBg.png", W / 2, 66)
    put("targetcomplete_ren.png", W / 2, 66, 0.8)
    put("target.png", W / 2 - 250, -60 + 60 + 10)
    put("Candy11.png", W / 2 - 300, 45, 0.8)
    put("Candy51.png", W / 2 - 200, 45, 0.8)
    put("yidong.png", W / 2 + 250, 35)
    put("jindutiao1.png", W / 2, 260)
    put("jindutiao.png", W / 2, 260)
    put("show_star4.png", W / 2 - 83, 262)
    put("show_star1.png", W / 2, 262)
    rr = rng("mock")
    cols, rows = 9, 9
    x0, y0 = (W - cols * 78) / 2, 330
    ctx.set_source_rgba(0.2, 0.1, 0.25, 0.45)
    rrect(ctx, x0 - 6, y0 - 6, cols * 78 + 12, rows * 78 + 12, 14)
    ctx.fill()
    specials = {(2, 3): "Candy23.png", (4, 4): "line_3.png", (6, 2): "Obstacle62.png", (1, 7): "Candy9.png",
                (7, 7): "Obstacle72.png", (3, 6): "Candy14.png", (5, 1): "Obstacle69.png", (0, 0): "Obstacle61.png",
                (8, 4): "Candy2.png", (6, 6): "Candy42.png"}
    for r in range(rows):
        for c in range(cols):
            cx, cy = x0 + c * 78 + 39, y0 + r * 78 + 39
            if (r + c) % 2:
                ctx.set_source_rgba(1, 1, 1, 0.08)
                ctx.rectangle(cx - 39, cy - 39, 78, 78)
                ctx.fill()
            if r >= 7 and c < 3:
                put("guojiang.png", cx, cy)
            name = specials.get((r, c), "Candy%d1.png" % rr.randint(1, 5))
            put(name, cx, cy)
            if (r, c) == (4, 2):
                put("line_1.png", cx, cy)
            if (r, c) in ((3, 3), (3, 4)):
                put("Obstacle63.png", cx, cy)
            if (r, c) == (5, 5):
                put("Obstacle64.png", cx, cy)
    put("line_2_1.png", x0 + 2 * 78 + 39 - 39, y0 + 4 * 78 + 39)
    put("line_2_2.png", x0 + 2 * 78 + 39 + 39, y0 + 4 * 78 + 39)
    put("select_item_01.png", x0 + 6 * 78 + 39, y0 + 2 * 78 + 39)
    for k, n in enumerate(("shove.png", "bomb.png", "Cleaner1.png", "Shears1.png", "Cream1.png")):
        put("Gameprop_kuang.png", W / 2 - 230 + k * 115, H - 90)
        put(n, W / 2 - 230 + k * 115, H - 90, 0.9)
    put("Top_good.png", W / 2, 700)
    surf.write_to_png(path)


def main():
    ap = argparse.ArgumentParser()
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    ap.add_argument("--out", default=os.path.join(root, "Resources"))
    ap.add_argument("--preview", help="folder for contact sheets and a mock board")
    ap.add_argument("--only", help="only render names containing this text (preview only)")
    args = ap.parse_args()

    surfs = {}
    for name, img in manifest.IMAGES.items():
        if args.only and args.only not in name:
            continue
        surfs[name] = render(img)
    if args.preview:
        os.makedirs(args.preview, exist_ok=True)
        items = [(n, s) for n, s in surfs.items() if not manifest.IMAGES[n].jpeg]
        for k in range(0, len(items), 144):
            contact_sheet(items[k:k + 144], os.path.join(args.preview, "contact_%02d.png" % (k // 144)))
        big = [(n, s) for n, s in surfs.items() if manifest.IMAGES[n].jpeg]
        if big:
            contact_sheet(big, os.path.join(args.preview, "contact_jpg.png"), cols=6, cell=260)
        if not args.only:
            mock_board(surfs, os.path.join(args.preview, "mock_board.png"))
        return

    sheets = {s: {} for s in manifest.SHEETS}
    for name, img in manifest.IMAGES.items():
        path = os.path.join(args.out, img.folder, name)
        if img.jpeg:
            write_jpeg(surfs[name], path)
        else:
            write_png(surfs[name], path)
        sheet = manifest.sheet_of(name)
        if sheet:
            sheets[sheet][name] = surfs[name]
    for sheet, members in sheets.items():
        # The economy's configuration shares its file with its sheet.
        write_sheet(args.out, sheet, members, economy.plist_body() if sheet == "default" else None)
    manifest.write_list(os.path.join(root, "tests", "fixtures", "game_content", "content_names.txt"))
    print("wrote %d images, %d sheets" % (len(surfs), len(sheets)))


if __name__ == "__main__":
    main()
