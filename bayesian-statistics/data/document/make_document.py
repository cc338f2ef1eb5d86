#!/usr/bin/env python3
"""Builds model-document.json and catalog.json from the texts in capabilities.py and the model pack.

    python3 make_document.py          write both files beside the model pack
    python3 make_document.py --check  fail when the files on disk differ from what would be written

Names, input and output symbols, output meanings, topics and the worked examples come from the
model pack, so that the three documents cannot drift apart; everything people read about a
capability (purpose, formula, conditions, explanation) is written in capabilities.py.
"""
import json
import os
import re
import sys

import mathtext
from capabilities import CAPS, MODEL, TOPICS

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.dirname(HERE)


def fail(msg):
    sys.exit(f'make_document: {msg}')


def structured_example(proc):
    """The worked example from the pack's "solve('key', a=1, b='1, 2')" text, as typed texts."""
    text = proc['structured_example']
    m = re.fullmatch(r"solve\('([a-z_0-9]+)'(.*)\)", text)
    if not m or m.group(1) != proc['key']:
        fail(f'{proc["key"]}: structured example {text!r}')
    out = {}
    for name, quoted, bare in re.findall(r",\s*([A-Za-z_0-9]+)=(?:'([^']*)'|([^,]+))", m.group(2)):
        out[name] = [quoted if quoted else bare.strip(), '']
    declared = [i['symbol'] for i in proc['inputs']]
    for name in out:
        if name not in declared:
            fail(f'{proc["key"]}: example names {name}, not an input')
    # in declared order
    return {name: out[name] for name in declared if name in out}


def validate(node):
    """The document's own check of a tree, the same rules as the program's validator."""
    if not isinstance(node, list) or not node or not isinstance(node[0], str):
        return f'not a node: {json.dumps(node)}'
    tag, args = node[0], node[1:]
    if tag == '^_' and len(args) == 3:
        return validate(args[0]) or validate(args[1]) or validate(args[2])
    if tag in list('iknoprt'):
        return None if args and isinstance(args[0], str) else f'{tag}: text'
    if tag == 's':
        return None if args and isinstance(args[0], (int, float)) else 's: em'
    if tag == 'g':
        if not args or not isinstance(args[0], list):
            return 'g: row'
        for child in args[0]:
            e = validate(child)
            if e:
                return e
        return None
    if tag in ('_', '^') and len(args) == 2:
        return validate(args[0]) or validate(args[1])
    if tag == 'f' and len(args) >= 2:
        return validate(args[0]) or validate(args[1])
    if tag == 'q' and len(args) >= 1:
        return validate(args[0]) or (validate(args[1]) if len(args) > 1 else None)
    if tag == 'a' and len(args) == 2:
        return validate(args[1]) if isinstance(args[0], str) else 'a: text'
    if tag == 'd' and len(args) == 3:
        return validate(args[2]) if isinstance(args[0], str) and isinstance(args[1], str) else 'd: text'
    if tag == 'L' and len(args) == 3:
        if not isinstance(args[0], str):
            return 'L: text'
        return (args[1] is not None and validate(args[1])) or (args[2] is not None and validate(args[2])) or None
    return f'unknown node {tag} with {len(args)} arguments'


PLACEHOLDER = re.compile(r'\{(in|out|val|unit):([A-Za-z_][A-Za-z0-9_]*)\}')


def check_template(key, which, text, inputs, outputs):
    for kind, name in PLACEHOLDER.findall(text):
        pool = {'in': inputs, 'out': outputs, 'val': inputs | outputs, 'unit': inputs | outputs}[kind]
        if name not in pool:
            fail(f'{key}: {which} template names {kind}:{name}, which the capability does not have')
    if re.search(r'\{(?!(in|out|val|unit):)', text):
        fail(f'{key}: {which} template has a brace that is not a placeholder')


