#include "core/formula.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorin {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kSmallestNormal = 2.2250738585072014e-308;

struct Cx {
    double re;
    double im;
};

// The plain complex value of a writing, when it evaluates and both parts are finite.
std::optional<Cx> finite_value(const Expr& e, const QuantityValues& values) {
    auto r = eval_complex(e, values);
    if (!r) return std::nullopt;
    if (!std::isfinite(r->re) || !std::isfinite(r->im)) return std::nullopt;
    return Cx{r->re, r->im};
}

std::optional<BoundedValue> bounded(const Expr& e, const QuantityValues& values) {
    auto r = eval_expr(e, values);
    if (!r) return std::nullopt;
    return *r;
}

enum class SignWord { Any, Positive, Nonnegative };

SignWord sign_word(std::string_view text) {
    if (text == "positive") return SignWord::Positive;
    if (text == "nonnegative") return SignWord::Nonnegative;
    return SignWord::Any;
}

// Whether x breaks the sign word (a NaN breaks nothing).
bool breaks_sign(SignWord w, double x) {
    switch (w) {
        case SignWord::Positive: return x <= 0;
        case SignWord::Nonnegative: return x < 0;
        case SignWord::Any: return false;
    }
    return false;
}

// The first writing of the form that counts as reliable: the main expression, then the variants.
const Expr* first_reliable(const FormVariant& form, const QuantityValues& values) {
    if (is_reliable(form.form, values)) return &form.form;
    for (const Expr& v : form.variants)
        if (is_reliable(v, values)) return &v;
    return nullptr;
}

// What the forms have told so far, for the outcome when no root survives.
struct Flags {
    std::optional<double> beyond_range;                   // the last magnitude set
    std::optional<std::pair<double, double>> wrong_sign;  // (sign, magnitude)
    bool no_digit = false;
};

struct Roots {
    std::vector<double> roots;
    std::vector<double> bounds;
    std::vector<double> rejected;
};

// Newton polishing of x0 as a root of the residual; gives the root and its error estimate.
std::pair<double, double> polish(const Relation& rel, const QuantityValues& values, std::string_view target,
                                 double x0) {
    const std::string name(target);
    auto f = [&](double t) { return residual_at(rel.residual_terms, values, name, t); };
    auto f0 = f(x0);
    if (!f0) return {x0, kInf};
    double x = x0;
    double s = f0->first;
    double b = f0->second;
    double d = 0;
    for (int step = 0; step < 6; ++step) {
        double w = std::max(std::fabs(x), 1e-300);
        double h = w * 1e-7;
        auto fp = f(x + h);
        auto fm = f(x - h);
        if (!fp || !fm) return {x0, kInf};
        d = (fp->first - fm->first) / (2 * h);
        if (s == 0 || std::fabs(s) <= 2 * b || d == 0 || !std::isfinite(d)) break;
        double next = x - s / d;
        if (!std::isfinite(next) || std::fabs(next - x) > 0.001 * w) break;
        auto fn = f(next);
        if (!fn) return {x0, kInf};
        if (std::fabs(fn->first) >= std::fabs(s)) break;
        x = next;
        s = fn->first;
        b = fn->second;
    }
    double e = (d != 0 && std::isfinite(d)) ? (std::fabs(s) + b) / std::fabs(d) : kInf;
    return {x, e};
}

// A writing of a form and its value.
struct Candidate {
    const Expr* expr = nullptr;
    Cx value{};
};

// A finite candidate: the main expression, else the alt, else the first finite variant.
std::optional<Candidate> finite_candidate(const FormVariant& form, const QuantityValues& values, const Cx& main) {
    if (std::isfinite(main.re) && std::isfinite(main.im)) return Candidate{&form.form, main};
    if (form.alt)
        if (auto alt_value = finite_value(*form.alt, values)) return Candidate{&*form.alt, *alt_value};
    for (const Expr& var : form.variants)
        if (auto fv = finite_value(var, values)) return Candidate{&var, *fv};
    return std::nullopt;
}

