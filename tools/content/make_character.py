#!/usr/bin/python3
"""The chef girl: her texture sheet ("sweetchefgirl0.plist"/".png") and her
skeleton with four animations ("sweetchefgirl.skel") into Resources/game/.

Animations by index: 0 and 1 eating (right hand, left hand), 2 idle, 3 jumping.
Bone positions are in the parent's content space (from the lower-left corner
of the parent's image, y up); rotation is in degrees, clockwise.
"""

import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from artlib import INK, PALETTE, glossy, heart_path, new, rgba, rrect, soft_circle  # noqa: E402
from economy import esc  # noqa: E402
from make_art import PLIST_HEAD, PLIST_TAIL, build_sheet, plist_frames_xml, shape_path, write_png  # noqa: E402

TAU = 2 * math.pi
SKIN = (1.0, 0.86, 0.74)
HAIR = (0.55, 0.3, 0.18)
DRESS = (0.95, 0.42, 0.58)


def part_body():
    s, c = new(84, 70)
    # Dress with a white apron.
    c.move_to(18, 0)
    c.line_to(66, 0)
    c.curve_to(74, 30, 82, 52, 84, 70)
    c.line_to(0, 70)
    c.curve_to(2, 52, 10, 30, 18, 0)
    c.close_path()
    c.translate(0, 0)
    glossy(c, lambda: (c.new_path(), c.move_to(20, 2), c.line_to(64, 2), c.curve_to(72, 30, 80, 50, 82, 68),
                       c.line_to(2, 68), c.curve_to(4, 50, 12, 30, 20, 2), c.close_path()), DRESS, INK, 2.5)
    rrect(c, 26, 14, 32, 50, 10)
    rgba(c, (1, 1, 1))
    c.fill_preserve()
    rgba(c, (0.85, 0.8, 0.85))
    c.set_line_width(1.5)
    c.stroke()
    rgba(c, DRESS)
    heart_path(c, 42, 38, 7)
    c.fill()
    return s


def part_leg():
    s, c = new(20, 28)
    rrect(c, 5, 0, 10, 22, 4)
    rgba(c, SKIN)
    c.fill()
    glossy(c, lambda: (c.new_path(), rrect(c, 1, 18, 18, 10, 5)), (0.6, 0.3, 0.45), INK, 1.5)
    return s


def part_arm():
    s, c = new(18, 42)
    # Shoulder at the top (the pivot), hand at the bottom.
    glossy(c, lambda: (c.new_path(), c.arc(9, 34, 7, 0, TAU)), SKIN, INK, 1.5)
    glossy(c, lambda: (c.new_path(), rrect(c, 2, 0, 14, 28, 7)), DRESS, INK, 1.5)
    return s


def part_head():
    s, c = new(100, 100)
    cx, cy, r = 50, 52, 34
    for sx in (-1, 1):  # pigtails
        glossy(c, lambda sx=sx: (c.new_path(), c.arc(cx + sx * 36, cy + 4, 13, 0, TAU)), HAIR, INK, 2)
    glossy(c, lambda: (c.new_path(), c.arc(cx, cy, r, 0, TAU)), SKIN, INK, 2.5, cx, cy, r)
    c.arc(cx, cy - 10, r * 0.98, math.pi * 1.02, math.pi * 1.98)
    rgba(c, HAIR)
    c.fill()
    # Chef hat.
    for k in range(3):
        c.arc(cx + (k - 1) * 15, 14, 14, 0, TAU)
    rgba(c, (1, 1, 1))
    c.fill()
    rrect(c, cx - 26, 16, 52, 12, 4)
    c.fill_preserve()
    rgba(c, (0.8, 0.78, 0.85))
    c.set_line_width(1.5)
    c.stroke()
    for sx in (-1, 1):
        soft_circle(c, cx + sx * 20, cy + 14, 7, (1.0, 0.45, 0.5), 0.6)
    return s


