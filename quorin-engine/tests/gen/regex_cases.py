#!/usr/bin/env python3
"""Writes the expected results of pyre_python_test.cpp from Python's own re module.

Run once by hand (python3 regex_cases.py > ../runtime/regex_python_cases.inc) when the table changes;
the tests never run Python.

Matching (search, match, fullmatch) is plain Python. Iteration, split and sub follow this
engine's stated rule for empty matches (after an empty match the next search starts one
character later, and an empty match that begins where the previous match ended is skipped),
built here on Python's own pattern.search so that the matching itself is still Python's.
"""
import re
import sys
import warnings

warnings.simplefilter("ignore")

MATCH = [
    # (pattern, flags, kind, subject, pos)
    ("b", 0, "search", "abc", 0),
    ("b", 0, "match", "abc", 0),
    ("b", 0, "match", "abc", 1),
    ("b", 0, "fullmatch", "abc", 1),
    ("bc", 0, "fullmatch", "abc", 1),
    ("", 0, "search", "abc", 99),
    ("a", 0, "search", "abc", -5),
    ("^b", 0, "search", "ab", 1),
    ("\\Ab", 0, "match", "ab", 1),
    ("(?<=a)b", 0, "match", "ab", 1),
    ("\\bb", 0, "search", "ab", 1),
    ("x", 0, "search", "éx", 0),
    ("x", 0, "search", "😀éx", 1),
    ("é+", 0, "search", "caféé!", 0),
    ("a$", 0, "search", "a", 0),
    ("a$", 0, "search", "a\n", 0),
    ("a$", 0, "search", "a\nb", 0),
    ("a$", 8, "search", "a\nb", 0),
    ("^b", 8, "search", "a\nb", 0),
    ("(?m)a$", 0, "search", "a\nb", 0),
    ("(?m:a$)\\n", 0, "search", "a\nb", 0),
    ("foo\\Z", 0, "search", "foo\n", 0),
    ("foo\\Z", 0, "search", "foo", 0),
    ("\\d+", 0, "search", "ab٣٤5", 0),
    ("\\w+", 0, "search", "été!", 0),
    ("\\W", 0, "search", "été!", 0),
    ("\\s", 0, "search", "a\x1cb", 0),
    ("\\s+", 0, "search", "a\u00a0\u2003\x85b", 0),
    ("\\S+", 0, "search", "\x1dab", 0),
    ("[\\s]", 0, "search", "a\x1fb", 0),
    ("[^\\s]+", 0, "search", "\x1eab", 0),
    ("(?a)\\w+", 0, "search", "été", 0),
    ("(?a)\\d", 0, "search", "٣4", 0),
    ("(?a)\\s", 0, "search", "a\x1cb c", 0),
    ("(?i)k", 0, "search", "\u212a", 0),
    ("(?i)straße", 0, "fullmatch", "STRASSE", 0),
    ("(?i)σ", 0, "fullmatch", "ς", 0),
    ("ABC", 2, "fullmatch", "abc", 0),
    ("a.c", 16, "fullmatch", "a\nc", 0),
    ("a.c", 0, "fullmatch", "a\nc", 0),
    ("a.c", 0, "fullmatch", "a\rc", 0),
    ("a{,3}", 0, "fullmatch", "aaa", 0),
    ("a{,3}", 0, "fullmatch", "aaaa", 0),
    ("a{2}", 0, "fullmatch", "aa", 0),
    ("a{2,}", 0, "fullmatch", "aaaa", 0),
    ("a{2,3}", 0, "fullmatch", "aaaa", 0),
    ("a{2,3}?", 0, "search", "aaaa", 0),
    ("a{x}", 0, "fullmatch", "a{x}", 0),
    ("a{2", 0, "fullmatch", "a{2", 0),
    ("a{}", 0, "fullmatch", "a{}", 0),
    ("}", 0, "search", "a}", 0),
    ("[]a]+", 0, "fullmatch", "]a]", 0),
    ("[^]]+", 0, "fullmatch", "abc", 0),
    ("[^]]+", 0, "search", "a]b", 0),
    ("[a[b]+", 0, "fullmatch", "a[b", 0),
    ("[[:alpha:]]", 0, "search", "x:]", 0),
    ("[\\]]", 0, "search", "a]", 0),
    ("[$]", 0, "search", "a$", 0),
    ("\\$", 0, "search", "a$", 0),
    ("[\\b]", 0, "search", "a\bb", 0),
    ("\\u00e9", 0, "search", "café", 0),
    ("\\U0001F600", 0, "search", "a😀", 0),
    ("\\N{LATIN SMALL LETTER E WITH ACUTE}", 0, "search", "café", 0),
    ("\\N{latin small letter e with acute}", 0, "search", "café", 0),
    ("\\x41", 0, "search", "zA", 0),
    ("[\\x41-\\x43]+", 0, "search", "zABCD", 0),
    ("\\012", 0, "search", "a\nb", 0),
    ("\\07", 0, "search", "a\x07", 0),
    ("[\\1]", 0, "search", "a\x01", 0),
    ("[\\101]", 0, "search", "zA", 0),
    ("\\101", 0, "search", "zA", 0),
    ("\\v", 0, "search", "a\x0bb\n", 0),
    ("\\a\\f\\t", 0, "search", "x\x07\x0c\t", 0),
    ("(a)(b)?", 0, "match", "ab", 0),
    ("(a)(b)?", 0, "match", "ac", 0),
    ("(a)|(b)", 0, "search", "xb", 0),
    ("(?P<first>\\w+) (?P=first)", 0, "search", "say hello hello", 0),
    ("(?P<ünï>x)", 0, "search", "axb", 0),
    ("(a)\\1", 0, "search", "xaa", 0),
    ("(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)\\10", 0, "search", "abcdefghijj", 0),
    ("(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)\\10", 0, "search", "abcdefghija0", 0),
    ("(a)\\1\\101", 0, "search", "aaA", 0),
    ("(?<=a)b", 0, "search", "ab", 0),
    ("(?<!a)b", 0, "search", "ab cb", 0),
    ("(?=b)\\w+", 0, "search", "ab", 0),
    ("(?!a)\\w", 0, "search", "ab", 0),
    ("\\bfoo\\b", 0, "search", "a foo.", 0),
    ("\\Bo", 0, "search", "o fo", 0),
    ("a++b", 0, "search", "aaab", 0),
    ("a++a", 0, "search", "aaaa", 0),
    ("(?>a+)b", 0, "search", "aaab", 0),
    ("a|ab", 0, "fullmatch", "ab", 0),
    ("a|ab", 0, "match", "ab", 0),
    ("(?s).+", 0, "fullmatch", "a\nb", 0),
    (".+", 0, "search", "a\nb", 0),
    ("(?x) a b # comment with [ { and $", 0, "fullmatch", "ab", 0),
    ("a b # c\n c", 64, "fullmatch", "abc", 0),
    ("a[ ]b", 64, "fullmatch", "a b", 0),
    ("a\\ b", 64, "fullmatch", "a b", 0),
    ("(?i)(?m)^b$", 0, "search", "a\nB\n", 0),
    ("(?i:a)b", 0, "fullmatch", "Ab", 0),
    ("(?i:a)b", 0, "fullmatch", "AB", 0),
    ("(?-i:a)b", 2, "fullmatch", "aB", 0),
    ("(?-i:a)b", 2, "fullmatch", "AB", 0),
    ("(a)?(?(1)b|c)", 0, "fullmatch", "ab", 0),
    ("(a)?(?(1)b|c)", 0, "fullmatch", "c", 0),
    ("(?P<q>a)?(?(q)b|c)", 0, "fullmatch", "ab", 0),
    ("(?#a comment)x", 0, "search", "ax", 0),
    ("(?u)\\w", 0, "search", "-é", 0),
    ("a\\-b\\.c\\é", 0, "search", "a-b.cé", 0),
    ("\\\\", 0, "search", "a\\b", 0),
    ("\\s*([^\\s\\-–]+)\\s*[-–]\\s*([^\\s\\-–]+)(?:\\s+([-+−]?[\\d.]+(?:[eE][-+]?\\d+)?))?\\s*", 0, "fullmatch", " A – B 4e2 ", 0),
    ("\\b(sinh|sin|cos|log)\\s*\\*\\*\\s*(\\d+)\\s*\\(", 0, "search", "y + sinh ** 2 (x) + sin**3(z)", 0),
    ("\\b(sinh|sin|cos|log)\\s*\\*\\*\\s*(\\d+)\\s*\\(", 0, "search", "asin**2(x) + log ** 10 (y)", 0),
    ("\\s*(\\S+)\\s+(\\S+)(?:\\s+([-+−]?[\\d.]+(?:[eE][-+]?\\d+)?))?\\s*", 0, "fullmatch", "A-B x", 0),
    ("\\s*([^\\s\\-–]+)\\s*[-–]\\s*([^\\s\\-–]+)(?:\\s+([-+−]?[\\d.]+(?:[eE][-+]?\\d+)?))?\\s*", 0, "fullmatch", "A-B−2", 0),
]

