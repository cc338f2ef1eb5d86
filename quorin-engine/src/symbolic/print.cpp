// The one text form of an expression: Python-like, highest degree first.
#include <algorithm>

#include "symbolic/expr.hpp"

namespace quorin {

namespace {

std::string integer_text(const mpz_class& n) { return n.get_str(10); }

std::string rational_text(const ExactNumber& q) {
    if (q.get_den() == 1) return integer_text(q.get_num());
    return integer_text(q.get_num()) + "/" + integer_text(q.get_den());
}

void append_text(std::string& out, const SymExpr& x);

std::string text_of(const SymExpr& x) {
    std::string s;
    append_text(s, x);
    return s;
}

// The sort key for the terms of a sum. Only symbols and their rational powers count: x**2*y has
// degree 3, sqrt(x) has 1/2, while sin(x) and (x + 1)**2 have 0.
ExactNumber print_degree(const SymExpr& t) {
    switch (t.kind()) {
        case SymKind::Symbol: return 1;
        case SymKind::Product: {
            ExactNumber d = 0;
            for (const SymExpr& f : t.items()) d += print_degree(f);
            return d;
        }
        case SymKind::Power:
            if (t.base().is(SymKind::Symbol) && t.exponent().is_rational()) return t.exponent().value();
            return 0;
        default: return 0;
    }
}

void append_sum(std::string& out, const SymExpr& x) {
    struct Term {
        ExactNumber degree;
        bool rational;
        // Points into the items of x, so x must stay alive and unchanged while the terms are
        // printed.
        const SymExpr* expr;
    };
    std::vector<Term> terms;
    for (const SymExpr& t : x.items()) terms.push_back({print_degree(t), t.is_rational(), &t});
    // The stable sort leaves terms of equal degree in their stored order, except that plain
    // numbers go last, so 1 follows sin(x).
    std::stable_sort(terms.begin(), terms.end(), [](const Term& a, const Term& b) {
        if (a.degree != b.degree) return a.degree > b.degree;
        return !a.rational && b.rational;
    });
    bool first = true;
    for (const Term& t : terms) {
        std::string s = text_of(*t.expr);
        if (first) {
            out += s;
            first = false;
        } else if (!s.empty() && s[0] == '-') {
            out += " - ";
            out.append(s, 1, std::string::npos);
        } else {
            out += " + ";
            out += s;
        }
    }
}

std::string factor_text(const SymExpr& f) {
    if (f.is(SymKind::Sum)) return "(" + text_of(f) + ")";
    return text_of(f);
}

// Prints a product as one fraction with the sign in front. For -3/4 * x**2 * y**(-1) the numerator
// collects 3 and x**2, the denominator 4 and y, and the text is -3*x**2/(4*y).
void append_product(std::string& out, const SymExpr& x) {
    auto [c, rest] = split_coefficient(x);
    std::vector<SymExpr> factors;
    if (rest.is(SymKind::Product)) {
        factors.assign(rest.items().begin(), rest.items().end());
    } else {
        factors.push_back(rest);
    }
    std::vector<std::string> numerator, denominator;
    std::vector<SymExpr> num_factors;
    std::vector<SymExpr> den_factors;
    for (const SymExpr& f : factors) {
        // Only a negative rational exponent moves a factor below the line, where it is printed
        // with the sign turned. A symbolic exponent stays in the numerator.
        if (f.is(SymKind::Power) && f.exponent().is_rational() && sgn(f.exponent().value()) < 0) {
            den_factors.push_back(sym_pow_rational(f.base(), SymExpr::rational(-f.exponent().value())));
        } else {
            num_factors.push_back(f);
        }
    }
    const mpz_class num_abs = abs(c.get_num());
    // A coefficient of 1 is left out unless the numerator would be empty, as in 1/(x*y).
    if (!(num_abs == 1 && !num_factors.empty())) numerator.push_back(integer_text(num_abs));
    for (const SymExpr& f : num_factors) numerator.push_back(factor_text(f));
    if (c.get_den() != 1) denominator.push_back(integer_text(c.get_den()));
    for (const SymExpr& f : den_factors) denominator.push_back(factor_text(f));

    if (sgn(c) < 0) out += '-';
    for (std::size_t i = 0; i < numerator.size(); ++i) {
        if (i) out += '*';
        out += numerator[i];
    }
    if (denominator.empty()) return;
    out += '/';
    if (denominator.size() == 1) {
        out += denominator[0];
        return;
    }
    // Two or more factors need brackets: a/b*c would read as (a/b)*c.
    out += '(';
    for (std::size_t i = 0; i < denominator.size(); ++i) {
        if (i) out += '*';
        out += denominator[i];
    }
    out += ')';
}

// Brackets keep the base together before **: -2**x would read as -(2**x), and 1/2**x as 1/(2**x).
// A power needs them too because ** groups from the right.
std::string base_in_context(const SymExpr& b) {
    bool wrap = false;
    switch (b.kind()) {
        case SymKind::Sum:
        case SymKind::Product:
        case SymKind::Power: wrap = true; break;
        case SymKind::Rational: wrap = sgn(b.value()) < 0 || b.value().get_den() != 1; break;
        default: break;
    }
    return wrap ? "(" + text_of(b) + ")" : text_of(b);
}

void append_power(std::string& out, const SymExpr& x) {
    const SymExpr& b = x.base();
    const SymExpr& p = x.exponent();
    if (p.is_rational()) {
        const ExactNumber& q = p.value();
        // The square root and the two reciprocal forms are tested before the general case, which
        // would print them as x**(1/2), x**(-1) and x**(-1/2).
        if (q == ExactNumber(1, 2)) {
            out += "sqrt(" + text_of(b) + ")";
        } else if (q == -1) {
            out += "1/" + base_in_context(b);
        } else if (q == ExactNumber(-1, 2)) {
            out += "1/sqrt(" + text_of(b) + ")";
        } else if (q.get_den() == 1 && sgn(q) > 0) {
            out += base_in_context(b) + "**" + rational_text(q);
        } else {
            // Negative and fractional exponents are bracketed, since x**2/3 would mean (x**2)/3.
            out += base_in_context(b) + "**(" + rational_text(q) + ")";
        }
        return;
    }
    out += base_in_context(b) + "**";
    // A single name needs no brackets as an exponent; anything longer gets them.
    if (p.is(SymKind::Pi) || p.is(SymKind::E) || p.is(SymKind::Symbol)) {
        append_text(out, p);
    } else {
        out += "(" + text_of(p) + ")";
    }
}

// Dispatches on the kind and calls itself for nested parts. Text is only added to the end of out,
// so callers can write signs and brackets around it.
void append_text(std::string& out, const SymExpr& x) {
    switch (x.kind()) {
        case SymKind::Rational: out += rational_text(x.value()); return;
        case SymKind::Pi: out += "pi"; return;
        case SymKind::E: out += "E"; return;
        case SymKind::Symbol: out += x.name(); return;
        case SymKind::ComplexInfinity: out += "zoo"; return;
        case SymKind::Undefined: out += "nan"; return;
        case SymKind::Function:
            out += sym_function_name(x.function());
            out += '(';
            append_text(out, x.arg());
            out += ')';
            return;
        case SymKind::Sum: append_sum(out, x); return;
        case SymKind::Product: append_product(out, x); return;
        case SymKind::Power: append_power(out, x); return;
    }
}

}  // namespace

std::string sym_to_text(const SymExpr& x) { return text_of(x); }

}  // namespace quorin