def part_eyes(kind):
    s, c = new(50, 16)
    for x in (12, 38):
        if kind == "open":
            rgba(c, (0.15, 0.08, 0.1))
            c.arc(x, 8, 5, 0, TAU)
            c.fill()
            rgba(c, (1, 1, 1))
            c.arc(x + 1.5, 6, 1.7, 0, TAU)
            c.fill()
        else:
            rgba(c, INK)
            c.set_line_width(2.5)
            if kind == "closed":
                c.arc(x, 5, 5, 0.3, math.pi - 0.3)
            else:  # happy
                c.arc(x, 11, 5, math.pi + 0.3, TAU - 0.3)
            c.stroke()
    return s


def part_mouth(kind):
    s, c = new(24, 16)
    if kind == "smile":
        rgba(c, (0.7, 0.15, 0.25))
        c.set_line_width(2.5)
        c.arc(12, 2, 8, 0.4, math.pi - 0.4)
        c.stroke()
    else:
        c.save()
        c.translate(12, 8)
        c.scale(1, 0.8)
        c.arc(0, 0, 7, 0, TAU)
        c.restore()
        rgba(c, (0.6, 0.1, 0.2))
        c.fill()
        rgba(c, (1.0, 0.5, 0.55))
        c.arc(12, 11, 3.5, 0, math.pi)
        c.fill()
    return s


def part_candy(colour):
    s, c = new(26, 26)
    glossy(c, shape_path(c, colour, 13, 13, 10), PALETTE[colour], True, 1.5)
    return s


PARTS = {
    "sc_body.png": part_body, "sc_leg.png": part_leg, "sc_arm.png": part_arm, "sc_head.png": part_head,
    "sc_eyes_open.png": lambda: part_eyes("open"), "sc_eyes_closed.png": lambda: part_eyes("closed"),
    "sc_eyes_happy.png": lambda: part_eyes("happy"), "sc_mouth_smile.png": lambda: part_mouth("smile"),
    "sc_mouth_open.png": lambda: part_mouth("open"), "sc_candy_red.png": lambda: part_candy(1),
    "sc_candy_blue.png": lambda: part_candy(4),
}


def bone(name, parent, x, y, frame="", anchor=(0.5, 0.5), z=0, rotation=0.0, opacity=255):
    return dict(name=name, parent=parent, x=float(x), y=float(y), rotation=float(rotation), scaleX=1.0, scaleY=1.0,
                z=z, frame=frame, anchor=anchor, opacity=opacity)


BONES = [
    bone("root", "", 0, 0),
    bone("body", "root", 0, 52, "sc_body.png"),  # root at her feet
    bone("leg_l", "body", 30, 4, "sc_leg.png", (0.5, 1.0), z=-1),
    bone("leg_r", "body", 54, 4, "sc_leg.png", (0.5, 1.0), z=-1),
    bone("arm_l", "body", 12, 60, "sc_arm.png", (0.5, 0.9), z=2, rotation=12),
    bone("arm_r", "body", 72, 60, "sc_arm.png", (0.5, 0.9), z=2, rotation=-12),
    bone("candy_l", "arm_l", 9, 2, "sc_candy_blue.png", opacity=0),
    bone("candy_r", "arm_r", 9, 2, "sc_candy_red.png", opacity=0),
    bone("head", "body", 42, 64, "sc_head.png", (0.5, 0.08), z=1),
    bone("eyes", "head", 50, 50, "sc_eyes_open.png"),
    bone("mouth", "head", 50, 34, "sc_mouth_smile.png"),
]


def k(t, **v):
    return dict(t=t, **v)


