#!/usr/bin/python3
"""Builds the level files from levels.txt:
  Resources/data/levels.plist            moves, spawn weights, targets, map positions
  Resources/map/level1.tmx ... level150.tmx   Tiled maps: 78 x 78 tiles, a drawn
                                         tile layer "board" and the object group "object"
  Resources/map/level_tiles.png, level_pieces.png   their tile sets

Pieces are 78 x 78 tile objects snapped to the cell they fill, so each shows in
the editor where it goes; the map reader reports a snapped tile object's y one
cell below its own cell, which is what the board's row formula (y / 78 + 1)
expects.

Usage: build_levels.py [--resources DIR]
"""

import argparse
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tools", "content"))

import cairo  # noqa: E402

import mappath  # noqa: E402

CELL = 78
ALIASES = {"R": 11, "Y": 21, "G": 31, "B": 41, "P": 51, "I": 63, "S": 62, "H": 61, "M": 72, "L1": 67, "L2": 68,
           "L3": 69, "K1": 1, "K2": 2, "X": 9, "J": -1, "T": 64, "U": 65, "#": 7, "_": 6}
COLOUR = {"R": 1, "Y": 2, "G": 3, "B": 4, "P": 5}
TARGET_ALIASES = {"R": 11, "Y": 21, "G": 31, "B": 41, "P": 51, "K1": 1, "K2": 2}


class LevelError(Exception):
    pass


def cell_codes(token, where):
    """Map codes of one board token; '.' alone means a random candy (no object)."""
    codes = []
    for part in token.split("+"):
        if part == ".":
            continue
        m = re.fullmatch(r"([RYGBP])([~!])", part)
        if m:
            codes.append(COLOUR[m.group(1)] * 10 + (2 if m.group(2) == "~" else 3))
        elif re.fullmatch(r"\^[1-6]", part):
            codes.append(200 + int(part[1]))
        elif re.fullmatch(r"\*[1-6]", part):
            codes.append(210 + int(part[1]))
        elif part in ALIASES:
            codes.append(ALIASES[part])
        elif re.fullmatch(r"-?\d+", part):
            codes.append(int(part))
        else:
            raise LevelError("%s: unknown token %r" % (where, part))
    return codes


def pairs(text, aliases, where):
    out = []
    for item in text.split():
        k, sep, v = item.partition(":")
        if not sep:
            raise LevelError("%s: %r is not code:number" % (where, item))
        code = aliases.get(k)
        if code is None:
            if not re.fullmatch(r"-?\d+", k):
                raise LevelError("%s: unknown code %r" % (where, k))
            code = int(k)
        out.append((code, int(v)))
    return out


def parse(path):
    levels = {}
    cur = None
    in_board = False
    with open(path) as f:
        for n, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].rstrip() if not in_board else raw.rstrip()
            where = "%s:%d" % (os.path.basename(path), n)
            if in_board:
                if line.strip() == "end":
                    in_board = False
                elif line.strip():
                    cur["board"].append((line.split(), where))
                continue
            if not line.strip():
                continue
            key, _, rest = line.strip().partition(" ")
            if key == "level":
                cur = dict(n=int(rest), board=[], where=where)
                if cur["n"] in levels:
                    raise LevelError("%s: level %d twice" % (where, cur["n"]))
                levels[cur["n"]] = cur
            elif key == "moves":
                cur["moves"] = int(rest)
            elif key == "show":
                cur["show"] = pairs(rest, TARGET_ALIASES, where)
            elif key == "targets":
                cur["targets"] = pairs(rest, TARGET_ALIASES, where)
            elif key == "board":
                in_board = True
            else:
                raise LevelError("%s: unknown line %r" % (where, line))
    for lv in levels.values():
        widths = {len(r) for r, _ in lv["board"]}
        if len(widths) != 1:
            raise LevelError("%s: level %d board rows differ in length" % (lv["where"], lv["n"]))
        lv["cells"] = [[cell_codes(tok, w) for tok in row] for row, w in lv["board"]]
    return levels


