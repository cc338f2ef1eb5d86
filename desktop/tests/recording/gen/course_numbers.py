#!/usr/bin/env python3
"""Expected numbers of the course picture and summary tests, worked out with exact decimals
(halves away from zero) and numpy-free single precision where the layout asks for it."""
from decimal import Decimal, ROUND_HALF_UP
import struct


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def half_away(x):
    return int(Decimal(repr(x)).quantize(Decimal(1), rounding=ROUND_HALF_UP))


def sheet_millis(length):
    return [half_away((k + 0.5) * length / 24 * 1000) for k in range(24)]


def label(m):
    return f"{m // 60000}:{(m // 1000) % 60:02d}.{(m // 100) % 10}"


for length in (24.0, 2.0, 0.0, 83.456 * 24 / 23.5):
    ms = sheet_millis(length)
    print(length, ms[:4], ms[-1], [label(m) for m in (ms[0], ms[-1])])
print("labels", label(83456), label(5070), label(0), label(600000))
print("cells", [((k % 6) * 392 + 8, (k // 6) * 254 + 8, (k % 6) * 392 + 12, (k // 6) * 254 + 246) for k in (0, 7, 23)])

for s, n in ((84, 1), (84, 2), (44, 5)):
    s = f32(s)
    h = f32(f32(1.1) * s)
    B = f32(n * h)
    T = f32(f32(f32(720 - B) * f32(0.5)) + f32(f32(0.2) * s))
    print("layout", s, n, "kicker", half_away(f32(T - 34)),
          "lines", [half_away(f32(f32(T + f32(f32(0.9) * s)) + f32(i * h))) for i in range(n)],
          "bar", half_away(f32(f32(T + B) + 26)))

print("total", half_away((12.3456 + 7.0001) * 1000) / 1000)
print("thumb at", 12 * 0.4, max(0, 12 - 0.1), "0.05 s ->", min(max(0, 0.05 * 0.4), max(0, 0.05 - 0.1)))
print("render", half_away(12.25 * 10) / 10, half_away(12.24 * 10) / 10)
print("over", (255 * 128 * 255 + 0) / (128 * 255 + 255 * 127), (255 * 255 * 127) / (255 * 255))

# The frame on screen at each contact-sheet time: floor(t x fps), never past the last frame.
for length, fps in ((24.0, 30), (3.0, 5), (5.0, 7), (2.0, 30), (0.0, 30), (0.1, 30), (0.4, 5)):
    frames = max(half_away(length * fps), 1)
    numbers = [min(m * fps // 1000, frames - 1) for m in sheet_millis(length)]
    print("sheet frames", length, fps, numbers[0], numbers[1], numbers[-1], "unique", sorted(set(numbers))[:4])