def eat(side):
    arm, candy, sign = ("arm_r", "candy_r", 1) if side == "r" else ("arm_l", "candy_l", -1)
    rest = -12 * sign
    up = 150 * sign  # clockwise for the right arm brings the hand to the mouth
    return dict(name="eat_" + ("right" if side == "r" else "left"), duration=1.4, tracks=[
        dict(bone=arm, keys=[k(0, rotation=rest), k(0.35, rotation=up), k(1.0, rotation=up),
                             k(1.4, rotation=rest)]),
        dict(bone=candy, keys=[k(0, opacity=255), k(0.7, opacity=255), k(0.8, opacity=0)]),
        dict(bone="mouth", keys=[k(0, frame="sc_mouth_smile.png"), k(0.4, frame="sc_mouth_open.png"),
                                 k(0.6, frame="sc_mouth_smile.png"), k(0.8, frame="sc_mouth_open.png"),
                                 k(1.0, frame="sc_mouth_smile.png")]),
        dict(bone="eyes", keys=[k(0, frame="sc_eyes_open.png"), k(0.8, frame="sc_eyes_happy.png"),
                                k(1.3, frame="sc_eyes_open.png")]),
        dict(bone="head", keys=[k(0, rotation=0), k(0.45, rotation=-4 * sign), k(0.65, rotation=3 * sign),
                                k(0.85, rotation=-3 * sign), k(1.4, rotation=0)]),
    ])


ANIMATIONS = [
    eat("r"),
    eat("l"),
    dict(name="idle", duration=2.0, tracks=[
        dict(bone="body", keys=[k(0, scaleY=1.0), k(1.0, scaleY=1.03), k(2.0, scaleY=1.0)]),
        dict(bone="head", keys=[k(0, rotation=-3), k(1.0, rotation=3), k(2.0, rotation=-3)]),
        dict(bone="arm_l", keys=[k(0, rotation=12), k(1.0, rotation=16), k(2.0, rotation=12)]),
        dict(bone="arm_r", keys=[k(0, rotation=-12), k(1.0, rotation=-16), k(2.0, rotation=-12)]),
        dict(bone="eyes", keys=[k(0, frame="sc_eyes_open.png"), k(1.2, frame="sc_eyes_closed.png"),
                                k(1.32, frame="sc_eyes_open.png")]),
    ]),
    dict(name="jump", duration=0.8, tracks=[
        dict(bone="root", keys=[k(0, y=0), k(0.1, y=-4), k(0.4, y=34), k(0.7, y=0), k(0.8, y=0)]),
        dict(bone="body", keys=[k(0, scaleY=1.0), k(0.1, scaleY=0.9), k(0.25, scaleY=1.06), k(0.7, scaleY=0.92),
                                k(0.8, scaleY=1.0)]),
        dict(bone="arm_l", keys=[k(0, rotation=12), k(0.4, rotation=150), k(0.8, rotation=12)]),
        dict(bone="arm_r", keys=[k(0, rotation=-12), k(0.4, rotation=-150), k(0.8, rotation=-12)]),
        dict(bone="eyes", keys=[k(0, frame="sc_eyes_happy.png")]),
        dict(bone="mouth", keys=[k(0, frame="sc_mouth_open.png")]),
    ]),
]


def val(v, ind):
    if isinstance(v, bool):
        return ind + ("<true/>" if v else "<false/>")
    if isinstance(v, int):
        return ind + "<integer>%d</integer>" % v
    if isinstance(v, float):
        return ind + "<real>%s</real>" % repr(v)
    if isinstance(v, tuple):
        return ind + "<string>{%s,%s}</string>" % v
    if isinstance(v, str):
        return ind + "<string>%s</string>" % esc(v)
    if isinstance(v, list):
        return "\n".join([ind + "<array>"] + [val(x, ind + "\t") for x in v] + [ind + "</array>"])
    lines = [ind + "<dict>"]
    for key, x in v.items():
        if isinstance(x, (int, float)) and not isinstance(x, bool) and key not in ("z", "opacity"):
            x = float(x)
        lines += [ind + "\t<key>%s</key>" % key, val(x, ind + "\t")]
    return "\n".join(lines + [ind + "</dict>"])