# The world map scrolls no higher than the top of page 10, so the 120 level
# nodes share pages 1-10 evenly; the top node keeps room for the marker above it.
MAP_PAGES_SHOWN = 10
FIRST_NODE = 0.035  # fractions of the path over those pages
LAST_NODE = 0.985


def positions():
    """Map positions of levels 1..150 as the world map reads them: measured down
    from the top of a block of 9 pages (levels 1-95) or 12 pages (96-120)."""
    pts = mappath.sample_pages(1, MAP_PAGES_SHOWN)
    lo, hi = len(pts) * FIRST_NODE, len(pts) * LAST_NODE
    out = {}
    for n in range(1, 121):
        x, y = pts[int(lo + (hi - lo) * (n - 1) / 119)]
        out[n] = (round(x), round((9 if n <= 95 else 12) * mappath.PAGE_H - y))
    for n, (x, y) in enumerate(mappath.spread(11, 12, 30), 121):
        # Levels past 120 have no node on the map; they continue along the last pages.
        out[n] = (round(x), round(12 * mappath.PAGE_H - y))
    return out


# ---------------------------------------------------------------- tile sets
def piece_image(code):
    """The picture of a map code, for the editor's view of the objects."""
    import make_art
    import manifest
    if code == -1:
        name = "guojiang.png"
    elif code in (6, 7):
        name = None
    elif 0 < code <= 60:
        name = "Candy%d.png" % code
    elif 60 < code < 100:
        name = "Obstacle%d.png" % code
    else:
        name = None
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, CELL, CELL)
    ctx = cairo.Context(surf)
    if name and name in manifest.IMAGES:
        img = make_art.render(manifest.IMAGES[name])
        ctx.set_source_surface(img, (CELL - img.get_width()) / 2, (CELL - img.get_height()) / 2)
        ctx.paint()
    elif code in (6, 7):
        ctx.set_source_rgba(0.2, 0.2, 0.2, 0.5)
        ctx.rectangle(4, 4, CELL - 8, CELL - 8)
        ctx.fill()
    if code > 200 or code in (6, 7) or code == 65:
        # Tutorial and hidden cells: a labelled badge so the editor shows them.
        label = {6: "gap", 7: "void", 65: "hid"}.get(code, ("^%d" if code < 210 else "*%d") % (code % 10))
        ctx.set_source_rgba(0.1, 0.3, 0.9, 0.8) if code > 200 else ctx.set_source_rgba(0.3, 0.3, 0.3, 0.8)
        ctx.rectangle(2, 2, 40, 20)
        ctx.fill()
        ctx.set_source_rgb(1, 1, 1)
        ctx.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
        ctx.set_font_size(14)
        ctx.move_to(5, 17)
        ctx.show_text(label)
    return surf


