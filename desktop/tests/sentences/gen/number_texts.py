#!/usr/bin/env python3
"""Expected display texts of computed numbers (six significant digits, fixed notation from 1e-4
to below 1e9, else a short exponent form), worked out with Python's decimal formatting, which
rounds correctly. Prints the C++ table rows used by numbers_test.cpp."""
import math

def number_text(v: float) -> str:
    if v == 0 or math.isinf(v) or math.isnan(v):
        return "0"
    a = abs(v)
    if 1e-4 <= a < 1e9:
        d = min(max(5 - math.floor(math.log10(a)), 0), 12)
        t = "%.*f" % (d, v)
        if "." in t:
            t = t.rstrip("0").rstrip(".")
        return "0" if t == "-0" else t
    m, e = ("%.5e" % v).split("e")
    m = m.rstrip("0").rstrip(".")
    return m + "e" + str(int(e))

values = [
    ("2.0", 2.0), ("0.1 + 0.2", 0.1 + 0.2), ("-1234567.8", -1234567.8), ("1e9", 1e9), ("1e-5", 1e-5),
    ("1234.5678", 1234.5678), ("100.0", 100.0), ("0.000123456", 0.000123456), ("123456789.0", 123456789.0),
    ("1.5e9", 1.5e9), ("0.000025", 0.000025), ("1e-7", 1e-7), ("0.0001", 0.0001), ("999999999.4", 999999999.4),
    ("-0.5", -0.5), ("2345.0", 2345.0), ("1.25", 1.25), ("1.0 / 3.0", 1.0 / 3.0), ("-2.0 / 3.0 * 1e-3", -2.0 / 3.0 * 1e-3),
    ("6.02214076e23", 6.02214076e23), ("-1.6e-19", -1.6e-19), ("99999.95", 99999.95), ("0.00009999999", 0.00009999999),
    ("1e300 * 10", 1e300 * 10),
]
for src, v in values:
    print('        {%s, "%s"},' % (src, number_text(v)))
