"""A small TeX-like notation for math node trees, and the plain texts derived from a tree.

    \\frac{a}{b}  \\binom{n}{k}  \\sqrt{x}  x_{i}  x^{2}  x_i^2  \\hat{p}  \\bar{x}
    \\sum_{i}  \\prod_{j}  \\max_{a}  \\min_{a}  \\left( ... \\right)  \\left\\lceil ... \\right\\rceil
    \\r{ln}  \\t{ and }  \\i{name}  \\,  \\;  \\quad    Greek letters by name
A word of one letter is an identifier, a longer word upright text (ln, exp, Var, ...).
"""

GREEK = {
    'alpha': 'α', 'beta': 'β', 'gamma': 'γ', 'delta': 'δ', 'epsilon': 'ε', 'zeta': 'ζ', 'eta': 'η',
    'theta': 'θ', 'kappa': 'κ', 'lambda': 'λ', 'mu': 'μ', 'nu': 'ν', 'xi': 'ξ', 'pi': 'π', 'rho': 'ρ',
    'sigma': 'σ', 'tau': 'τ', 'phi': 'φ', 'chi': 'χ', 'psi': 'ψ', 'omega': 'ω', 'psifn': 'ψ',
}
UPPER_GREEK = {'Gamma': 'Γ', 'Delta': 'Δ', 'Sigma': 'Σ', 'Phi': 'Φ', 'Pi': 'Π', 'Psi': 'Ψ'}
OPS = {'=': '=', '+': '+', '-': '−', '<': '<', '>': '>'}
OP_CMDS = {'le': '≤', 'ge': '≥', 'ne': '≠', 'sim': '∼', 'pm': '±', 'approx': '≈', 'times': '×',
           'mid': '∣', 'to': '→', 'propto': '∝', 'in': '∈'}
SYM_CMDS = {'{': '{', '}': '}', 'dots': '…', 'neg': '¬', 'ast': '∗', 'infty': '∞', '|': '‖', 'lceil': '⌈', 'rceil': '⌉',
            'lfloor': '⌊', 'rfloor': '⌋', 'prime': '′', 'partial': '∂', 'nabla': '∇', 'top': 'T'}
BIG = {'sum': '∑', 'prod': '∏', 'max': 'max', 'min': 'min', 'int': '∫', 'argmax': 'arg max'}
SPACES = {',': 0.17, ';': 0.25, 'quad': 1.0}
ACCENTS = {'hat', 'bar', 'vec', 'dot', 'tilde'}
DELIMS = {'(': '(', ')': ')', '[': '[', ']': ']', '|': '|', '.': ''}


class MathError(Exception):
    pass


