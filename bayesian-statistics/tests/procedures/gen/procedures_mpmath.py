#!/usr/bin/env python3
"""Prints the high-precision tables of the procedure tests from mpmath: the digamma values of
divergence_test.cpp, the Gauss-Hermite rules of quadrature_test.cpp and the Sobol indices of
sobol_test.cpp. Run by hand when a table changes and paste the lines; the tests never run
Python.
"""
import mpmath as mp


def rd(x):
    """Nearest double, as Python's shortest repr."""
    return repr(float(x))


def g12(x):
    """The 12 significant digits the procedures round their answers to."""
    return "%.12g" % float(mp.nstr(x, 30))


def d20(x):
    """20 significant digits, trailing zeros dropped, fixed notation down to 1e-6."""
    s = mp.nstr(x, 20, min_fixed=-6, max_fixed=21)
    if "e" in s:
        m, e = s.split("e")
        s = m + "e" + ("-%02d" % -int(e) if int(e) < 0 else "+%02d" % int(e))
    return s


def wrap(items, indent=8, limit=108):
    """A long braced list filled greedily, continuation lines indented by 8. The checked-in
    layout came from clang-format; this fill matches it except the n = 10 weights, which
    clang-format breaks after six items instead of five. The values are the same."""
    lines, line = [], " " * (indent - 1) + "{"
    for i, item in enumerate(items):
        token = item + ("," if i + 1 < len(items) else "},")
        if not line.endswith("{") and len(line) + 1 + len(token) > limit:
            lines.append(line)
            line = " " * indent + token
        else:
            line += ("" if line.endswith("{") else " ") + token
    lines.append(line)
    return lines


# --- divergence_test.cpp, TEST(Digamma, AgainstHighPrecisionValues): psi at 50 digits.
mp.mp.dps = 50
print("// TEST(Digamma, AgainstHighPrecisionValues)")
rows = [[("0.5", " "), ("1", " "), ("2", "")],
        [("3.7", "  "), ("9.5", " "), ("10", "")],
        [("25.3", "  "), ("100", "  "), ("1e-3", "")]]
for row in rows:
    cells = "".join("{%s, %s},%s" % (x, rd(mp.digamma(mp.mpf(float(x)))), gap) for x, gap in row)
    print("      " + cells)

# --- quadrature_test.cpp, TEST(GaussHermiteRule, NodesAndWeightsAgainstIndependentValues):
# the rule for the standard normal weight. Nodes are the eigenvalues of the Jacobi matrix of
# the probabilists' Hermite polynomials (off-diagonal sqrt(k)) in 60-digit arithmetic,
# polished by Newton steps on He_n; weights are n! / (n He_{n-1}(x))^2.
mp.mp.dps = 60


def he(n, x):
    p0, p1 = mp.mpf(1), x
    if n == 0:
        return p0
    for k in range(1, n):
        p0, p1 = p1, x * p1 - k * p0
    return p1


def rule(n):
    if n == 1:
        return [mp.mpf(0)], [mp.mpf(1)]
    J = mp.matrix(n, n)
    for k in range(1, n):
        J[k - 1, k] = J[k, k - 1] = mp.sqrt(k)
    nodes = sorted(mp.eigsy(J, eigvals_only=True))
    polished = []
    for x in nodes:
        for _ in range(5):
            x = x - he(n, x) / (n * he(n - 1, x))  # He_n' = n He_{n-1}
        polished.append(x)
    weights = [mp.factorial(n) / (n * he(n - 1, x)) ** 2 for x in polished]
    return polished, weights


print("// TEST(GaussHermiteRule, NodesAndWeightsAgainstIndependentValues)")
for n, rel in [(1, "0"), (2, "0"), (3, "0"), (4, "0"), (5, "0"), (6, "2e-12"), (10, "2e-12"), (20, "5e-12"),
               (40, "2e-11")]:
    nodes, weights = rule(n)
    xs = [g12(x) for x in nodes]
    ws = [g12(w) for w in weights]
    # Written as doubles: 0.0 (never -0), -1.0 and 1.0.
    xs = ["0.0" if x in ("0", "-0") else x if ("." in x or "e" in x) else x + ".0" for x in xs]
    ws = [w if ("." in w or "e" in w) else w + ".0" for w in ws]
    one = "      {%d, {%s}, {%s}, %s}," % (n, ", ".join(xs), ", ".join(ws), rel)
    if len(one) <= 120:
        print(one)
        continue
    two = "      {%d, {%s}," % (n, ", ".join(xs))
    rest = "       {%s}, %s}," % (", ".join(ws), rel)
    if len(two) <= 120 and len(rest) <= 120:
        print(two)
        print(rest)
        continue
    print("      {%d," % n)
    for line in wrap(xs) + wrap(ws):
        print(line)
    print("       %s}," % rel)

# --- sobol_test.cpp: the closed forms at 40 digits.
mp.mp.dps = 40
print("// TEST(SensitivityIndices, IshigamiMatchesItsClosedForm)")
# b is the decimal 0.1, not the double the test passes: the two differ far below the 5e-12
# the test allows.
a, b, pi = mp.mpf(7), mp.mpf("0.1"), mp.pi
V1 = (1 + b * pi ** 4 / 5) ** 2 / 2
V2 = a ** 2 / 8
V13 = b ** 2 * pi ** 8 * (mp.mpf(1) / 18 - mp.mpf(1) / 50)
V = V1 + V2 + V13
pairs = [("S1", V1 / V), ("S2", V2 / V), ("ST1", (V1 + V13) / V), ("ST2", V2 / V), ("ST3", V13 / V),
         ("variance", V)]
for i, (k, v) in enumerate(pairs):
    lead = "                     {" if i == 0 else "                      "
    end = "});" if i + 1 == len(pairs) else ","
    print('%s{"%s", %s}%s' % (lead, k, d20(v), end))


def g_function(avals):
    Vi = [1 / (3 * (1 + mp.mpf(x)) ** 2) for x in avals]
    prod = mp.fprod(1 + v for v in Vi)
    var = prod - 1
    first = [v / var for v in Vi]
    total = [v * prod / (1 + v) / var for v in Vi]
    return first, total, var


print("// TEST(SensitivityIndices, GFunctionMatchesItsClosedForm)")
first, total, var = g_function([0, 1, 4.5, 9, 99, 99, 99, 99])
print("  const double s99 = %s, t99 = %s;" % (d20(first[4]), d20(total[4])))
print("  expect_g_function({0, 1, 4.5, 9, 99, 99, 99, 99},")
print("                    {%s, %s, %s," % tuple(d20(x) for x in first[:3]))
print("                     %s, s99, s99, s99, s99}," % d20(first[3]))
print("                    {%s, %s, %s," % tuple(d20(x) for x in total[:3]))
print("                     %s, t99, t99, t99, t99}," % d20(total[3]))
print("                    %s);" % d20(var))

print("// TEST(SensitivityIndices, GFunctionKeepsTinyVariances)")
for a in ("1e7", "1e9"):
    first, total, var = g_function([float(a)])
    print("  expect_g_function({%s}, {%s}, {%s}, %s);" % (a, rd(first[0]), rd(total[0]), d20(var)))