// Nothing finite: the value may still be known in log space, beyond the range or of the wrong sign.
void flag_without_value(const FormVariant& form, const QuantityValues& values, SignWord target_sign, Flags& flags) {
    const Expr* y = first_reliable(form, values);
    if (!y) {
        if (contains_log1p(form.form)) flags.no_digit = true;
        return;
    }
    auto m = log10_magnitude(*y, values);
    if (m && *m > 307) {
        auto s = sign_of(*y, values);
        if (!s)
            flags.no_digit = true;
        else if (breaks_sign(target_sign, *s))
            flags.wrong_sign = std::make_pair(*s, *m);
        else
            flags.beyond_range = *m;
    }
}

// The writing whose value is best determined, else the first reliable finite one when the
// candidate is not reliable.
void take_best_determined(const FormVariant& form, const QuantityValues& values, Candidate& c) {
    for (const Expr& var : form.variants) {
        auto bv = bounded(var, values);
        auto bc = bounded(*c.expr, values);
        if (!bv || !bc) continue;
        double mod_c = std::hypot(c.value.re, c.value.im);
        double rel_c = mod_c == 0 ? kInf : bc->err / mod_c;
        if (!std::isfinite(bv->re) || !std::isfinite(bv->im)) continue;
        double mod_v = std::hypot(bv->re, bv->im);
        if (mod_v == 0) continue;
        double rel_v = bv->err / mod_v;
        if (rel_v < rel_c) c = Candidate{&var, Cx{bv->re, bv->im}};
    }
    if (is_reliable(*c.expr, values)) return;
    for (const Expr& var : form.variants) {
        if (!is_reliable(var, values)) continue;
        if (auto fv = finite_value(var, values)) {
            c = Candidate{&var, *fv};
            return;
        }
    }
}

// Tiny values: a subnormal or an underflow to zero lies beyond the range, or keeps no digit.
// Whether the form is settled by a flag.
bool flag_tiny(const FormVariant& form, const QuantityValues& values, SignWord target_sign, const Candidate& c,
               Flags& flags) {
    const double x = c.value.re;
    const double y = c.value.im;
    if (y == 0 && x != 0 && std::fabs(x) < kSmallestNormal) {
        flags.beyond_range = std::log10(std::fabs(x));
        return true;
    }
    if (x != 0 || y != 0) return false;
    if (!is_reliable(*c.expr, values) && contains_log1p(*c.expr)) {
        const Expr* z = first_reliable(form, values);
        if (!z) {
            flags.no_digit = true;
            return true;
        }
        if (target_sign == SignWord::Positive) {
            auto m = log10_magnitude(*z, values);
            if (m && *m < -307)
                flags.beyond_range = *m;
            else
                flags.no_digit = true;
            return true;
        }
    }
    if (target_sign == SignWord::Positive) {
        auto m = log10_magnitude(*c.expr, values);
        if (m && *m < -307) {
            flags.beyond_range = *m;
            return true;
        }
    }
    return false;
}

// A real candidate, polished, becomes a root where it satisfies the relation and is new, or a
// rejected root where its sign is wrong.
void take_root(const Relation& rel, std::string_view target, SignWord target_sign, const QuantityValues& values,
               const Candidate& c, Roots& found) {
    const double x = c.value.re;
    double x0 = x == 0 ? 0.0 : x;  // -0 reads as 0
    auto bc = bounded(*c.expr, values);
    if (bc && bc->err >= std::fabs(x0) && x0 != 0) x0 = 0;  // cannot be told from zero

    double root = x0;
    double e = kInf;
    if (x0 != 0) std::tie(root, e) = polish(rel, values, target, x0);

    if (breaks_sign(target_sign, root)) {
        found.rejected.push_back(root);
        return;
    }

    QuantityValues trial = values;
    trial[std::string(target)] = root;
    auto rr = relative_residual(rel, trial);
    if (!rr) return;
    if (!(rr->first <= 1e-9 || rr->first <= 4 * rr->second)) return;

    for (double r : found.roots)
        if (std::fabs(root - r) <= std::max(std::fabs(r), 1.0) * 1e-6) return;

    double err_c = bc ? bc->err : kInf;
    double bound = std::isnan(e) ? err_c : std::min(e, err_c);
    found.roots.push_back(root);
    found.bounds.push_back(bound);
}