def render_pose(parts, path):
    """Draws the setup pose and one frame of each animation, to look at."""
    import cairo
    out = cairo.ImageSurface(cairo.FORMAT_ARGB32, 5 * 200, 220)
    ctx = cairo.Context(out)
    ctx.set_source_rgb(0.8, 0.85, 0.95)
    ctx.paint()
    byname = {b["name"]: b for b in BONES}

    def pose_at(anim, t):
        p = {n: dict(b) for n, b in byname.items()}
        if anim is None:
            return p
        for tr in anim["tracks"]:
            keys = tr["keys"]
            for field in ("x", "y", "rotation", "scaleX", "scaleY", "opacity"):
                ks = [kk for kk in keys if field in kk]
                if not ks:
                    continue
                v = ks[0][field]
                for a, b in zip(ks, ks[1:]):
                    if a["t"] <= t <= b["t"]:
                        f = (t - a["t"]) / (b["t"] - a["t"]) if b["t"] > a["t"] else 0
                        v = a[field] + (b[field] - a[field]) * f
                    elif t > b["t"]:
                        v = b[field]
                p[tr["bone"]][field] = v
            fr = [kk for kk in keys if "frame" in kk and kk["t"] <= t]
            if fr:
                p[tr["bone"]]["frame"] = fr[-1]["frame"]
        return p

    def draw(p, name, parent_size):
        b = p[name]
        ctx.save()
        # Position in the parent's content space (y up) -> cairo (y down) via a flip.
        px = b["x"] - (parent_size[0] / 2 if parent_size else 0)
        py = b["y"] - (parent_size[1] / 2 if parent_size else 0)
        ctx.translate(px, -py)
        ctx.rotate(math.radians(b["rotation"]))
        ctx.scale(b["scaleX"], b["scaleY"])
        size = None
        if b["frame"]:
            s = parts[b["frame"]]
            size = (s.get_width(), s.get_height())
            ax, ay = b["anchor"]
            # Move so the node's centre of content is the origin for children.
            ctx.translate((0.5 - ax) * size[0], -(0.5 - ay) * size[1])
        kids = sorted((c for c in p.values() if c["parent"] == name), key=lambda c: c["z"])
        for c in kids:
            if c["z"] < 0:
                draw(p, c["name"], size)
        if b["frame"]:
            ctx.set_source_surface(parts[b["frame"]], -size[0] / 2, -size[1] / 2)
            ctx.paint_with_alpha(b["opacity"] / 255)
        for c in kids:
            if c["z"] >= 0:
                draw(p, c["name"], size)
        ctx.restore()

    frames = [(None, 0), (ANIMATIONS[0], 0.6), (ANIMATIONS[1], 0.6), (ANIMATIONS[2], 1.25), (ANIMATIONS[3], 0.4)]
    for i, (anim, t) in enumerate(frames):
        ctx.save()
        ctx.translate(100 + i * 200, 210)
        draw(pose_at(anim, t), "root", None)
        ctx.restore()
    out.write_to_png(path)


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(root, "Resources", "game"))
    ap.add_argument("--preview", help="PNG file showing the poses")
    args = ap.parse_args()
    parts = {n: f() for n, f in PARTS.items()}
    if args.preview:
        render_pose(parts, args.preview)
        return
    tex, frames = build_sheet("sweetchefgirl0", parts, max_w=256)
    os.makedirs(args.out, exist_ok=True)
    write_png(tex, os.path.join(args.out, "sweetchefgirl0.png"))
    with open(os.path.join(args.out, "sweetchefgirl0.plist"), "w") as f:
        f.write(PLIST_HEAD + plist_frames_xml(frames, "sweetchefgirl0.png", (tex.get_width(), tex.get_height()))
                + PLIST_TAIL)
    skel = {"bones": [{kk: v for kk, v in b.items()} for b in BONES], "animations": ANIMATIONS}
    body = val(skel, "")
    with open(os.path.join(args.out, "sweetchefgirl.skel"), "w") as f:
        f.write(PLIST_HEAD.replace("<dict>\n", "") + body + "\n</plist>\n")
    print("wrote sweetchefgirl (%d bones, %d animations)" % (len(BONES), len(ANIMATIONS)))


if __name__ == "__main__":
    main()
