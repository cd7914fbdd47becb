#!/usr/bin/python3
"""Writes the first draft of levels.txt: the twelve tutorial levels by hand,
the rest from a seeded progression (each element introduced in its tutorial
level, then mixed in with rising difficulty and a relief level every fifth).

levels.txt is the source of truth afterwards: designers edit it and run
build_levels.py. Run this again only to start over (it overwrites the file).

Only targets the board counts are asked for: plain colours, finished cakes (3),
the collectible (9), sugar-packed candies (66) and jam (-1). Ice, stones,
bees, monsters and candy machines stand in the way of those.
"""

import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
COLS = ["R", "Y", "G", "B", "P"]
CODES = {"R": 11, "Y": 21, "G": 31, "B": 41, "P": 51}

# Hand-made tutorial boards, rows top to bottom. "^k" marks the two cells of
# tip k's swipe, "*k" a cell tip k highlights.
TUTORIALS = {
    1: dict(moves=20, show="R:25 Y:25 G:25 B:25", targets="B:12", board="""
        R+*3 R+*3 Y+^3 G    B    G    B
        .    .    R+^3 .    .    .    .
        .    .    .    .    .    .    .
        .    .    .    .    .    .    .
        .    .    .    .    .    .    .
        .    .    B+^2 .    .    .    .
        B+*2 B+*2 G+^2 Y    R    Y    R
        """),
    2: dict(moves=25, show="R:20 Y:20 G:20 B:20 P:20", targets="R:20 P:20", board="full 8 8"),
    3: dict(moves=22, show="R:20 Y:20 G:20 B:20 P:20", targets="G:25", board="""
        .    .    .    .    .    .    .    .
        .    .    .    .    .    .    .    .
        .    .    .    .    .    .    .    .
        R    G+*2 G+*2 Y+^2 G+*2 G+*2 R    .
        .    .    .    G+^2 .    .    .    .
        .    .    .    .    .    .    .    .
        .    .    .    .    .    .    .    .
        .    .    .    .    .    .    .    .
        """),
    # The syrup under the blue candies shows the target numbers (blue is a target).
    6: dict(moves=25, show="R:20 Y:20 G:20 B:20 P:20", targets="66:5 B:15", board="""
        .    .    .    .    .    .    .    .    .
        .    .    .    .    .    .    .    .    .
        .    .    L1   .    .    .    L1   .    .
        .    .    .    .    .    .    .    .    .
        .    .    .    .    L1+*3 .   .    .    .
        .    .    .    R+*3 R+*3 Y+^3 .   .    .
        .    .    L2   .    .    R+^3 L2   .    .
        .    .    B+^1 .    .    .    .    .    .
        T+B+*1 T+B+*1 Y+T+^1 T  T    .    .    .    .
        """),
    11: dict(moves=35, show="R:22 Y:22 G:22 B:22 K1:12", targets="3:2", board="""
        .  .  .  .  .  .  .  .
        .  K1 .  .  .  .  K1 .
        .  .  .  K1 K1 .  .  .
        K1 .  .  .  .  .  .  K1
        .  .  K1 .  .  K1 .  .
        .  K1 .  .  .  .  K1 .
        .  .  .  K2 .  K2 .  .
        .  .  K1 .  .  .  K1 .
        """),
    20: dict(moves=28, show="R:20 Y:20 G:20 B:20 P:20", targets="-1:26", board="""
        .    .    .    .    .    .    .    .
        .    .    .    .    .    .    .    .
        .    .    .    .    .    .    .    .
        .    .    .    .    .    .    .    .
        .    .    .    .    .    .    .    .
        .    .    .    .    .    .    .    .
        .    .    B+^2 .    .    .    .    .
        J+B+*2 J+B+*2 Y+^2 .  .   .    J    J
        """),
    30: dict(moves=25, show="R:20 Y:20 G:20 B:20 P:20", targets="9:3", board="""
        .  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  .  .  .  .  .  .  .  .
        .  .  .  .  X+*2 .  .  .  .
        .  .  .  R+*2 R+*2 Y+^2 . . .
        .  .  .  .  .  R+^2 .  .  .
        .  .  .  .  .  .  .  .  .
        """),
}

