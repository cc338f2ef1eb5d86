#!/usr/bin/env python3
"""Writes symbolic_sympy_cases.inc, the expected values of symbolic/sympy_table_test.cpp, from a
computer algebra system (SymPy; Debian's python3-sympy).

Run once by hand when a table changes:
    python3 symbolic_cases.py > ../symbolic/symbolic_sympy_cases.inc
The tests never run Python.

Each case gives the expression text as a person types it and, beside it, the same expression in
plain Python syntax for SymPy (the reader's shorthands such as 2x or x^2 are not SymPy's).
Printed forms are compared only where this system's canonical order agrees with SymPy's printer
(polynomials in one variable, products of a number and one factor, exact roots); everywhere else
the tests compare numeric values at a point, which do not depend on the order of terms.
"""
import mpmath
import sympy
from sympy import E, Poly, Rational, diff, expand, pi, sqrt
from sympy.parsing.sympy_parser import (convert_xor, implicit_multiplication_application, parse_expr,
                                        standard_transformations)

mpmath.mp.dps = 40
x, y, z, t = sympy.symbols("x y z t")
NS = {"x": x, "y": y, "z": z, "t": t, "e": E, "E": E, "pi": pi, "ln": sympy.log,
      "arcsin": sympy.asin, "arccos": sympy.acos, "arctan": sympy.atan}
POINT = {x: Rational(7, 10), y: Rational(13, 10), z: Rational(-2, 5), t: Rational(21, 10)}