class Parser:
    def __init__(self, text):
        self.s = text
        self.k = 0

    def error(self, what):
        raise MathError(f'{what} at {self.k} in {self.s!r}')

    def peek(self):
        while self.k < len(self.s) and self.s[self.k].isspace():
            self.k += 1
        return self.s[self.k] if self.k < len(self.s) else ''

    def command(self):
        # after a backslash
        k = self.k
        if k < len(self.s) and not self.s[k].isalpha():
            self.k += 1
            return self.s[k]
        while self.k < len(self.s) and self.s[self.k].isalpha():
            self.k += 1
        return self.s[k:self.k]

    def braced_text(self):
        if self.peek() != '{':
            self.error('expected {')
        depth, start = 0, self.k
        while self.k < len(self.s):
            c = self.s[self.k]
            if c == '{':
                depth += 1
            elif c == '}':
                depth -= 1
                if depth == 0:
                    self.k += 1
                    return self.s[start + 1:self.k - 1]
            self.k += 1
        self.error('unclosed {')

    def group(self):
        """One argument: a braced row (a single node stays itself) or one atom."""
        if self.peek() == '{':
            self.k += 1
            row = self.row('}')
            self.k += 1
            return row[0] if len(row) == 1 else ['g', row]
        atom = self.atom()
        if atom is None:
            self.error('expected an argument')
        return atom

    def scripts(self, base):
        sub = sup = None
        while self.peek() in ('_', '^'):
            c = self.s[self.k]
            self.k += 1
            arg = self.group()
            if c == '_':
                sub = arg
            else:
                sup = arg
        if sub is not None and sup is not None:
            return ['^_', base, sub, sup]
        if sub is not None:
            return ['_', base, sub]
        if sup is not None:
            return ['^', base, sup]
        return base

    def limits(self):
        lo = hi = None
        while self.peek() in ('_', '^'):
            c = self.s[self.k]
            self.k += 1
            arg = self.group()
            if c == '_':
                lo = arg
            else:
                hi = arg
        return lo, hi

    def delimiter(self):
        c = self.peek()
        if c == '\\':
            self.k += 1
            name = self.command()
            if name in SYM_CMDS:
                return SYM_CMDS[name]
            self.error(f'unknown delimiter \\{name}')
        self.k += 1
        if c not in DELIMS:
            self.error(f'unknown delimiter {c}')
        return DELIMS[c]

    def atom(self):
        c = self.peek()
        if not c or c in '}':
            return None
        if c == '{':
            self.k += 1
            row = self.row('}')
            self.k += 1
            return ['g', row]
        if c.isdigit() or (c == '.' and self.s[self.k + 1:self.k + 2].isdigit()):
            k = self.k
            while self.k < len(self.s) and (self.s[self.k].isdigit() or self.s[self.k] == '.'):
                self.k += 1
            return ['n', self.s[k:self.k]]
        if c.isalpha():
            k = self.k
            while self.k < len(self.s) and self.s[self.k].isalpha():
                self.k += 1
            word = self.s[k:self.k]
            return ['i', word] if len(word) == 1 else ['r', word]
        self.k += 1
        if c in OPS:
            return ['o', OPS[c]]
        if c in ',;':
            return ['p', c]
        if c == "'":
            return ['r', '′']
        if c in '()[]|/!':
            return ['r', c]
        if c != '\\':
            self.error(f'unexpected {c!r}')
        name = self.command()
        if name in GREEK:
            return ['i', GREEK[name]]
        if name in UPPER_GREEK:
            return ['r', UPPER_GREEK[name]]
        if name in OP_CMDS:
            return ['o', OP_CMDS[name]]
        if name in SYM_CMDS:
            return ['r', SYM_CMDS[name]]
        if name in SPACES:
            return ['s', SPACES[name]]
        if name == 'frac':
            a = self.group()
            return ['f', a, self.group()]
        if name == 'binom':
            a = self.group()
            return ['d', '(', ')', ['f', a, self.group(), 0]]
        if name == 'sqrt':
            return ['q', self.group()]
        if name in ACCENTS:
            return ['a', name, self.group()]
        if name in ('r', 't', 'i', 'o', 'n', 'k'):
            return [name, self.braced_text()]
        if name in BIG:
            lo, hi = self.limits()
            return ['L', BIG[name], lo, hi]
        if name == 'left':
            opening = self.delimiter()
            body = self.row('\\right')
            if not self.s.startswith('\\right', self.k):
                self.error('\\left without \\right')
            self.k += len('\\right')
            closing = self.delimiter()
            return ['d', opening, closing, body[0] if len(body) == 1 else ['g', body]]
        self.error(f'unknown command \\{name}')

    def row(self, end):
        out = []
        while True:
            c = self.peek()
            if end == '\\right' and self.s.startswith('\\right', self.k):
                return out
            if c == '' or c == '}':
                if end == '' and c == '':
                    return out
                if end == '}' and c == '}':
                    return out
                self.error(f'unbalanced, wanted {end!r}')
            atom = self.atom()
            if atom is None:
                self.error('nothing read')
            if atom[0] not in ('s', 'L', 'o', 'p'):
                atom = self.scripts(atom)
            out.append(atom)


def parse(text):
    p = Parser(text)
    row = p.row('')
    return ['g', row]


# ---- plain texts from a tree ----------------------------------------------------------------

SPACED = {'=', '+', '−', '<', '>', '≤', '≥', '≠', '∼', '±', '≈', '×', '∣', '→', '∝', '∈'}


