#!/usr/bin/env python3
"""Writes the model pack's stated texts (the names, meanings and documented questions of shown.py)
and holds the pack to its stated shape: "keywords" empty, the documented question forms only, and no
member of an input or an output that the pack reader does not read.

    python3 bayesian-statistics/data/wording/apply.py bayesian-statistics/data/model-pack.json

Running it again on its own output gives the same pack.
"""
import json, os, sys
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import shown

STATED_FORMS = 292
INPUT_MEMBERS = ("symbol", "kind", "meaning", "required", "type", "choices", "min", "max",
                 "min_length", "max_length", "max_rows", "max_columns")
OUTPUT_MEMBERS = ("symbol", "kind", "meaning", "expr")
# The shapes the formula reader reads; the built-in model has no formula capabilities, so all are empty.
EMPTY_TERMS = {"context": [], "implied": [], "kind_tags": {}, "refine": [], "role_default_tags": [],
               "sign": [], "unsupported": []}

def declared(caps, key, side, sym):
    items = caps[key]["inputs" if side == "in" else "outputs"]
    return next(i for i in items if i["symbol"] == sym)

def only(item, members):
    kept = {k: item[k] for k in members if k in item}
    item.clear()
    item.update(kept)

def main(path):
    with open(path, encoding="utf-8") as f:
        pack = json.load(f)
    caps = {c["key"]: c for c in pack["procedures"]}
    for key, name in shown.NAMES.items():
        caps[key]["name"] = name
    for key, questions in shown.QUESTIONS.items():
        caps[key]["questions"] = list(questions)
    for (key, side, sym), meaning in shown.MEANINGS.items():
        declared(caps, key, side, sym)["meaning"] = meaning
    for c in pack["procedures"]:
        c["keywords"] = []
        for item in c["inputs"]:
            only(item, INPUT_MEMBERS)
        for item in c["outputs"]:
            only(item, OUTPUT_MEMBERS)
    pack["terms"] = EMPTY_TERMS
    pack["forms"] = pack["forms"][:STATED_FORMS]
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(pack, indent=2, ensure_ascii=False))
    print(f"{len(pack['forms'])} forms")

if __name__ == "__main__":
    main(sys.argv[1])