FINDALL = [
    # (pattern, flags, subject)
    ("x*", 0, "abc"),
    ("x*", 0, "xab"),
    ("x*", 0, "abxd"),
    ("a|", 0, "baab"),
    ("\\b", 0, "ab cd"),
    ("", 0, "é😀"),
    ("(?=x)|x", 0, "axb"),
    ("^", 8, "a\nb\n"),
    ("$", 8, "a\nb\n"),
    ("$", 0, "a\nb\n"),
    ("\\d+", 0, "a1bb22c333"),
    ("[aeiou]", 2, "AbcE"),
    ("(a)|b", 0, "ab"),
    ("é?", 0, "éaé"),
    ("[A-Za-z_]+", 0, "2alpha_1 + béta*x_y"),
]

SPLIT = [
    # (pattern, flags, subject, maxsplit)
    (",", 0, "a,b,,c", 0),
    ("(,)", 0, "a,b,,c", 0),
    (",", 0, "a,b,,c", 1),
    (",", 0, "a,b,,c", -1),
    ("(a)|(b)", 0, "xaybz", 0),
    ("x*", 0, "axbc", 0),
    ("\\s+", 0, " a  b ", 0),
    ("[;,]\\s*", 0, "A-B 4, B-C 2;C-D", 0),
    ("é", 0, "aébéc", 0),
    ("z", 0, "abc", 0),
    ("", 0, "ab", 0),
]

