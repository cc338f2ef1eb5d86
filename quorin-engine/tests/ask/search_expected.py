#!/usr/bin/env python3
"""Expected scores for the scoring and search tables of search_test.cpp (the "rank" fixture).

The word sets of each capability's term groups are written out by hand from the fixture's texts,
and so are the match lists of each query; the script only does the single-precision arithmetic
in the stated order. Run it and paste its output into the tables."""
import math
import struct


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


# key -> list of (group weight, words), in group order; name words sorted.
ENTRIES = {
    "beta_binomial_posterior": [
        (4.0, {"beta", "posterior"}), (3.5, {"beta", "binomial", "posterior"}), (3.0, {"coin", "data"}),
        (2.0, {"conjugate", "prior"}), (1.5, {"prior", "alpha", "posterior", "probability"}),
        (1.0, {"posterior", "coin"}), (0.7, {"conjugate", "update"})],
    "beta_binomial": [
        (4.0, {"beta", "binomial"}), (3.5, {"beta", "binomial"}), (3.0, set()), (2.0, set()),
        (1.5, {"prior", "alpha", "probability"}), (1.0, {"probability"}), (0.7, {"sum", "term", "b"})],
    "gamma_rate": [
        (4.0, {"gamma", "rate"}), (3.5, {"gamma", "rate"}), (3.0, set()), (2.0, {"rate"}),
        (1.5, {"event", "rate"}), (1.0, {"rate", "theta", "event"}),
        (0.7, {"log-normal", "log", "normal", "approximation"})],
    "normal_mean": [
        (4.0, {"normal", "mean"}), (3.5, {"normal", "mean"}), (3.0, set()), (2.0, set()),
        (1.5, {"prior", "mean", "posterior"}), (1.0, set()), (0.7, {"closed", "form"})],
    "mu": [
        (4.0, {"mu", "estimate"}), (3.5, {"mu"}), (3.0, set()), (2.0, set()), (1.5, {"data", "estimate"}),
        (1.0, set()), (0.7, {"closed", "form"})],
}
NAMES = {"beta_binomial_posterior": "Beta posterior", "beta_binomial": "Beta binomial",
         "gamma_rate": "Gamma rate", "normal_mean": "Normal mean", "mu": "Mu estimate"}
KEYS = list(ENTRIES)

N = f32(len(ENTRIES))
df = {}
for groups in ENTRIES.values():
    for w in set().union(*[g for _, g in groups]):
        df[w] = df.get(w, 0) + 1
WW = {w: f32(math.log(f32(f32(N / f32(d)) + 1.0))) for w, d in df.items()}
NAME_WORDS = {k: sorted(ENTRIES[k][0][1]) for k in KEYS}


def name_weight(k):
    s = f32(0.0)
    for w in NAME_WORDS[k]:
        s = f32(s + WW.get(w, 0.0))
    return s


def score(query):
    """score_capabilities: query is a list of match lists of (word, weight)."""
    out = []
    for k in KEYS:
        total = f32(0.0)
        for lst in query:
            best = f32(0.0)
            for word, mw in lst:
                ww = WW.get(word, 0.0)
                for gw, words in ENTRIES[k]:
                    if word in words:
                        best = max(best, f32(f32(f32(gw) * f32(mw)) * ww))
            total = f32(total + best)
        if total > 0:
            out.append([k, total])
    exact = {w for lst in query for w, mw in lst if mw >= 1.0}
    if exact:
        for e in out:
            tw = name_weight(e[0])
            if tw > 0:
                s = f32(0.0)
                for w in NAME_WORDS[e[0]]:
                    if w in exact:
                        s = f32(s + WW.get(w, 0.0))
                e[1] = f32(e[1] + f32(f32(s * 4.0) / tw))
    out.sort(key=lambda e: (-e[1], e[0].encode()))
    return out


def search(query, ql):
    """The search score: score_capabilities plus the name-word, key and name bonuses."""
    out = score(query)
    for e in out:
        words = NAME_WORDS[e[0]]
        if words:
            b = f32(0.0)
            for w in words:
                b = f32(b + max([mw for lst in query for word, mw in lst if word == w], default=0.0))
            e[1] = f32(e[1] + f32(f32(b * 3.0) / f32(len(words))))
        if ql:
            if ql.replace(" ", "_") == e[0]:
                e[1] = f32(e[1] + 10.0)
            elif len(ql) >= 3 and ql in NAMES[e[0]].lower():
                e[1] = f32(e[1] + 3.0)
    out.sort(key=lambda e: (-e[1], e[0].encode()))
    return out


def rounded(x):
    r = math.floor(x * 1000.0 + 0.5) / 1000.0  # scores are positive: halves away from zero
    return repr(r)


SCORE_ROWS = [
    ("alpha", [[("alpha", 1.0)]]),
    ("binomial", [[("binomial", 1.0)]]),
    ("update once", [[("update", 0.7)]]),
    ("update twice", [[("update", 0.7)], [("update", 0.7)]]),
    ("gamma prefix", [[("gamma", 0.85)]]),
    ("gamma exact", [[("gamma", 1.0)]]),
    ("posterior or prior", [[("posterior", 0.7), ("prior", 0.7)]]),
    ("beta and mean", [[("beta", 1.0)], [("mean", 1.0)]]),
]

SEARCH_ROWS = [
    # query text, the lower-cased trimmed text, match lists worked out by hand
    ("what is the", "what is the", [[("theta", 0.85)]]),
    ("beta", "beta", [[("beta", 1.0)]]),
    ("beta + 11 x a (+ gamma)", "beta a a a a a a a a a a a", [[("beta", 1.0)], []]),
    ("beta + blanks + pr", "beta" + " " * 194 + "pr", [[("beta", 1.0)], [("prior", 0.85), ("probability", 0.85)]]),
    ("beta + blanks + pr + blank", "beta" + " " * 193 + "pr", [[("beta", 1.0)], []]),
    ("beta binomial posterior", "beta binomial posterior",
     [[("beta", 1.0)], [("binomial", 1.0)], [("posterior", 1.0)]]),
    ("be", "be", [[("beta", 0.85)]]),
    ("bet", "bet", [[("beta", 0.85)]]),
    ("mu", "mu", [[("mu", 1.0)]]),
    ("log-normal", "log-normal", [[("log-normal", 1.0)], [("log", 1.0), ("log-normal", 0.7)], [("normal", 1.0)]]),
    ("prior gamma data", "prior gamma data", [[("prior", 1.0)], [("gamma", 1.0)], [("data", 1.0)]]),
    ("gamma", "gamma", [[("gamma", 1.0)]]),
]

if __name__ == "__main__":
    print("// score_capabilities")
    for name, q in SCORE_ROWS:
        print(name, ":", ", ".join(f'{{"{k}", {s!r}f}}' for k, s in score(q)))
    print("// search")
    for name, ql, q in SEARCH_ROWS:
        print(name, ":", " ".join(f"{k}:{rounded(s)}" for k, s in search(q, ql)))