def build():
    pack = json.load(open(os.path.join(DATA, 'model-pack.json'), encoding='utf-8'))
    procs = {p['key']: p for p in pack['procedures']}
    if set(procs) != set(CAPS):
        fail(f'pack and capabilities.py differ: {sorted(set(procs) ^ set(CAPS))}')
    listed = [k for _, keys in TOPICS for k in keys]
    if sorted(listed) != sorted(procs) or len(listed) != len(set(listed)):
        fail('the topics must list every capability once')
    for name, keys in TOPICS:
        for k in keys:
            if procs[k]['topic'].lower() != name.lower():
                fail(f'{k}: topic {name!r} but the pack says {procs[k]["topic"]!r}')

    caps = {}
    explain = {}
    for key in listed:
        src, proc = CAPS[key], procs[key]
        math = mathtext.parse(src['math'])
        err = validate(math)
        if err:
            fail(f'{key}: math: {err}')
        conditions, cond_math = [], []
        for cond in src['conditions']:
            if isinstance(cond, tuple):  # (text, formula)
                text, formula = cond
                tree = mathtext.parse(formula)
            elif cond.startswith('$'):
                tree = mathtext.parse(cond[1:])
                text = mathtext.ascii_text(tree)
            else:
                text, tree = cond, None
            if tree is not None and validate(tree):
                fail(f'{key}: condition {text!r}: {validate(tree)}')
            if src.get('prose_conditions'):
                tree = None  # said in words: the pack's assumptions are read this way
            conditions.append(text)
            cond_math.append(tree)
        record = {
            'name': proc['name'],
            'kind': 'procedure',
            'purpose': src['purpose'],
            'eq': src.get('eq') or mathtext.runs(math),
            'math': math,
            'conditions': conditions,
        }
        if any(t is not None for t in cond_math):
            record['cond_math'] = cond_math
        record['outputs'] = [{'symbol': o['symbol'], 'meaning': src.get('meanings', {}).get(o['symbol'], o['meaning']), 'unit': ''}
                             for o in proc['outputs']]
        record['question'] = src.get('question') or proc['questions'][0]
        record['example'] = structured_example(proc)
        caps[key] = record
        inputs = {i['symbol'] for i in proc['inputs']}
        outputs = {o['symbol'] for o in proc['outputs']}
        if src.get('standard') or src.get('short'):
            entry = {}
            for which in ('short', 'standard'):
                if src.get(which):
                    check_template(key, which, src[which], inputs, outputs)
                    entry[which] = src[which]
            explain[key] = entry

    document = {
        'id': MODEL['id'],
        'dist': pack['distribution'],
        'display': MODEL['display'],
        'field': MODEL['field'],
        'summary': MODEL['summary'],
        'version': pack['version'],
        'topics': [{'name': name, 'caps': keys} for name, keys in TOPICS],
        'caps': caps,
        'explain': explain,
    }
    catalog = [{
        'id': MODEL['id'],
        'display': MODEL['display'],
        'field': MODEL['field'],
        'summary': MODEL['summary'],
        'version': pack['version'],
        'topics': [{'name': name, 'caps': [[k, procs[k]['name'], 'procedure'] for k in keys]}
                   for name, keys in TOPICS],
    }]
    return document, catalog


def text_of(value):
    return json.dumps(value, ensure_ascii=False, indent=1) + '\n'


def main():
    document, catalog = build()
    files = {'model-document.json': text_of(document), 'catalog.json': text_of(catalog)}
    with_trees = sum(1 for c in document['caps'].values() if 'cond_math' in c)
    print(f'{len(document["caps"])} capabilities, {len(document["explain"])} explanations, '
          f'{with_trees} with condition trees', file=sys.stderr)
    for name, text in files.items():
        path = os.path.join(DATA, name)
        if '--check' in sys.argv:
            if not os.path.exists(path) or open(path, encoding='utf-8').read() != text:
                fail(f'{name} is out of date: run make_document.py')
        else:
            with open(path, 'w', encoding='utf-8') as f:
                f.write(text)


if __name__ == '__main__':
    main()