// One form variant: contributes a root, a rejected root, a flag or nothing.
void process_form(const Relation& rel, std::string_view target, SignWord target_sign, const QuantityValues& values,
                  const FormVariant& form, Roots& found, Flags& flags) {
    auto main_value = eval_complex(form.form, values);
    if (!main_value) return;
    std::optional<Candidate> c = finite_candidate(form, values, Cx{main_value->re, main_value->im});
    if (!c) {
        flag_without_value(form, values, target_sign, flags);
        return;
    }
    take_best_determined(form, values, *c);
    if (flag_tiny(form, values, target_sign, *c, flags)) return;
    if (std::fabs(c->value.im) > std::max(std::fabs(c->value.re), 1.0) * 1e-9) return;
    take_root(rel, target, target_sign, values, *c, found);
}

}  // namespace

const Quantity* find_quantity(const Relation& relation, std::string_view name) {
    for (const Quantity& q : relation.quantities)
        if (q.name == name) return &q;
    return nullptr;
}

std::optional<std::pair<double, double>> relative_residual(const Relation& relation, const QuantityValues& values) {
    double s_re = 0, s_im = 0, a = 0, e = 0;
    for (const Expr& term : relation.residual_terms) {
        auto r = eval_expr(term, values);
        if (!r || !std::isfinite(r->re) || !std::isfinite(r->im)) return std::nullopt;
        s_re += r->re;
        s_im += r->im;
        a += std::hypot(r->re, r->im);
        e += r->err;
    }
    double b = 0;
    for (const Expr& term : relation.residual_bounded) {
        auto r = finite_value(term, values);
        if (!r) return std::nullopt;
        b += std::hypot(r->re, r->im);
    }
    double c = std::isnan(b) ? a : std::max(a, b);
    if (c > 0) return std::make_pair(std::hypot(s_re, s_im) / c, e / c);
    return std::make_pair(0.0, 0.0);
}

FormulaOutcome solve_formula_for(const Relation& relation, std::string_view target, const QuantityValues& values) {
    using O = FormulaOutcome;
    if (!values.empty()) {
        for (const Quantity& q : relation.quantities) {
            auto it = values.find(q.name);
            if (it == values.end()) continue;
            if (breaks_sign(sign_word(q.sign), it->second)) return {O::InputBreaksSign{it->second, q.name}};
        }
    }

    const Quantity* tq = find_quantity(relation, target);
    SignWord target_sign = tq ? sign_word(tq->sign) : SignWord::Any;
    std::string target_name(target);

    auto forms = relation.forms.find(target_name);
    if (forms == relation.forms.end() || forms->second.empty()) return {O::NoRealRoot{target_name}};

    Roots found;
    Flags flags;
    for (const FormVariant& form : forms->second)
        process_form(relation, target, target_sign, values, form, found, flags);

    if (found.roots.size() >= 2) return {O::SeveralRoots{target_name, found.roots}};
    if (found.roots.size() == 1) {
        double r = found.roots[0];
        double bound = found.bounds[0];
        if (std::isfinite(bound) && bound >= std::fabs(r)) {
            if (target_sign == SignWord::Positive) return {O::RootsBreakSign{target_name, {0.0}}};
            return {O::Solved{0.0, bound}};
        }
        return {O::Solved{r, bound}};
    }
    if (flags.beyond_range) return {O::BeyondRange{*flags.beyond_range, target_name}};
    if (flags.wrong_sign)
        return {O::BeyondRangeWrongSign{flags.wrong_sign->first, flags.wrong_sign->second, target_name}};
    if (flags.no_digit) return {O::NoDigitSurvives{target_name}};
    if (!found.rejected.empty()) return {O::RootsBreakSign{target_name, found.rejected}};
    return {O::NoRealRoot{target_name}};
}

}  // namespace quorin