# Shapes: a grid of "." (cell) and "#" (void), rows top to bottom.
SHAPES = [
    ["........."] * 9,
    ["#.......#"] + ["........."] * 7 + ["#.......#"],
    ["##.....##", "#.......#"] + ["........."] * 5 + ["#.......#", "##.....##"],
    ["...#.#..."] + ["........."] * 8,
    ["........"] * 8,
    ["#..###..#"] + ["........."] * 8,
    ["........."] * 4 + ["###...###"] + ["........."] * 4,
    [".......", ".......", ".......", ".......", ".......", ".......", ".......", ".......", "......."],
    ["##.....##"] + ["........."] * 7 + ["##.....##"],
]

ELEMENTS = ["ice", "stone", "peanut", "jam", "cake", "fruit", "machine", "bee", "monster", "syrup", "bomb"]
# First level at which an element may appear outside its own tutorial.
UNLOCK = {"ice": 4, "stone": 5, "peanut": 6, "cake": 11, "jam": 20, "fruit": 30, "machine": 22, "bee": 25,
          "monster": 35, "syrup": 7, "bomb": 40}
# Levels that repeat an element right after its tutorial.
FEATURED = {9: "peanut", 10: "peanut"}


def colour_key(token):
    """What a placed candy matches with; None for anything that is no candy."""
    for part in token.split("+"):
        if part in ("K1", "K2", "X") or part[:1] in COLS:
            return part if part[:1] not in COLS else part[0]
    return None


def makes_run(grid, r, c, token):
    key = colour_key(token)
    if key is None:
        return False
    at = lambda rr_, cc_: colour_key(grid[rr_][cc_]) if 0 <= rr_ < len(grid) and 0 <= cc_ < len(grid[0]) else None
    for dr, dc in ((0, 1), (1, 0)):
        line = [at(r + k * dr, c + k * dc) if k else key for k in range(-2, 3)]
        if any(line[i] == line[i + 1] == line[i + 2] == key for i in range(3)):
            return True
    return False


def place(grid, rr, token, count, rows_from=0, rows_to=None, avoid_edge=False):
    cells = [(r, c) for r in range(len(grid)) for c in range(len(grid[0]))
             if grid[r][c] == "." and r >= rows_from and (rows_to is None or r < rows_to)]
    if avoid_edge:
        cells = [(r, c) for r, c in cells if 0 < c < len(grid[0]) - 1]
    rr.shuffle(cells)
    placed = 0
    for r, c in cells:
        if placed == count:
            break
        if not makes_run(grid, r, c, token):
            grid[r][c] = token
            placed += 1
    return placed


