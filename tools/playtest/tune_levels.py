#!/usr/bin/env python3
"""Tunes the moves and colour targets of levels 11-150 in tools/levels/levels.txt
until the greedy bot's win rate follows the difficulty curve: about 80 % at
level 11 falling gently to about 40 % at level 150, relief levels (every fifth)
easier. Each round plays the levels still off the curve, nudges them, rebuilds
the level files and plays them again.

    /usr/bin/python3 tools/playtest/tune_levels.py [--runs 40] [--rounds 8] [--levels 11-150] [--step 0.15]

A smaller --step settles levels that swing across the curve.

Needs build/tools/playtest/orchard-playtest. Afterwards run validate-levels and
regenerate docs/level-report.md with the runner's --report.
"""
import argparse
import concurrent.futures
import json
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LEVELS = os.path.join(ROOT, "tools", "levels", "levels.txt")
BUILD = os.path.join(ROOT, "tools", "levels", "build_levels.py")
RUNNER = os.path.join(ROOT, "build", "tools", "playtest", "orchard-playtest")
COLOURS = "RYGBP"
TOLERANCE = 0.10
MIN_MOVES, MAX_MOVES = 8, 60


def goal(level):
    rate = 0.80 - 0.40 * (level - 11) / 139.0
    return min(0.92, rate + 0.12) if level % 5 == 0 else rate


def read_levels(text):
    """level -> (moves, targets text) as written."""
    found = {}
    for m in re.finditer(r"^level (\d+)\nmoves (\d+)\nshow [^\n]*\ntargets ([^\n]*)$", text, re.M):
        found[int(m.group(1))] = (int(m.group(2)), m.group(3).strip())
    return found


def write_level(text, level, moves, targets):
    pattern = re.compile(r"^(level %d\n)moves \d+\n(show [^\n]*\n)targets [^\n]*$" % level, re.M)
    return pattern.sub(lambda m: "%smoves %d\n%stargets %s" % (m.group(1), moves, m.group(2), targets), text, count=1)


def scale_colours(targets, factor):
    out = []
    for pair in targets.split():
        code, _, count = pair.partition(":")
        if code in COLOURS:
            count = str(max(5, int(round(int(count) * factor))))
        out.append(code + ":" + count)
    return " ".join(out)


def has_colours(targets):
    return any(p.partition(":")[0] in COLOURS for p in targets.split())


def play(level, runs, seed, folder):
    record = os.path.join(folder, "level%d.jsonl" % level)
    result = subprocess.run([RUNNER, "--level", str(level), "--runs", str(runs), "--seed", str(seed),
                             "--bot", "greedy", "--record", record], capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError("level %d: %s" % (level, result.stderr.strip()))
    plays = [json.loads(line) for line in open(record) if line.strip()]
    won = sum(1 for p in plays if p["won"])
    return won / len(plays), sum(p["turns"] for p in plays) / len(plays)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=40)
    parser.add_argument("--rounds", type=int, default=8)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--levels", default="11-150")
    parser.add_argument("--step", type=float, default=0.15)
    args = parser.parse_args()
    first, _, last = args.levels.partition("-")
    todo = list(range(int(first), int(last or first) + 1))

    folder = tempfile.mkdtemp(prefix="tune-levels-")
    for round_number in range(1, args.rounds + 1):
        if not todo:
            break
        subprocess.run([sys.executable, BUILD], check=True, capture_output=True)
        with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
            measured = dict(zip(todo, pool.map(lambda n: play(n, args.runs, args.seed, folder), todo)))
        text = open(LEVELS).read()
        levels = read_levels(text)
        still = []
        for level in todo:
            rate, turns = measured[level]
            moves, targets = levels[level]
            want = goal(level)
            if abs(rate - want) <= TOLERANCE:
                continue
            if rate > want:
                # Too easy. Colour goals met in a handful of turns grow first; else fewer moves.
                if has_colours(targets) and turns < 0.5 * moves:
                    targets = scale_colours(targets, 1 + 2 * args.step)
                else:
                    moves = max(MIN_MOVES, int(round(moves * (1 - args.step))))
            else:
                moves = min(MAX_MOVES, int(round(moves * (1 + args.step))) + 1)
            text = write_level(text, level, moves, targets)
            still.append(level)
            print("round %d: level %3d won %3.0f %% (want %3.0f %%), now moves %d, targets %s"
                  % (round_number, level, rate * 100, want * 100, moves, targets))
        open(LEVELS, "w").write(text)
        todo = still
    subprocess.run([sys.executable, BUILD], check=True, capture_output=True)
    print("levels still off the curve: %s" % (todo or "none"))


if __name__ == "__main__":
    main()
