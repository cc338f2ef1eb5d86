#!/usr/bin/env python3
"""Expected set actions for the value-change table (changes_test.cpp), worked out with Python's floats.

The interpreter writes a number with six significant digits and no exponent between 1e-4 and 1e9;
"%.6g" gives the same digits for these values. Integer inputs round half away from zero.
Run once; the output rows are pasted into the table.
"""
import math

def shown(v):
    return '%.6g' % v

def whole(v):
    return str(int(math.floor(abs(v) + 0.5)) * (1 if v >= 0 else -1))

R1, VCC, Vm, t, n, w = 10.0, 12.0, 5.0, 1.0, 3, 0.5  # kohm, V, mV, ms, integer, pure number
rows = [
    ("double R1", "R1", shown(R1 * 2), "kohm"),
    ("halve R1", "R1", shown(R1 * 0.5), "kohm"),
    ("cut R1 in half", "R1", shown(R1 * 0.5), "kohm"),
    ("make R1 bigger", "R1", shown(R1 * 2), "kohm"),
    ("make R1 much bigger", "R1", shown(R1 * 10), "kohm"),
    ("make R1 a bit bigger", "R1", shown(R1 * 1.1), "kohm"),
    ("make R1 a little smaller", "R1", shown(R1 * 0.9), "kohm"),
    ("make R1 a lot smaller", "R1", shown(R1 * 0.1), "kohm"),
    ("increase R1 by 10%", "R1", shown(R1 * (1 + 10 / 100)), "kohm"),
    ("decrease R1 by 10 percent", "R1", shown(R1 * (1 - 10 / 100)), "kohm"),
    ("increase R1 by 500 ohm", "R1", shown(R1 + 500 * 1 / 1000), "kohm"),
    ("reduce R1 by 2", "R1", shown(R1 - 2), "kohm"),
    ("increase R1 to 15%", "R1", shown(R1 * (1 + 15 / 100)), "kohm"),
    ("multiply R1 by 3 V", "R1", shown(R1 * 3), "kohm"),
    ("divide R1 by 4", "R1", shown(R1 / 4), "kohm"),
    ("triple VCC", "VCC", shown(VCC * 3), "V"),
    ("increase Vm by 2 V", "Vm", shown(Vm + 2 * 1 / 0.001), "mV"),
    ("increase t by 1 us", "t", shown(t + 1e-6 / 1e-3), "ms"),
    ("halve n", "n", whole(n * 0.5), None),
    ("double n", "n", whole(n * 2), None),
    ("add 5 to n", "n", whole(n + 5), None),
    ("take 2 from n", "n", whole(n - 2), None),
    ("make n a bit smaller", "n", whole(n * 0.9), None),
    ("halve w", "w", shown(w * 0.5), None),
    ("make w way smaller", "w", shown(w * 0.1), None),
]
for sentence, symbol, value, unit in rows:
    line = f"set {symbol} {value}" + (f" {unit}" if unit else "")
    print(f'        planned("{sentence}", kUnitsReport, {{"{line}"}}),')