def generate(level, rr):
    hard = level % 10 in (7, 8, 9)
    relief = level % 5 == 0
    tier = min(1.0, level / 150)
    shape = [list(row) for row in SHAPES[rr.randrange(len(SHAPES)) if level > 10 else 0]]
    rows = len(shape)
    colours = 4 if level < 10 or (relief and level < 60) else 5
    show = {c: 100 // colours for c in COLS[:colours]}
    avail = [e for e in ELEMENTS if UNLOCK[e] <= level]
    # Newest element first while it is fresh, then a mix of one or two.
    fresh = [e for e in avail if level - UNLOCK[e] < 6]
    pick = [FEATURED[level]] if level in FEATURED else sorted(fresh, key=UNLOCK.get)[-1:]
    nmix = 1 if relief or level < 40 else rr.choice([1, 2, 2, 3] if hard else [1, 2])
    while len(pick) < nmix and len(pick) < len(avail):
        e = rr.choice(avail)
        if e not in pick:
            pick.append(e)
    targets = []
    moves = 22 + rr.randrange(8)
    density = 0.8 + 0.6 * tier + (0.3 if hard else 0) - (0.4 if relief else 0)
    for e in pick:
        n = max(3, int(rr.randint(6, 12) * density))
        if e == "ice":
            place(shape, rr, "I", n + 4)
            c = rr.randrange(colours)
            targets.append("%s:%d" % (COLS[c], 18 + int(12 * tier)))
        elif e == "stone":
            place(shape, rr, "S", n, avoid_edge=True)
            c = rr.randrange(colours)
            targets.append("%s:%d" % (COLS[c], 16 + int(12 * tier)))
        elif e == "peanut":
            layers = ["L1"] * 3 + (["L2"] * 2 if level > 15 else []) + (["L3"] if level > 45 else [])
            k = 0
            for _ in range(max(3, n // 2)):
                k += place(shape, rr, rr.choice(layers), 1, avoid_edge=True)
            targets.append("66:%d" % k)
        elif e == "jam":
            place(shape, rr, "J", 2 + rr.randrange(3), rows_from=rows - 3)
            targets.append("-1:?")  # sized below, once every element is placed
            moves += 4
        elif e == "cake":
            place(shape, rr, "K1", 8 + rr.randrange(5))
            show = {c: w - 3 for c, w in show.items()}
            show["K1"] = 100 - sum(show.values())
            # Nine stage-1 cakes make one finished cake: two is a full level's work.
            targets.append("3:%d" % (1 + (level > 60)))
            moves += 8
        elif e == "fruit":
            place(shape, rr, "X", 1, rows_to=2)
            targets.append("9:%d" % (2 + (level > 70)))
        elif e == "machine":
            c = rr.randrange(colours)
            place(shape, rr, "%d" % (CODES[COLS[c]] + 3), 1 + (level > 60), rows_from=2, avoid_edge=True)
            targets.append("%s:%d" % (COLS[c], 20 + int(15 * tier)))
        elif e == "bee":
            place(shape, rr, "H", 1 + (level > 80), rows_from=2, avoid_edge=True)
            place(shape, rr, "U", 4)
            c = rr.randrange(colours)
            targets.append("%s:%d" % (COLS[c], 18 + int(12 * tier)))
        elif e == "monster":
            place(shape, rr, "M", 1 + (level > 90), rows_from=2, avoid_edge=True)
            c = rr.randrange(colours)
            targets.append("%s:%d" % (COLS[c], 18 + int(12 * tier)))
        elif e == "syrup":
            for _ in range(4 + rr.randrange(3)):
                c = rr.randrange(colours)
                place(shape, rr, "T+%s~" % COLS[c], 1)
            place(shape, rr, "T", 3)
            c = rr.randrange(colours)
            targets.append("%s:%d" % (COLS[c], 16 + int(12 * tier)))
        elif e == "bomb":
            c = rr.randrange(colours)
            place(shape, rr, "%s!" % COLS[c], 1, rows_from=1, rows_to=rows - 1)
            targets.append("%s:%d" % (COLS[(c + 1) % colours], 18 + int(12 * tier)))
    if not targets:
        c = rr.randrange(colours)
        targets.append("%s:%d" % (COLS[c], 20 + int(20 * tier)))
    # Jam spreads onto free cells (and onto ice cells once broken); the map's own jam does not count.
    cells = sum(row.count(".") + row.count("I") for row in shape)
    targets = [t if t != "-1:?" else "-1:%d" % max(10, min(cells - 8, int(cells * (0.35 + 0.25 * tier))))
               for t in targets]
    # One target per code (the larger ask wins), at most four.
    merged = {}
    for t in targets:
        k, v = t.split(":")
        merged[k] = max(merged.get(k, 0), int(v))
    moves += 3 * (len(merged) - 1) + (6 if relief else 0) - (3 if hard else 0)
    # Floors that keep hard levels winnable: collectibles spawn by chance and
    # must fall through the board; every layer of a sugar-packed candy is a hit.
    hits = sum(int(t[1]) for row in shape for cell in row for t in cell.split("+") if t in ("L1", "L2", "L3"))
    moves = max(moves, 22, hits + 10, 26 if "9" in merged else 0)
    # A colour asks for no more than about one candy per move.
    targets = ["%s:%d" % (k, min(v, moves + 4) if k in COLS else v) for k, v in list(merged.items())[:4]]
    return dict(moves=moves, show=" ".join("%s:%d" % kv for kv in show.items()), targets=" ".join(targets),
                board="\n".join(" ".join(r) for r in shape))


def mark(board, token, tip):
    """Adds tip `tip`'s highlight to the first cell holding `token` (the piece the booster tip points at)."""
    for row in board:
        for c, t in enumerate(row):
            if t == token:
                row[c] = "%s+*%d" % (t, tip)
                return


def booster_level(level, rr):
    """Levels 8 and 12 to 15 teach a booster: an open board where it helps, the
    piece to use it on highlighted for the tip (tip 1, the step the tool is chosen in)."""
    board = [list(r) for r in SHAPES[0]]
    show = "R:20 Y:20 G:20 B:20 P:20"
    if level == 14:  # the hammer needs sugar-packed candies to hit
        k = sum(place(board, rr, "L1", 1, avoid_edge=True) for _ in range(6))
        mark(board, "L1", 1)
        moves, targets = 25, "66:%d" % k
    elif level == 15:  # the cream needs cakes to raise
        place(board, rr, "K1", 10)
        place(board, rr, "K2", 4)
        mark(board, "K2", 1)
        moves, show, targets = 35, "R:22 Y:22 G:22 B:22 K1:12", "3:2"
    elif level == 13:  # the vacuum cleaner sweeps a row of ice
        for c in range(1, 8):
            board[4][c] = "I"
        mark(board, "I", 1)
        moves, targets = 24, "G:22"
    else:  # the shovel lifts one stone, the bomb breaks a block of ice
        token = "S" if level == 8 else "I"
        place(board, rr, token, 8, avoid_edge=True)
        mark(board, token, 1)
        moves, targets = 24, "R:20" if level == 8 else "B:22"
    return dict(moves=moves, show=show, targets=targets, board="\n".join("        " + " ".join(r) for r in board))


def main():
    rr = random.Random(150)
    out = ["# The 150 levels. Edit a level here and run tools/levels/build_levels.py.",
           "# Each level: moves, show (spawn weights, adding up to at most 100), targets (1 to 4),",
           "# and its board, rows top to bottom, one token per cell:",
           "#   .  random candy      #  void (no cell)     _  gap (candies fall through)",
           "#   R Y G B P  plain candy   R~ syrup-coated   R! bomb candy   (colour letter + mark)",
           "#   I ice (over a random candy)   S stone   H honey bee   M monster",
           "#   L1 L2 L3 sugar-packed candy with 1 to 3 layers   K1 K2 cake stages   X collectible",
           "#   J jam tile   T syrup   U hidden syrup   any number: that map code",
           "#   ^k  tip k's swipe cell    *k  a cell tip k highlights (k = 1..6)",
           "# Tokens combine with +, for example J+R or T+B~ or R+^3.",
           "# Target codes: R Y G B P (plain candies), 3 (finished cake), 9 (collectible),",
           "# 66 sugar-packed, -1 jam; any other number is taken as it is. Ice, stones and the",
           "# other obstacles count towards no target: they stand in the way.", ""]
    for level in range(1, 151):
        if level in TUTORIALS:
            d = dict(TUTORIALS[level])
            if d["board"].startswith("full"):
                _, w, h = d["board"].split()
                d["board"] = "\n".join("        " + " ".join("." * int(w)) for _ in range(int(h)))
        elif level in (8, 12, 13, 14, 15):
            d = booster_level(level, rr)
        else:
            d = generate(level, rr)
        board = "\n".join(line.strip() for line in d["board"].strip("\n").splitlines())
        out += ["level %d" % level, "moves %d" % d["moves"], "show %s" % d["show"], "targets %s" % d["targets"],
                "board", board, "end", ""]
    with open(os.path.join(HERE, "levels.txt"), "w") as f:
        f.write("\n".join(out))
    print("wrote levels.txt")


if __name__ == "__main__":
    main()
