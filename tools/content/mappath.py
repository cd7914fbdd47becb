"""The candy path across the world-map pages, shared by the page art and the
level tool (which puts the level nodes on it).

Pages are 800 x 1280; page 1 is the bottom one. Within a page, cairo
coordinates (y down) are used; `map_point` turns a distance along the whole
path into map coordinates measured upwards from the bottom of page 1.
"""

import math

PAGE_W, PAGE_H = 800, 1280
SWING = 0.28


def page_points(page, w=PAGE_W, h=PAGE_H):
    """Control points of the path on one page (cairo y down), bottom to top."""
    pts = [(w / 2, h)]
    for k in range(1, 5):
        y = h - k * h / 4
        x = w / 2 + (w * SWING if (k + page) % 2 else -w * SWING) if k < 4 else w / 2
        pts.append((x, y))
    return pts


def page_segments(page, w=PAGE_W, h=PAGE_H):
    """Cubic segments (p0, c1, c2, p3) of the page's path, bottom to top."""
    pts = page_points(page, w, h)
    return [(a, (a[0], a[1] - h / 8), (b[0], b[1] + h / 8), b) for a, b in zip(pts, pts[1:])]


def _bezier(seg, t):
    (x0, y0), (x1, y1), (x2, y2), (x3, y3) = seg
    u = 1 - t
    return (u ** 3 * x0 + 3 * u * u * t * x1 + 3 * u * t * t * x2 + t ** 3 * x3,
            u ** 3 * y0 + 3 * u * u * t * y1 + 3 * u * t * t * y2 + t ** 3 * y3)


def sample_pages(first, last, step=4.0):
    """Points (x, y up from the bottom of page 1) every ~step units along the
    path from the bottom of page `first` to the top of page `last`."""
    out = []
    for page in range(first, last + 1):
        for seg in page_segments(page):
            prev = _bezier(seg, 0)
            for k in range(1, 401):
                p = _bezier(seg, k / 400)
                out.append(((prev[0] + p[0]) / 2, (page - 1) * PAGE_H + (PAGE_H - (prev[1] + p[1]) / 2),
                            math.dist(prev, p)))
                prev = p
    pts, acc, next_at = [], 0.0, 0.0
    for x, y, d in out:
        acc += d
        if acc >= next_at:
            pts.append((x, y))
            next_at += step
    return pts


def spread(first, last, count, margin=0.04):
    """`count` points evenly spaced along the path over pages first..last."""
    pts = sample_pages(first, last)
    n = len(pts)
    lo, hi = int(n * margin), int(n * (1 - margin))
    return [pts[lo + (hi - lo) * i // max(1, count - 1)] for i in range(count)]