SUB = [
    # (pattern, flags, template, subject)
    ("(a)(b)?", 0, "[\\1]", "ab"),
    ("(a)(b)?", 0, "[\\2]", "a"),
    ("(a)(b)", 0, "\\g<2>\\g<1>", "ab"),
    ("(a)(b)", 0, "\\g<+2>", "ab"),
    ("(?P<x>a)", 0, "<\\g<x>>", "aa"),
    ("a", 0, "\\n\\t\\\\", "a"),
    ("a", 0, "\\.", "a"),
    ("a", 0, "\\é", "a"),
    ("x*", 0, "-", "abxd"),
    ("é", 0, "e", "café é"),
    ("(\\d+)", 0, "<\\1>", "a1b22"),
    ("z", 0, "\\q", "abc"),
    ("a|(b)", 0, "[\\1]", "ab"),
    ("", 0, "-", "é😀"),
    ("(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)", 0, "\\11\\10", "abcdefghijk"),
    ("(\\d)\\s*(?![eE][-+]?\\d)([A-Za-z(])", 0, "\\1*\\2", "2x + 3 (y) 4e5 + 2E-3z 7 é 5 e"),
    ("\\)\\s*([A-Za-z0-9(])", 0, ")*\\1", "(a)(b) (c)2 )x ) é"),
]

SUB_ERRORS = [
    # (pattern, flags, template, subject): Python raises; the message is compared
    ("a", 0, "\\g<9>", "a"),
    ("a", 0, "\\g<zz>", "a"),
    ("a", 0, "\\q", "a"),
    ("(a)", 0, "\\2", "a"),
]

COMPILE_ERRORS = [
    # patterns Python refuses; messages are compared where this layer words them itself
    "(", ")", "a**", "[a", "(?<name>a)", "\\p{L}", "\\x{41}", "a(?i)b", "(a)\\2", "\\10",
    "(?P<n>a)(?P<n>b)", "\\", "a\\", "(?L)a", "(*ACCEPT)", "\\K", "\\z", "(?|a)", "(?R)",
    "\\N{NOT A CHARACTER NAME}", "\\u12", "\\x4", "[\\A]", "(a\\1)", "\\G", "\\R", "\\h",
    "\\Q", "\\e", "\\c", "(?P>n)", "(?P=n)", "(?&n)", "(?1)", "a|(?i)b", "(?'n'a)",
    "[\\9]", "\\400", "(?z)", "\\N", "\\N{", "(?P<a>x)(?P=b)", "\\U00110000", "{2}", "*",
    "(?-i)a", "a{3,2}",
]