def write_tilesets(mapdir, codes):
    # Board tiles: light and dark cell, near opaque so the board reads as one
    # surface over whatever the background shows behind it.
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, 2 * CELL, CELL)
    ctx = cairo.Context(surf)
    for k, shade in enumerate(((0.42, 0.40, 0.56), (0.36, 0.34, 0.50))):
        ctx.set_source_rgba(*shade, 0.94)
        ctx.rectangle(k * CELL, 0, CELL, CELL)
        ctx.fill()
        ctx.set_source_rgba(1, 1, 1, 0.12)
        ctx.rectangle(k * CELL + 1, 1, CELL - 2, CELL - 2)
        ctx.set_line_width(2)
        ctx.stroke()
    surf.write_to_png(os.path.join(mapdir, "level_tiles.png"))
    cols = 10
    rows = (len(codes) + cols - 1) // cols
    sheet = cairo.ImageSurface(cairo.FORMAT_ARGB32, cols * CELL, rows * CELL)
    ctx = cairo.Context(sheet)
    for i, code in enumerate(codes):
        ctx.set_source_surface(piece_image(code), (i % cols) * CELL, (i // cols) * CELL)
        ctx.paint()
    sheet.write_to_png(os.path.join(mapdir, "level_pieces.png"))
    return cols, sheet.get_width(), sheet.get_height()


def tmx(lv, piece_gid, piece_cols, piece_w, piece_h):
    rows, cols = len(lv["cells"]), len(lv["cells"][0])
    tiles, objects = [], []
    oid = 1
    for tr, row in enumerate(lv["cells"]):
        line = []
        for c, codes in enumerate(row):
            playing = not any(k in (6, 7) for k in codes)
            line.append(str(1 + (tr + c) % 2) if playing else "0")
            for code in codes:
                objects.append('  <object id="%d" name="%d" gid="%d" x="%d" y="%d" width="%d" height="%d"/>'
                               % (oid, code, piece_gid[code], c * CELL, (tr + 1) * CELL, CELL, CELL))
                oid += 1
        tiles.append(",".join(line))
    n_codes = len(piece_gid)
    return "\n".join([
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<map version="1.10" tiledversion="1.10.2" orientation="orthogonal" renderorder="right-down" '
        'width="%d" height="%d" tilewidth="%d" tileheight="%d" infinite="0" nextlayerid="3" nextobjectid="%d">'
        % (cols, rows, CELL, CELL, oid),
        ' <tileset firstgid="1" name="board" tilewidth="%d" tileheight="%d" tilecount="2" columns="2">' % (CELL, CELL),
        '  <image source="level_tiles.png" width="%d" height="%d"/>' % (2 * CELL, CELL),
        ' </tileset>',
        ' <tileset firstgid="3" name="pieces" tilewidth="%d" tileheight="%d" tilecount="%d" columns="%d">'
        % (CELL, CELL, n_codes, piece_cols),
        '  <image source="level_pieces.png" width="%d" height="%d"/>' % (piece_w, piece_h),
        ' </tileset>',
        ' <layer id="1" name="board" width="%d" height="%d">' % (cols, rows),
        '  <data encoding="csv">',
        ",\n".join(tiles),
        '</data>',
        ' </layer>',
        ' <objectgroup id="2" name="object">',
    ] + objects + [' </objectgroup>', '</map>', ''])


def plist(levels, pos):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
           '<plist version="1.0">', '<dict>']
    for n in sorted(levels):
        lv = levels[n]
        out += ["\t<key>level%d</key>" % (n - 1), "\t<dict>",
                "\t\t<key>move</key>", "\t\t<string>%d</string>" % lv["moves"],
                "\t\t<key>pos</key>", "\t\t<string>{%d,%d}</string>" % pos[n],
                "\t\t<key>show</key>", "\t\t<string>%s</string>" % ",".join("%d:%d" % p for p in lv["show"]),
                "\t\t<key>targets</key>", "\t\t<string>%s</string>" % ",".join("%d:%d" % p for p in lv["targets"]),
                "\t</dict>"]
    return "\n".join(out + ["</dict>", "</plist>", ""])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--resources", default=os.path.join(ROOT, "Resources"))
    ap.add_argument("--levels", default=os.path.join(HERE, "levels.txt"))
    args = ap.parse_args()
    try:
        levels = parse(args.levels)
    except LevelError as e:
        sys.exit(str(e))
    if sorted(levels) != list(range(1, 151)):
        sys.exit("levels.txt must define levels 1 to 150")
    mapdir = os.path.join(args.resources, "map")
    datadir = os.path.join(args.resources, "data")
    os.makedirs(mapdir, exist_ok=True)
    os.makedirs(datadir, exist_ok=True)
    codes = sorted({k for lv in levels.values() for row in lv["cells"] for cc in row for k in cc})
    piece_cols, pw, ph = write_tilesets(mapdir, codes)
    gid = {code: 3 + i for i, code in enumerate(codes)}
    for n, lv in levels.items():
        with open(os.path.join(mapdir, "level%d.tmx" % n), "w") as f:
            f.write(tmx(lv, gid, piece_cols, pw, ph))
    with open(os.path.join(datadir, "levels.plist"), "w") as f:
        f.write(plist(levels, positions()))
    print("wrote levels.plist and %d maps" % len(levels))


if __name__ == "__main__":
    main()