def cstr(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def sym(py):
    return sympy.sympify(py, locals=NS)


def implicit(text):
    """SymPy's own reading of the shorthands 2x and x^2 (not this system's reader)."""
    tr = standard_transformations + (implicit_multiplication_application, convert_xor)
    return parse_expr(text, local_dict=dict(NS), transformations=tr)


def num(e):
    v = sympy.N(e, 30)
    if v.is_real is False or v.has(sympy.I):
        raise ValueError("not real: %s" % e)
    return repr(float(v))


# (text as typed, the same in Python syntax): the printed form must be SymPy's.
READ_PRINT = [
    ("2x + 3", "2*x + 3"),
    ("x^2 + x + 1", "x**2 + x + 1"),
    ("x²+2x+1", "x**2 + 2*x + 1"),
    ("2x^2", "2*x**2"),
    ("xy", "x*y"),
    ("xe^x", "x*exp(x)"),
    ("2sin(x)cos(x)", "2*sin(x)*cos(x)"),
    ("sin²(x)", "sin(x)**2"),
    ("3·π", "3*pi"),
    ("x/(2y)", "x/(2*y)"),
    ("1/x", "1/x"),
    ("-1/x", "-1/x"),
    ("2/x", "2/x"),
    ("3x/4", "3*x/4"),
    ("-3x/4", "-3*x/4"),
    ("-(x + 1)", "-(x + 1)"),
    ("x - y", "x - y"),
    ("2*(x + 1)", "2*(x + 1)"),
    ("x*x", "x*x"),
    ("x/x", "x/x"),
    ("x + x", "x + x"),
    ("x - x", "x - x"),
    ("exp(x)*exp(-x)", "exp(x)*exp(-x)"),
    ("e*e", "E*E"),
    ("sqrt(8)", "sqrt(8)"),
    ("8^(1/2)", "8**Rational(1, 2)"),
    ("12^(1/2)", "12**Rational(1, 2)"),
    ("8^(2/3)", "8**Rational(2, 3)"),
    ("4^(-3/2)", "4**Rational(-3, 2)"),
    ("2^(3/2)", "2**Rational(3, 2)"),
    ("(-2)^3", "(-2)**3"),
    ("(-1/2)^(-2)", "Rational(-1, 2)**(-2)"),
    ("(3/4)^(1/2)", "Rational(3, 4)**Rational(1, 2)"),
    ("2^(-1/2)", "2**Rational(-1, 2)"),
    ("sqrt(2)/2", "sqrt(2)/2"),
    ("sqrt(100003^2)", "sqrt(100003**2)"),
    ("sqrt(4)", "sqrt(4)"),
    ("0^0", "S(0)**0"),
    ("(x^2)^3", "(x**2)**3"),
    ("(2x)^2", "(2*x)**2"),
    ("exp(x)^2", "exp(x)**2"),
    ("(x + 1)^2", "(x + 1)**2"),
    ("sin(pi)", "sin(pi)"),
    ("cos(pi)", "cos(pi)"),
    ("sin(-pi/2)", "sin(-pi/2)"),
    ("cos(pi/3)", "cos(pi/3)"),
    ("sin(2pi/3)", "sin(2*pi/3)"),
    ("cos(3pi/4)", "cos(3*pi/4)"),
    ("sin(pi/4)", "sin(pi/4)"),
    ("cos(pi/6)", "cos(pi/6)"),
    ("tan(pi/4)", "tan(pi/4)"),
    ("tan(pi/6)", "tan(pi/6)"),
    ("tan(pi/3)", "tan(pi/3)"),
    ("sec(pi/3)", "sec(pi/3)"),
    ("csc(pi/6)", "csc(pi/6)"),
    ("cot(pi/4)", "cot(pi/4)"),
    ("sin(7pi/6)", "sin(7*pi/6)"),
    ("cos(-5pi/3)", "cos(-5*pi/3)"),
    ("cos(-x)", "cos(-x)"),
    ("sin(-x)", "sin(-x)"),
    ("tan(-x)", "tan(-x)"),
    ("cosh(-2)", "cosh(-2)"),
    ("sinh(0)", "sinh(0)"),
    ("asin(1)", "asin(1)"),
    ("asin(-1)", "asin(-1)"),
    ("atan(1)", "atan(1)"),
    ("arctan(-1)", "atan(-1)"),
    ("acos(-1)", "acos(-1)"),
    ("acos(0)", "acos(0)"),
    ("acos(1)", "acos(1)"),
    ("exp(1)", "exp(1)"),
    ("exp(0)", "exp(0)"),
    ("ln(1)", "log(1)"),
    ("log(e)", "log(E)"),
    ("exp(log(x))", "exp(log(x))"),
    ("exp(2)", "exp(2)"),
    ("sin(x + 1)", "sin(x + 1)"),
    ("0.5x", "x/2"),
    ("0.1", "Rational(1, 10)"),
    ("2.5", "Rational(5, 2)"),
    ("1e-3x", "x/1000"),
    ("x^64", "x**64"),
    ("x^-64", "x**(-64)"),
    ("x^(70-10)", "x**60"),
    ("3(x+1)", "3*(x + 1)"),
    ("(x+1)(x-1)", "(x + 1)*(x - 1)"),
    ("[x+1]{2}", "(x+1)*2"),
    ("x[1]", "x"),
    ("sin[x]", "sin(x)"),
    ("{x+1}^2", "(x + 1)**2"),
    ("2^x", "2**x"),
    ("x^(1/3)", "x**Rational(1, 3)"),
    ("x^y", "x**y"),
    ("2^pi", "2**pi"),
    ("(1/2)^x", "Rational(1, 2)**x"),
]

# Constant texts and their numeric values (the evaluation in double precision).
NUMERIC = [
    ("2pi", "2*pi"),
    ("sqrt(2)", "sqrt(2)"),
    ("e^2 + 1", "E**2 + 1"),
    ("sin(1) + cos(1)", "sin(1) + cos(1)"),
    ("log(10)/log(2)", "log(10)/log(2)"),
    ("atan(2) + asin(1/3) - acos(1/4)", "atan(2) + asin(Rational(1,3)) - acos(Rational(1,4))"),
    ("sinh(1.5) * cosh(0.5) / tanh(2)", "sinh(Rational(3,2))*cosh(Rational(1,2))/tanh(2)"),
    ("sec(1) + csc(1) + cot(1)", "sec(1) + csc(1) + cot(1)"),
    ("pi^(1/3)", "pi**Rational(1,3)"),
    ("(2/3)^(5/7)", "Rational(2,3)**Rational(5,7)"),
    ("exp(-3)*10^3", "exp(-3)*10**3"),
    ("sqrt(3)/2 + 1/sqrt(2)", "sqrt(3)/2 + 1/sqrt(2)"),
    ("2^pi", "2**pi"),
    ("ln(2)^3", "log(2)**3"),
]

# (text, variable, order): derivatives compared by their value at the point, and by their
# printed form where marked.
DIFF = [
    ("x^3", "x", 1, True),
    ("x^3", "x", 2, True),
    ("x^3", "x", 4, True),
    ("x^3 + 2x^2 - 5x + 7", "x", 1, True),
    ("sin(x^2)", "x", 1, True),
    ("sin(x)", "y", 1, True),
    ("x*y", "x", 1, True),
    ("2^x", "x", 1, False),
    ("x^x", "x", 1, False),
    ("x^x", "x", 2, False),
    ("log(x)", "x", 1, True),
    ("exp(2x)*sin(3x)", "x", 2, False),
    ("tan(x)", "x", 1, False),
    ("tan(x)", "x", 3, False),
    ("sec(x)", "x", 1, False),
    ("csc(x)", "x", 1, False),
    ("cot(x)", "x", 1, False),
    ("asin(x)", "x", 1, False),
    ("acos(x)", "x", 1, False),
    ("atan(x)", "x", 1, False),
    ("sinh(x)*cosh(x)", "x", 1, False),
    ("tanh(x)", "x", 1, False),
    ("sqrt(x^2 + 1)", "x", 1, False),
    ("1/(x^2 + y^2)", "y", 1, False),
    ("x^2*y^3*z", "z", 1, False),
    ("(x + 1)^5", "x", 2, False),
    ("exp(-t^2/2)", "t", 3, False),
    ("log(x^2 + 1)/x", "x", 1, False),
]

# Single-variable expansions print as SymPy prints them.
EXPAND = [
    "(x + 1)**2",
    "(x + 1)*(x - 1)",
    "(x - 2)**3",
    "(2*x + 3)**4",
    "(x + 1)**20",
    "x*(x + 1)*(x + 2)",
    "(x**2 + x + 1)**3",
    "(x + 1)**2 - (x - 1)**2",
]
# Several variables: compared by value at the point.
EXPAND_NUMERIC = [
    "(x + y)**3",
    "(x + y + z)**2*(t - 1)",
    "(x - y)*(x + y)*(x**2 + y**2)",
    "sin((x + 1)**2)",
]

POLY = [
    ("x**2 + 1", "x"),
    ("(x + 1)**2", "x"),
    ("2*x**2 + 4", "x"),
    ("(x - 3)**4*(x + 2)", "x"),
    ("x**5/3 - x/7 + 1/2", "x"),
    ("5", "x"),
    ("(2*t - 1)**3", "t"),
]


def main():
    print("// Generated by gen/symbolic_cases.py from SymPy %s; do not edit." % sympy.__version__)
    print("static const ReadPrintCase kReadPrintCases[] = {")
    for text, py in READ_PRINT:
        print("    {%s, %s}," % (cstr(text), cstr(str(sym(py)))))
    print("};")
    print()
    print("static const NumericCase kNumericCases[] = {")
    for text, py in NUMERIC:
        print("    {%s, %s}," % (cstr(text), num(sym(py))))
    print("};")
    print()
    print("// {text, variable, order, printed derivative or null, value at x=7/10, y=13/10, z=-2/5, t=21/10}")
    print("static const DiffCase kDiffCases[] = {")
    for text, var, order, printed in DIFF:
        d = diff(implicit(text), sympy.Symbol(var), order)
        value = num(d.subs(POINT))
        print("    {%s, %s, %d, %s, %s}," % (cstr(text), cstr(var), order, cstr(str(d)) if printed else "nullptr", value))
    print("};")
    print()
    print("static const ExpandCase kExpandCases[] = {")
    for py in EXPAND:
        print("    {%s, %s}," % (cstr(py), cstr(str(expand(sym(py))))))
    print("};")
    print()
    print("// {text, value of the expansion at the point}")
    print("static const NumericCase kExpandNumericCases[] = {")
    for py in EXPAND_NUMERIC:
        print("    {%s, %s}," % (cstr(py), num(expand(sym(py)).subs(POINT))))
    print("};")
    print()
    print("// {text, generator, coefficients from the constant term up, as text}")
    print("static const PolyCase kPolyCases[] = {")
    for py, g in POLY:
        coeffs = list(reversed(Poly(sym(py), sympy.Symbol(g)).all_coeffs()))
        print("    {%s, %s, %s}," % (cstr(py), cstr(g), cstr(" ".join(str(c) for c in coeffs))))
    print("};")


main()