def part_find_all(p, s):
    out = []
    pos = 0
    last_end = None
    while pos <= len(s):
        m = p.search(s, pos)
        if m is None:
            break
        b, e = m.span()
        nxt = e
        if b == e:
            nxt = e + 1
            if last_end == e:
                pos = nxt
                continue
        last_end = e
        pos = nxt
        out.append(m)
    return out


def c_str(s):
    out = []
    for ch in s:
        o = ord(ch)
        if ch == "\\":
            out.append("\\\\")
        elif ch == '"':
            out.append('\\"')
        elif o < 0x20 or o == 0x7F:
            out.append('\\x%02x""' % o)
        else:
            out.append(ch)
    return 'u8"' + "".join(out) + '"'


def spans(m, s):
    # groups as start:end:text, -1 for a group that did not take part
    parts = []
    for g in range(0, (m.re.groups if m else 0) + 1):
        if m.start(g) < 0:
            parts.append("-")
        else:
            parts.append("%d:%d" % m.span(g))
    return " ".join(parts)


def strip_pos(msg):
    return re.sub(r" at position \d+$", "", msg)


def main():
    w = sys.stdout.write
    w("// Generated by tests/gen/regex_cases.py from Python %s re; do not edit.\n" % sys.version.split()[0])
    w("static const MatchCase kMatchCases[] = {\n")
    for pat, flags, kind, subj, pos in MATCH:
        p = re.compile(pat, flags)
        m = getattr(p, kind)(subj, pos)
        exp = "None" if m is None else spans(m, subj)
        w("    {%s, %d, \"%s\", %s, %d, \"%s\"},\n" % (c_str(pat), flags, kind, c_str(subj), pos, exp))
    w("};\n\n")
    w("static const FindAllCase kFindAllCases[] = {\n")
    for pat, flags, subj in FINDALL:
        p = re.compile(pat, flags)
        exp = "; ".join(spans(m, subj) for m in part_find_all(p, subj))
        w("    {%s, %d, %s, \"%s\"},\n" % (c_str(pat), flags, c_str(subj), exp))
    w("};\n\n")
    w("static const SplitCase kSplitCases[] = {\n")
    for pat, flags, subj, maxsplit in SPLIT:
        p = re.compile(pat, flags)
        pieces, last, n = [], 0, 0
        for m in part_find_all(p, subj):
            if maxsplit > 0 and n >= maxsplit:
                break
            pieces.append(subj[last:m.start()])
            pieces.extend(m.groups())
            last = m.end()
            n += 1
        pieces.append(subj[last:])
        exp = [("<None>" if x is None else x) for x in pieces]
        w("    {%s, %d, %s, %d, {%s}},\n" % (c_str(pat), flags, c_str(subj), maxsplit, ", ".join(c_str(x) for x in exp)))
    w("};\n\n")
    w("static const SubCase kSubCases[] = {\n")
    for pat, flags, templ, subj in SUB:
        p = re.compile(pat, flags)
        out, last = [], 0
        try:
            for m in part_find_all(p, subj):
                out.append(subj[last:m.start()])
                out.append(m.expand(templ))
                last = m.end()
            out.append(subj[last:])
            exp = "".join(out)
            err = ""
        except (re.error, IndexError) as e:
            exp, err = "", strip_pos(str(e).strip('"'))
        w("    {%s, %d, %s, %s, %s, %s},\n" % (c_str(pat), flags, c_str(templ), c_str(subj), c_str(exp), c_str(err)))
    for pat, flags, templ, subj in SUB_ERRORS:
        try:
            re.sub(pat, templ, subj, flags=flags)
            raise SystemExit("expected an error: %r %r" % (pat, templ))
        except (re.error, IndexError) as e:
            w("    {%s, %d, %s, %s, u8\"\", %s},\n" % (c_str(pat), flags, c_str(templ), c_str(subj), c_str(strip_pos(str(e).strip('"')))))
    w("};\n\n")
    w("static const CompileErrorCase kCompileErrorCases[] = {\n")
    for pat in COMPILE_ERRORS:
        try:
            re.compile(pat)
            raise SystemExit("expected a compile error: %r" % pat)
        except re.error as e:
            w("    {%s, %s},\n" % (c_str(pat), c_str(strip_pos(str(e)))))
    w("};\n")


main()
