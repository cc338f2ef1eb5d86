#!/usr/bin/env python3
"""Expected values of narration_test.cpp and narration_track_test.cpp, worked out apart from the code."""
import io, math, struct, wave
from decimal import Decimal, ROUND_HALF_UP

def fnv1a64(data: bytes) -> str:
    h = 0xcbf29ce484222325
    for b in data:
        h ^= b
        h = (h * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
    return f"{h:016x}"

cmd = ["espeak-ng", "--stdin", "-w", "{wav}"]
for text in ["Hello there.", ""]:
    key = b"\x01".join(c.encode() for c in cmd) + b"\x01" + text.encode()
    print("digest", repr(text), fnv1a64(key))
print("digest one-element", fnv1a64(b"say\x01" + "Größe".encode()))

def half_away(x):
    return int(Decimal(repr(x)).quantize(Decimal(1), rounding=ROUND_HALF_UP)) if x >= 0 else -int(Decimal(repr(-x)).quantize(Decimal(1), rounding=ROUND_HALF_UP))

# A clip of 4 samples at 4 per second stretched into a 10 per second track.
s = [0, 100, -50, 31]
r, R = 4.0, 10.0
n = len(s)
length = math.floor(n / (r / R))
out = []
for j in range(length):
    p = j * (r / R)
    k = math.floor(p)
    i0, i1 = min(n - 1, k), min(n - 1, k + 1)
    out.append(half_away((s[i1] - s[i0]) * (p - k) + s[i0]))
print("stretched", length, out)

# The header of a mono 16-bit track from Python's own wave writer.
buf = io.BytesIO()
with wave.open(buf, "wb") as w:
    w.setnchannels(1); w.setsampwidth(2); w.setframerate(22050)
    w.writeframes(struct.pack("<3h", 1, -2, 32767))
print("wav", buf.getvalue().hex())
