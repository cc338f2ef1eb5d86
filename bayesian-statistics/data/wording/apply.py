#!/usr/bin/env python3
"""Writes the model pack's wording: the keywords of the capabilities, the other names and the roles
of their inputs and outputs (read by question reading, never shown), the question forms written
with notation, and the shown texts of shown.py.

    python3 bayesian-statistics/data/wording/apply.py bayesian-statistics/data/model-pack.json

The first STATED_FORMS forms of the pack are kept as they stand; the forms after them are made
here from the templates of forms.py, each with one check per slot (or one per group of slots
written in one bracket), so that the form parser confirms every slot. Running it again on its own
output gives the same pack.
"""
import json, re, sys, os
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from words import CHOICE_NAMES, KEYWORDS, OTHER_NAMES, ROLES
import shown
from forms import FORMS

STATED_FORMS = 292
SLOT = re.compile(r"\{(\w+)(%?)=([^{}]+?)\}")

def parse_number(text):
    return int(text) if re.fullmatch(r"-?\d+", text) else float(text)

def fmt(v):
    if isinstance(v, int): return str(v)
    s = repr(v)
    return s[:-2] if s.endswith(".0") else s

def changed(name, v, percent):
    if percent: return v - 10
    if isinstance(v, int): return v + 1
    if 0 < v < 1: return round(v + 0.01 if v < 0.5 else v - 0.01, 6)
    return v + 1.0 if v >= 1 else v + 0.5

def render(template, override=None):
    """The question text and its inputs (as read), with the slots in `override` given new values."""
    override = override or {}
    inputs = {}
    def one(m):
        name, pct, raw = m.group(1), m.group(2), m.group(3)
        if raw.startswith("[") or raw.startswith("("):
            vals = [parse_number(x.strip()) for x in raw[1:-1].split(",")]
            if name in override: vals = override[name]
            inputs[name] = vals
            return raw[0] + ", ".join(fmt(x) for x in vals) + raw[-1]
        v = parse_number(raw)
        if name in override: v = override[name]
        inputs[name] = round(v / 100, 10) if pct else v
        return fmt(v)
    return SLOT.sub(one, template), inputs

def slot_groups(template):
    """Names whose values one check must change together: the slots inside one bracket."""
    groups, seen = [], set()
    for m in re.finditer(r"\(([^()]*)\)", template):
        names = SLOT.findall(m.group(1))
        rest = SLOT.sub("", m.group(1)).replace(",", "").strip()
        if len(names) >= 2 and not rest:
            groups.append([n for n, _, _ in names]); seen.update(n for n, _, _ in names)
    for n, pct, raw in SLOT.findall(template):
        if n not in seen: groups.append([n])
    return groups

def typed(cap, name, v):
    decl = next(i for i in cap["inputs"] if i["symbol"] == name)
    if isinstance(v, list): return v
    if decl["type"] == "integer": return int(v)
    return float(v)

def display(text):
    lead = not (":" in text or text.startswith(("A/B", "Dirichlet")))
    t = text[0].upper() + text[1:]
    return ("What is the " + text + "?") if lead else (t + "?")

def make_form(caps, key, template):
    cap = caps[key]
    q, raw_inputs = render(template)
    order = [i["symbol"] for i in cap["inputs"]]
    def inputs_of(raw):
        return {n: typed(cap, n, raw[n]) for n in order if n in raw}
    pct = {n for n, p, _ in SLOT.findall(template) if p}
    checks = []
    for group in slot_groups(template):
        override = {}
        for n in group:
            raw = next(r for m, _, r in SLOT.findall(template) if m == n)
            if raw.startswith(("[", "(")):
                vals = [parse_number(x.strip()) for x in raw[1:-1].split(",")]
                override[n] = [vals[0] + 1] + vals[1:]
            else:
                override[n] = changed(n, parse_number(raw), n in pct)
        cq, craw = render(template, override)
        checks.append({"q": display(cq), "inputs": inputs_of(craw)})
    return {"key": key, "q": display(q), "inputs": inputs_of(raw_inputs), "outcome": "SOLVED", "checks": checks}

def declared(caps, key, side, sym):
    items = caps[key]["inputs" if side == "in" else "outputs"]
    return next(i for i in items if i["symbol"] == sym)

def main(path):
    with open(path, encoding="utf-8") as f:
        pack = json.load(f)
    caps = {c["key"]: c for c in pack["procedures"]}
    for c in pack["procedures"]:
        c["keywords"] = list(KEYWORDS.get(c["key"], []))
    for key, name in shown.NAMES.items():
        caps[key]["name"] = name
    for key, questions in shown.QUESTIONS.items():
        caps[key]["questions"] = list(questions)
    for (key, side, sym), meaning in shown.MEANINGS.items():
        declared(caps, key, side, sym)["meaning"] = meaning
    for c in pack["procedures"]:
        for item in c["inputs"] + c["outputs"]:
            item.pop("other_names", None)
    for (key, side, sym), others in OTHER_NAMES.items():
        item = declared(caps, key, side, sym)
        for name in others:
            if name.lower() == item["meaning"].lower():
                sys.exit(f"{key} {sym}: the other name {name!r} is its meaning")
        # right after the meaning, which it stands beside
        at = list(item).index("meaning") + 1
        entries = list(item.items())
        item.clear()
        item.update(entries[:at] + [("other_names", list(others))] + entries[at:])
    for c in pack["procedures"]:
        for item in c["inputs"] + c["outputs"]:
            item.pop("role", None)
    for (key, side, sym), text in ROLES.items():
        item = declared(caps, key, side, sym)
        # after the names, which say what it is called; the role says what it is
        at = list(item).index("other_names" if "other_names" in item else "meaning") + 1
        entries = list(item.items())
        item.clear()
        item.update(entries[:at] + [("role", text)] + entries[at:])
    for c in pack["procedures"]:
        for item in c["inputs"]:
            item.pop("choice_names", None)
    for (key, sym), by_choice in CHOICE_NAMES.items():
        item = declared(caps, key, "in", sym)
        for choice in by_choice:
            if choice not in item["choices"]:
                sys.exit(f"{key} {sym}: {choice!r} is not one of its choices")
        # right after the choices they name
        at = list(item).index("choices") + 1
        entries = list(item.items())
        item.clear()
        item.update(entries[:at] + [("choice_names", {k: list(v) for k, v in by_choice.items()})] + entries[at:])
    forms = pack["forms"][:STATED_FORMS]
    seen = {f["q"] for f in forms}
    for key, template in FORMS:
        form = make_form(caps, key, template)
        if form["q"] not in seen:
            seen.add(form["q"]); forms.append(form)
    pack["forms"] = forms
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(pack, indent=2, ensure_ascii=False))
    print(f"{len(forms)} forms ({len(forms) - STATED_FORMS} added)")

if __name__ == "__main__":
    main(sys.argv[1])