def flat(node):
    """The tree as one line of plain text."""
    tag = node[0]
    if tag in ('i', 'n', 'r', 'k', 't'):
        return node[1]
    if tag == 'p':
        return node[1] + ' '
    if tag == 'o':
        return node[1]
    if tag == 's':
        return '    ' if node[1] >= 0.99 else ' '
    if tag == 'g':
        return flat_row(node[1])
    if tag in ('_', '^'):
        return flat(node[1]) + tag + wrap(flat(node[2]))
    if tag == '^_':
        return flat(node[1]) + '_' + wrap(flat(node[2])) + '^' + wrap(flat(node[3]))
    if tag == 'f':
        if len(node) > 3:
            return 'C(' + flat(node[1]) + ', ' + flat(node[2]) + ')'
        return wrap(flat(node[1])) + '/' + wrap(flat(node[2]))
    if tag == 'q':
        return '√' + paren(flat(node[1]))
    if tag == 'a':
        return flat(node[2]) + {'hat': '\u0302', 'bar': '\u0304'}.get(node[1], '\u0303')
    if tag == 'L':
        out = node[1]
        if node[2] is not None:
            out += '_' + wrap(flat(node[2]))
        if node[3] is not None:
            out += '^' + wrap(flat(node[3]))
        return out + ' '
    if tag == 'd':
        if node[3][0] == 'f' and len(node[3]) > 3:
            return flat(node[3])
        return node[1] + flat(node[3]) + node[2]
    raise MathError(f'no flat form of {tag}')


def flat_row(row):
    out = ''
    prev = None
    for node in row:
        if node[0] == 'o' and node[1] in SPACED:
            unary = prev is None or prev[0] in ('o', 'p') or (prev[0] == 'r' and prev[1] in '([')
            out = out.rstrip(' ')
            out += node[1] if unary else ' ' + node[1] + ' '
        else:
            piece = flat(node)
            if node[0] == 'f' and prev is not None and prev[0] == 'r' and prev[1][-1:].isalpha():
                piece = paren(piece)  # ln (p/(1 − p)), not ln p/(1 − p)
            if prev is not None and prev[0] == 'f' and node[0] not in ('o', 'p', 's') and piece[:1] not in ')],':
                piece = ' ' + piece
            if out.endswith(' ') and piece.startswith(' '):
                piece = piece.lstrip(' ')
            # a number and a letter side by side stay together: 2m, T1
            glued = prev is not None and {prev[0], node[0]} == {'n', 'i'}
            if (needs_space(out, piece) and not glued) or (prev is not None and node[0] == 'f' and prev[0] not in ('o', 'p', 's')):
                out += ' '
            out += piece
        prev = node
    return out


def needs_space(before, piece):
    """Two atoms side by side (n p, P(A) P(B), C(n, k) ∑) are kept apart by a blank."""
    if not before or not piece:
        return False
    a, b = before[-1], piece[0]
    return (a.isalnum() or a in ')]′\u0302\u0304!') and (b.isalnum() or b in '∑∏√∫')


def wrap(text):
    simple = all(ch.isalnum() or ch in '.′\u0302\u0304' for ch in text)
    return text if simple or enclosed(text) else '(' + text + ')'


def paren(text):
    return text if enclosed(text) else '(' + text + ')'


def enclosed(text):
    """Whether the whole text is one bracketed group: "(a + b)", not "(a)/(b)"."""
    if not (text.startswith('(') and text.endswith(')')):
        return False
    depth = 0
    for i, ch in enumerate(text):
        depth += ch == '('
        depth -= ch == ')'
        if depth == 0 and i < len(text) - 1:
            return False
    return True


