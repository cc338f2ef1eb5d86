#!/usr/bin/env python3
"""Expected values of desktop/tests/app/figures_layout_test.cpp, worked with exact fractions.

Run once; the printed rows were pasted into the test's tables.
"""
from fractions import Fraction as F
import math


def wanted(points, ppp):
    px = max(F(points) * F(ppp), 64)
    return min(48 * math.ceil(px / 48), 4096)


def arrange(n, w, h, aspect):
    best, cols = F(0), 1
    if n <= 1:
        return False, 1
    for c in range(1, n + 1):
        r = -(-n // c)
        tile = min((F(w) - (c - 1) * 12) / c, ((F(h) - (r - 1) * 12) / r - 24) / F(aspect))
        if tile > best:
            best, cols = tile, c
    return best < 250, cols


def zoom(W, H, w, h):
    return max(min(F("0.86") * W / w, (F("0.8") * H - 90) / h), F("0.2"))


print("wanted widths")
for pts, ppp in [(20, 1), (100, 2), (64, 1), (64.5, 1), (96, 1), (96.01, 1), (480, 1), (915, 1), (5000, 1), (2000, 2.5)]:
    print(f"  {{{pts}f, {ppp}f, {wanted(F(str(pts)), F(str(ppp)))}u}},")

print("arrangements (n, W, H, aspect) -> tabs, columns")
for n, w, h, a in [(1, 100, 100, F(340, 520)), (2, 400, 500, F(340, 520)), (2, 1100, 400, F(340, 520)),
                   (2, 700, 1000, F(340, 520)), (3, 1100, 400, F(340, 520)), (4, 1000, 800, F(340, 520)),
                   (2, 524, 572, 1), (2, 400, 300, F(340, 520)), (2, 600, 548, 1)]:
    print(f"  {{{n}, {w}, {h}, {a}}} -> {arrange(n, w, h, a)}")

print("zoom")
for W, H, w, h in [(1320, 860, 520, 340), (100, 100, 520, 340), (3000, 860, 520, 340)]:
    z = zoom(W, H, w, h)
    print(f"  {W}x{H} {w}x{h}: z = {float(z):.6f}, shown {float(z * w):.3f} x {float(z * h):.3f},"
          f" wanted {wanted(z * w, 1)}")
