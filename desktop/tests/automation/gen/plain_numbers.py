#!/usr/bin/env python3
"""Writes the expected plain texts of 32-bit and 64-bit floats for text_test.cpp.

The shortest decimal that reads back as the same 32-bit float is found by trying 1, 2, ... significant
digits and rounding each candidate to float32 with struct; the digits are then laid out without an
exponent by Decimal. Run once; paste the output into the table.
"""
import struct
from decimal import Decimal


def f32(x: float) -> float:
    try:
        return struct.unpack("<f", struct.pack("<f", x))[0]
    except OverflowError:  # beyond the largest float32
        return float("inf")


def shortest_f32(x: float) -> str:
    v = f32(x)
    for digits in range(1, 10):
        text = "%.*e" % (digits - 1, v)
        if f32(float(text)) == v:
            return text
    raise AssertionError(x)


def positional(sci: str) -> str:
    d = Decimal(sci)
    text = format(d, "f")
    if "." in text:
        text = text.rstrip("0").rstrip(".")
    return text


F32_CASES = ["300", "-300", "1.5", "1600", "0.1", "1e-10", "3e38", "3.4028234663852886e38",
             "1.401298464324817e-45", "600", "1.2", "-120.5", "0.001", "123456789", "16777217"]
F64_CASES = ["1600", "0.1", "1e22", "1600.5", "123456789012345678", "2.5e-7"]

for c in F32_CASES:
    print('{"%s", "%s"},' % (c, positional(shortest_f32(float(c)))))
print()
for c in F64_CASES:
    print('{"%s", "%s"},' % (c, positional(repr(float(c)))))
