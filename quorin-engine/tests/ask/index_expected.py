#!/usr/bin/env python3
"""Expected values for the index and index cache tables of search_test.cpp.

SipHash-1-3 with both keys 0 is CPython's own bytes hash when PYTHONHASHSEED=0 (CPython 3.11
or later, sys.hash_info.algorithm == "siphash13"); the script re-runs itself that way. Word
weights are ln(N / df + 1) for the fixtures' counts, worked out by hand."""
import math
import os
import struct
import subprocess
import sys


def siphash13_zero_key(data: bytes) -> int:
    assert sys.hash_info.algorithm == "siphash13" and os.environ.get("PYTHONHASHSEED") == "0"
    assert data, "CPython hashes b'' to 0 without SipHash"
    h = hash(data)  # -1 is reserved; -2 then stands for it
    assert h != -2
    return h & (2**64 - 1)


def text(t: str) -> bytes:
    return t.encode() + b"\xff"


def count(n: int) -> bytes:
    return n.to_bytes(8, "little")


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


# The rank fixture of search_test.cpp: model, version, no forms, no formulas, five procedures
# (key, name, templates, inputs).
RANK = [("beta_binomial_posterior", "Beta posterior", 1, 1), ("beta_binomial", "Beta binomial", 0, 1),
        ("gamma_rate", "Gamma rate", 1, 1), ("normal_mean", "Normal mean", 0, 1), ("mu", "Mu estimate", 0, 1)]

if __name__ == "__main__":
    if os.environ.get("PYTHONHASHSEED") != "0":
        sys.exit(subprocess.call([sys.executable, __file__], env={**os.environ, "PYTHONHASHSEED": "0"}))
    print("// siphash13")
    for data in [b"a", b"abc", b"abcdefg", b"abcdefgh", b"abcdefghi", bytes(range(256)) * 2]:
        label = data.decode("latin-1") if len(data) < 16 else f"bytes 0..255 twice"
        print(f"{label!r}: {siphash13_zero_key(data)}u")
    msg = text("rank") + text("1") + count(0)
    for key, name, templates, inputs in RANK:
        msg += text(key) + text(name) + count(templates) + count(inputs)
    print("// engine_fingerprint(rank fixture)")
    print(f"{siphash13_zero_key(msg)}u")
    print("// word weights")
    for label, n, df in [("zeta: df 1 of 3", 3, 1), ("alpha: df 3 of 3", 3, 3), ("rate: df 1 of 5", 5, 1)]:
        w = f32(math.log(f32(f32(n / df) + 1.0)))
        print(f"{label}: {w:.6g}")