def runs(tree):
    """Equation runs [text, style] of a formula: 0 plain, 1 raised, 2 lowered."""
    out = []
    glue = [False]  # a number and a letter side by side stay together: 2m, T1

    def put(text, style):
        if not text:
            return
        if out and out[-1][1] == style:
            out[-1][0] += text
        else:
            out.append([text, style])

    def walk(node):
        tag = node[0]
        if tag == 'g':
            prev = None
            for child in node[1]:
                if child[0] == 'o' and child[1] in SPACED:
                    unary = prev is None or prev[0] in ('o', 'p') or (prev[0] == 'r' and prev[1] in '([')
                    if out and not unary:
                        out[-1][0] = out[-1][0].rstrip(' ') if out[-1][1] == 0 else out[-1][0]
                    put(child[1] if unary else ' ' + child[1] + ' ', 0)
                elif child[0] == 'f' and prev is not None and prev[0] == 'r' and prev[1][-1:].isalpha():
                    put(' ' + paren(flat(child)), 0)
                else:
                    if prev is not None and prev[0] == 'f' and child[0] not in ('o', 'p', 's') \
                            and flat(child)[:1] not in ')],':
                        put(' ', 0)
                    glue[0] = prev is not None and {prev[0], child[0]} == {'n', 'i'}
                    walk(child)
                    glue[0] = False
                prev = child
        elif tag in ('_', '^', '^_'):
            walk(node[1])
            if tag == '_':
                put(flat(node[2]), 2)
            elif tag == '^':
                put(flat(node[2]), 1)
            else:
                put(flat(node[2]), 2)
                put(flat(node[3]), 1)
        elif tag == 'L':
            put((' ' if out and needs_space(out[-1][0], node[1]) else '') + node[1], 0)
            if node[2] is not None:
                put(flat(node[2]), 2)
            if node[3] is not None:
                put(flat(node[3]), 1)
            put(' ', 0)
        elif tag == 'd' and not (node[3][0] == 'f' and len(node[3]) > 3):
            put(node[1], 0)
            walk(node[3])
            put(node[2], 0)
        elif tag == 's':
            if node[1] >= 0.99:
                if out and out[-1][1] == 0:
                    out[-1][0] = out[-1][0].rstrip(' ')
                put('    ', 0)
            elif out and not out[-1][0].endswith(' '):
                put(' ', 0)
        else:
            text = flat(node)
            if out and out[-1][0].endswith(' ') and text.startswith(' '):
                text = text.lstrip(' ')
            after_script = out and out[-1][1] != 0 and (text[:1].isalnum() or text[:1] in '∑∏√')
            if out and (after_script or (needs_space(out[-1][0], text) and not glue[0])):
                text = ' ' + text
            put(text, 0)

    walk(tree)
    for r in out:
        r[0] = ' '.join(r[0].split(' ')) if r[1] else r[0]
    while out and out[-1][1] == 0 and out[-1][0].endswith(' '):
        out[-1][0] = out[-1][0].rstrip(' ')
        if not out[-1][0]:
            out.pop()
    return out


ASCII = {'α': 'alpha', 'β': 'beta', 'γ': 'gamma', 'δ': 'delta', 'θ': 'theta', 'κ': 'kappa',
         'λ': 'lambda', 'μ': 'mu', 'ν': 'nu', 'π': 'pi', 'ρ': 'rho', 'σ': 'sigma', 'τ': 'tau',
         'φ': 'phi', 'χ': 'chi', 'ψ': 'psi', 'ε': 'epsilon', 'ξ': 'xi', 'Σ': 'Sigma', 'Δ': 'Delta',
         'Γ': 'Gamma', 'Φ': 'Phi', '≤': '<=', '≥': '>=', '≠': '!=', '−': '-', '∣': '|',
         '≈': '~', '∼': '~', '×': 'x', '′': "'", '…': '...', '∑': 'sum', '∏': 'prod', '√': 'sqrt',
         '∞': 'inf', '\u0302': '^', '\u0304': '-bar', '‖': '||', '∈': 'in', '±': '+/-', '¬': 'not '}


def ascii_text(tree):
    """A condition's plain text, in the ASCII spelling people type (alpha, <=)."""
    text = flat(tree)
    out = ''
    for i, ch in enumerate(text):
        word = ASCII.get(ch)
        if word is None:
            out += ch
            continue
        # Greek names are words: keep them apart from a neighbouring letter.
        if word[0].isalpha() and out and out[-1].isalnum():
            out += ' '
        out += word
        nxt = text[i + 1:i + 2]
        if word[-1].isalpha() and nxt.isalnum():
            out += ' '
    return ' '.join(out.split())
