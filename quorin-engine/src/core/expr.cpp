/*
 * Reads expression trees from JSON and evaluates them in three ways: as a plain complex number, as
 * a value with a bound on its absolute error, and as a base-10 logarithm of the magnitude with a
 * separate sign. eval_complex and eval_expr walk the same node kinds and share the complex_*
 * functions; for a call, the bounded walk takes its value from the plain one and adds an error
 * found from the argument's bound. log10_magnitude and sign_of work from the structure of the
 * tree, so they can still answer where a double overflows. is_reliable combines the bounds with
 * those magnitudes. No state is kept between calls, and failures come back as a Failure or an
 * empty optional.
 */
#include "core/expr.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace quorin {
namespace {

// The relative error charged to each leaf and to each sum, product and power. One correct rounding
// costs at most half of this.
constexpr double kEps = 2.220446049250313e-16;           // 2^-52
// Twice kEps, charged for the result of a function call.
constexpr double kCallRounding = 4.440892098500626e-16;  // 2^-51
// The floor for denominators in bounded_call: 1 / kTiny is about 4.5e307 and still finite, while 1
// / 0 is not.
constexpr double kTiny = 2.2250738585072014e-308;        // 2^-1022
constexpr double kLn10 = 2.302585092994046;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct FuncName {
    std::string_view name;
    ExprFunc func;
};

// Names are matched exactly, capitals included. LambertWLower has no name of its own; read_call
// chooses it from the branch argument.
constexpr FuncName kFuncs[] = {
    {"sin", ExprFunc::Sin},   {"cos", ExprFunc::Cos},     {"tan", ExprFunc::Tan},           {"asin", ExprFunc::Asin},
    {"acos", ExprFunc::Acos}, {"atan", ExprFunc::Atan},   {"exp", ExprFunc::Exp},           {"expm1", ExprFunc::Expm1},
    {"log", ExprFunc::Log},   {"log1p", ExprFunc::Log1p}, {"Abs", ExprFunc::Abs},           {"sinh", ExprFunc::Sinh},
    {"cosh", ExprFunc::Cosh}, {"tanh", ExprFunc::Tanh},   {"LambertW", ExprFunc::LambertW},
};

double finite_or(const JsonValue& v, double fallback) {
    if (auto d = v.as_f64()) return *d;
    return fallback;
}

// A JSON number's double, overflow included (as_f64 refuses infinities).
double number_value(const JsonValue& v) {
    if (auto d = v.as_f64()) return *d;
    // An out-of-range branch number thus arrives as an infinity and is refused, instead of passing
    // for branch 0.
    return std::strtod(v.text().c_str(), nullptr);
}

// Plain decimal notation with the shortest digits that read back: 2 is "2", -0.5 is "-0.5".
std::string plain_decimal(double x) {
    // Fixed notation is long at both ends of the range: about 310 characters for the largest
    // double and under 330 for the tiniest, so 400 is enough.
    char buf[400];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
    if (ec != std::errc()) return "?";
    return std::string(buf, end);
}

// hypot avoids squaring the parts, which would overflow from about 1e154 on.
double modulus(Complex z) { return std::hypot(z.re, z.im); }

bool finite(Complex z) { return std::isfinite(z.re) && std::isfinite(z.im); }

Result<Expr> read_call(const JsonValue& f, const JsonValue& a) {
    const std::string name = f.is_string() ? f.text() : std::string();
    std::optional<ExprFunc> func;
    for (const FuncName& entry : kFuncs) {
        if (entry.name == name) func = entry.func;
    }
    if (!func) return Failure{"unsupported function " + name};
    // The optional second argument names the branch as a plain {"n": ...} node: 0 or no branch
    // keeps the principal one, -1 switches to the lower one, and 2 is refused. The branch node
    // stays in the argument list, but evaluation reads the first argument alone.
    if (*func == ExprFunc::LambertW) {
        if (!a.is_array() || (a.size() != 1 && a.size() != 2)) return Failure{"bad LambertW arguments"};
        if (a.size() == 2) {
            const JsonValue& branch = a.items()[1];
            const JsonValue* n = branch.is_object() ? branch.find("n") : nullptr;
            if (n == nullptr || !n->is_number()) return Failure{"bad LambertW branch"};
            const double k = number_value(*n);
            if (k == -1.0) {
                func = ExprFunc::LambertWLower;
            } else if (k != 0.0) {
                return Failure{"unsupported LambertW branch " + plain_decimal(k)};
            }
        }
    }
    if (!a.is_array()) return Failure{"bad list"};
    auto args = expr_list_from_json(a);
    if (!args) return args.error();
    // A call reads its first argument; a call without one has nothing to evaluate.
    if (args->empty()) return Failure{"bad list"};
    return Expr::call(*func, std::move(*args));
}

Result<Complex> eval_call(const Expr& e, const QuantityValues& values);

Result<Complex> eval_power(const Expr& e, const QuantityValues& values) {
    const Expr& ex = e.exponent();
    // 1/3 has no exact double, so the general power misses exact roots: 64 to the power 1/3 comes
    // out as 3.9999999999999996, while cbrt gives 4. This works because a Rational keeps its two
    // numbers undivided.
    if (ex.kind == ExprKind::Rational && ex.y == 3.0 && (ex.x == 1.0 || ex.x == -1.0)) {
        auto base = eval_complex(e.base(), values);
        if (!base) return base;
        if (base->im == 0.0 && base->re >= 0.0) {
            const double root = std::cbrt(base->re);
            return Complex{ex.x == 1.0 ? root : 1.0 / root, 0.0};
        }
        // A negative or complex base takes the principal root, so -8 gives 1 + 1.732i and not -2.
        return complex_pow(*base, Complex{ex.x / ex.y, 0.0});
    }
    auto base = eval_complex(e.base(), values);
    if (!base) return base;
    auto exponent = eval_complex(ex, values);
    if (!exponent) return exponent;
    return complex_pow(*base, *exponent);
}

Result<Complex> eval_call(const Expr& e, const QuantityValues& values) {
    const Expr& arg = e.children.front();
    // A logarithm directly around a power looks inside it before the power is computed.
    if (e.func == ExprFunc::Log && arg.kind == ExprKind::Power) {
        auto base = eval_complex(arg.base(), values);
        if (!base) return base;
        auto exponent = eval_complex(arg.exponent(), values);
        if (!exponent) return exponent;
        // ln(b^p) = p ln b keeps a power that overflows a double in range.
        if (base->re > 0.0 && base->im == 0.0 && exponent->im == 0.0) {
            // For ln(10^400) this gives 400 * 2.302585 = 921.03, where the power itself would be
            // infinite.
            return Complex{exponent->re * std::log(base->re), 0.0};
        }
        // For other bases p ln b can leave the principal range: with (-1)^2 it would give 2 pi i,
        // but the logarithm of the power is 0. So the power is taken first.
        return complex_log(complex_pow(*base, *exponent));
    }
    auto z = eval_complex(arg, values);
    if (!z) return z;
    const double a = z->re;
    const double b = z->im;
    switch (e.func) {
        case ExprFunc::Sin: return complex_sin(*z);
        case ExprFunc::Cos: return complex_cos(*z);
        case ExprFunc::Exp: return complex_exp(*z);
        case ExprFunc::Tan: {
            const Complex s = complex_sin(*z);
            const Complex c = complex_cos(*z);
            const double den = c.re * c.re + c.im * c.im;
            // Divides sin z by cos z by multiplying with the conjugate of cos z; den is the
            // squared modulus of cos z.
            return Complex{(s.re * c.re + s.im * c.im) / den, (s.im * c.re - s.re * c.im) / den};
        }
        case ExprFunc::Asin: return complex_asin(*z);
        case ExprFunc::Acos: return complex_acos(*z);
        case ExprFunc::Atan:
            if (b == 0.0) return Complex{std::atan(a), 0.0};
            return Failure{"complex atan"};
        case ExprFunc::Expm1: {
            // For a real argument expm1 keeps the digits that exp(a) - 1 loses: at a = 1e-20 the
            // subtraction would give 0.
            if (b == 0.0) return Complex{std::expm1(a), 0.0};
            Complex r = complex_exp(*z);
            r.re -= 1.0;
            return r;
        }
        case ExprFunc::Log: return complex_log(*z);
        case ExprFunc::Log1p:
            // At or below -1 the real function has no finite value, so the complex logarithm takes
            // over: a = -3 gives ln 2 + pi i.
            if (a > -1.0 && b == 0.0) return Complex{std::log1p(a), 0.0};
            return complex_log(Complex{a + 1.0, b});
        case ExprFunc::Abs: return Complex{std::hypot(a, b), 0.0};
        case ExprFunc::Sinh: return Complex{std::sinh(a), 0.0};
        case ExprFunc::Cosh: return Complex{std::cosh(a), 0.0};
        case ExprFunc::Tanh: return Complex{std::tanh(a), 0.0};
        case ExprFunc::LambertW:
        case ExprFunc::LambertWLower: {
            // Complex steps can leave a tiny imaginary residue on a real argument. Up to 1e-12 of
            // the real part's size (or 1e-12 outright for small ones) it is dropped; for a = 1000
            // the limit is 1e-9.
            if (std::fabs(b) > std::fmax(std::fabs(a), 1.0) * 1e-12) return Failure{"LambertW of a complex number"};
            auto w = lambert_w(a, e.func == ExprFunc::LambertWLower);
            if (!w) return w.error();
            return Complex{*w, 0.0};
        }
    }
    return Failure{"unknown expression node"};
}

// Bounds a call to first order: the argument's error times the slope d of the function, plus the
// rounding of the call itself. The argument is evaluated twice, once here for its bound and once
// within eval_complex for the value.
Result<BoundedValue> bounded_call(const Expr& e, const QuantityValues& values) {
    auto arg = eval_expr(e.children.front(), values);
    if (!arg) return arg;
    auto value = eval_complex(e, values);
    if (!value) return value.error();
    const Complex r = *value;
    const double mod_r = modulus(r);
    const double a_re = arg->re;
    const double e_a = arg->err;
    double d = 1.0;
    std::optional<double> cap;
    switch (e.func) {
        case ExprFunc::Sin:
        case ExprFunc::Cos:
        case ExprFunc::Tanh:
        // On the real line these functions have a slope of at most 1, so the argument's error
        // passes through without growing.
        case ExprFunc::Abs: d = 1.0; break;
        case ExprFunc::Tan: d = mod_r * mod_r + 1.0; break;
        case ExprFunc::Asin:
        case ExprFunc::Acos:
            // The slope is infinite at -1 and 1, where the first-order estimate is useless. There
            // asin moves by about sqrt(2e) when its argument moves by e, and that is the cap: at a
            // = 1 with e_a = 2e-16 the bound is 2e-8 instead of about 9e291.
            d = 1.0 / std::fmax(std::sqrt(std::fabs(1.0 - a_re * a_re)), kTiny);
            cap = std::sqrt(2.0 * e_a);
            break;
        case ExprFunc::Atan: d = 1.0 / (a_re * a_re + 1.0); break;
        case ExprFunc::Exp: d = mod_r; break;
        case ExprFunc::Expm1: {
            // The slope of expm1 is exp(a). Taking the larger of the two estimates errs upwards:
            // for a = -40 it gives about 2.
            const double grow = std::exp(a_re);
            d = std::isnan(grow) ? mod_r + 1.0 : std::fmax(mod_r + 1.0, grow);
            break;
        }
        case ExprFunc::Log: d = 1.0 / std::hypot(arg->re, arg->im); break;
        case ExprFunc::Log1p: d = 1.0 / std::fmax(std::fabs(a_re + 1.0), kTiny); break;
        case ExprFunc::Sinh:
        case ExprFunc::Cosh: d = std::cosh(a_re); break;
        case ExprFunc::LambertW:
        case ExprFunc::LambertWLower:
            // The slope 1 / (e^w (w + 1)) grows without limit towards w = -1, where the two
            // branches meet. The cap, which follows the square root of the argument's error, takes
            // over there.
            d = 1.0 / std::fmax(std::fabs((r.re + 1.0) * std::exp(r.re)), kTiny);
            cap = std::sqrt(e_a * 5.43656365691809);
            break;
    }
    double propagated = d * e_a;
    if (cap) propagated = std::fmin(propagated, *cap);
    return BoundedValue{r.re, r.im, propagated + mod_r * kCallRounding};
}

std::optional<Complex> evaluates_finitely(const Expr& e, const QuantityValues& values) {
    auto v = eval_complex(e, values);
    // An overflow or NaN counts as no value, which sends the callers to their structural methods.
    if (!v || !finite(*v)) return std::nullopt;
    return *v;
}

std::optional<double> direct_log10_magnitude(const Expr& e, const QuantityValues& values) {
    auto v = evaluates_finitely(e, values);
    if (!v) return std::nullopt;
    const double m = modulus(*v);
    // Zero has no logarithm; written this way the test also turns away NaN.
    if (!(m > 0.0)) return std::nullopt;
    return std::log10(m);
}

bool is_call(const Expr& e, ExprFunc f) { return e.kind == ExprKind::Call && e.func == f; }

}  // namespace

Expr Expr::number(double v) {
    Expr e;
    e.kind = ExprKind::Number;
    e.x = v;
    return e;
}

// The two numbers are kept apart and divided during evaluation, so that eval_power can recognise
// an exponent of 1/3.
Expr Expr::rational(double p, double q) {
    Expr e;
    e.kind = ExprKind::Rational;
    e.x = p;
    e.y = q;
    return e;
}

Expr Expr::complex(double re, double im) {
    Expr e;
    e.kind = ExprKind::Complex;
    e.x = re;
    e.y = im;
    return e;
}

Expr Expr::symbol(std::string name) {
    Expr e;
    e.kind = ExprKind::Symbol;
    e.name = std::move(name);
    return e;
}

Expr Expr::sum(std::vector<Expr> terms) {
    Expr e;
    e.kind = ExprKind::Sum;
    e.children = std::move(terms);
    return e;
}

Expr Expr::product(std::vector<Expr> factors) {
    Expr e;
    e.kind = ExprKind::Product;
    e.children = std::move(factors);
    return e;
}

Expr Expr::power(Expr base, Expr exponent) {
    Expr e;
    e.kind = ExprKind::Power;
    e.children.reserve(2);
    e.children.push_back(std::move(base));
    e.children.push_back(std::move(exponent));
    return e;
}

Expr Expr::call(ExprFunc func, std::vector<Expr> args) {
    Expr e;
    e.kind = ExprKind::Call;
    e.func = func;
    e.children = std::move(args);
    return e;
}

// The keys are tried in a fixed order and the first usable one decides the node: {"^": [{"s":
// "x"}, {"n": 2}]} is x squared. A "k" that is not a string or a "q" that is not an array is
// passed over, whereas a malformed "n", "c" or "s" fails at once.
Result<Expr> expr_from_json(const JsonValue& node) {
    if (!node.is_object()) return Failure{"an expression node must be an object"};
    if (const JsonValue* n = node.find("n")) {
        if (!n->is_number()) return Failure{"bad number"};
        auto d = n->as_f64();
        // A number too large for a double is refused here, so a Number read from JSON is finite.
        if (!d) return Failure{"bad number"};
        return Expr::number(*d);
    }
    if (const JsonValue* k = node.find("k"); k && k->is_string()) {
        if (k->text() == "e") return Expr::number(2.718281828459045);
        if (k->text() == "pi") return Expr::number(3.141592653589793);
        return Failure{"unknown constant " + k->text()};
    }
    if (const JsonValue* q = node.find("q"); q && q->is_array()) {
        // Rationals hold two numbers; a shorter array cannot be read as one.
        if (q->size() < 2) return Failure{"bad list"};
        return Expr::rational(finite_or(q->items()[0], 0.0), finite_or(q->items()[1], 1.0));
    }
    if (const JsonValue* c = node.find("c")) {
        if (!c->is_array() || c->size() < 2) return Failure{"bad complex"};
        return Expr::complex(finite_or(c->items()[0], 0.0), finite_or(c->items()[1], 0.0));
    }
    if (const JsonValue* s = node.find("s")) {
        if (!s->is_string()) return Failure{"bad symbol"};
        return Expr::symbol(s->text());
    }
    if (const JsonValue* terms = node.find("+")) {
        auto list = expr_list_from_json(*terms);
        if (!list) return list.error();
        return Expr::sum(std::move(*list));
    }
    if (const JsonValue* factors = node.find("*")) {
        auto list = expr_list_from_json(*factors);
        if (!list) return list.error();
        return Expr::product(std::move(*list));
    }
    if (const JsonValue* power = node.find("^")) {
        auto list = expr_list_from_json(*power);
        if (!list) return list.error();
        if (list->size() < 2) return Failure{"bad power"};
        const std::size_t n = list->size();
        return Expr::power(std::move((*list)[n - 2]), std::move((*list)[n - 1]));
    }
    if (const JsonValue* f = node.find("f")) {
        const JsonValue* a = node.find("a");
        if (a == nullptr) return Failure{"unknown expression node"};
        return read_call(*f, *a);
    }
    return Failure{"unknown expression node"};
}

Result<std::vector<Expr>> expr_list_from_json(const JsonValue& value) {
    if (!value.is_array()) return Failure{"bad list"};
    std::vector<Expr> out;
    out.reserve(value.size());
    for (const JsonValue& item : value.items()) {
        auto e = expr_from_json(item);
        // The first bad item ends the reading, and its message becomes that of the whole list.
        if (!e) return e.error();
        out.push_back(std::move(*e));
    }
    return out;
}

// Overflow is not a failure here: it comes back as an infinity or NaN, and callers that need a
// finite value test for it. An unknown symbol does fail, as do a few calls on complex arguments.
Result<Complex> eval_complex(const Expr& e, const QuantityValues& values) {
    switch (e.kind) {
        case ExprKind::Number: return Complex{e.x, 0.0};
        case ExprKind::Rational: return Complex{e.x / e.y, 0.0};
        case ExprKind::Complex: return Complex{e.x, e.y};
        case ExprKind::Symbol: {
            auto it = values.find(e.name);
            if (it == values.end()) return Failure{"no value for " + e.name};
            return Complex{it->second, 0.0};
        }
        case ExprKind::Sum: {
            Complex acc;
            for (const Expr& t : e.children) {
                auto v = eval_complex(t, values);
                if (!v) return v;
                acc.re += v->re;
                acc.im += v->im;
            }
            return acc;
        }
        case ExprKind::Product: {
            // A product without factors is 1.
            Complex acc{1.0, 0.0};
            for (const Expr& t : e.children) {
                auto v = eval_complex(t, values);
                if (!v) return v;
                // A real step keeps 0 * infinity out of the imaginary part.
                if (acc.im == 0.0 && v->im == 0.0) {
                    acc = Complex{acc.re * v->re, 0.0};
                } else {
                    acc = Complex{acc.re * v->re - acc.im * v->im, acc.re * v->im + acc.im * v->re};
                }
            }
            return acc;
        }
        case ExprKind::Power: return eval_power(e, values);
        case ExprKind::Call: return eval_call(e, values);
    }
    return Failure{"unknown expression node"};
}

// The err of the result is an absolute bound. Leaves are charged one kEps of their size even when
// they are exact, so 3 starts with about 6.7e-16.
Result<BoundedValue> eval_expr(const Expr& e, const QuantityValues& values) {
    switch (e.kind) {
        case ExprKind::Number: return BoundedValue{e.x, 0.0, std::fabs(e.x) * kEps};
        case ExprKind::Rational: {
            const double v = e.x / e.y;
            return BoundedValue{v, 0.0, std::fabs(v) * kEps};
        }
        case ExprKind::Complex: return BoundedValue{e.x, e.y, std::hypot(e.x, e.y) * kEps};
        case ExprKind::Symbol: {
            auto it = values.find(e.name);
            if (it == values.end()) return Failure{"no value for " + e.name};
            return BoundedValue{it->second, 0.0, std::fabs(it->second) * kEps};
        }
        case ExprKind::Sum: {
            BoundedValue acc{0.0, 0.0, 0.0};
            double moduli = 0.0;
            for (const Expr& t : e.children) {
                auto v = eval_expr(t, values);
                if (!v) return v;
                acc.re += v->re;
                acc.im += v->im;
                acc.err += v->err;
                moduli += std::hypot(v->re, v->im);
            }
            // The rounding is measured by the sizes of the terms and not by the size of the sum,
            // which is what makes cancellation visible: 1e16 plus -1e16 gives 0 with a bound near
            // 8.9, of which 4.4 comes from the terms' own errors and 4.4 from this line.
            acc.err += kEps * moduli;
            return acc;
        }
        case ExprKind::Product: {
            std::vector<BoundedValue> factors;
            factors.reserve(e.children.size());
            Complex acc{1.0, 0.0};
            for (const Expr& t : e.children) {
                auto v = eval_expr(t, values);
                if (!v) return v;
                if (acc.im == 0.0 && v->im == 0.0) {
                    acc = Complex{acc.re * v->re, 0.0};
                } else {
                    acc = Complex{acc.re * v->re - acc.im * v->im, acc.re * v->im + acc.im * v->re};
                }
                factors.push_back(*v);
            }
            // Relative errors of the factors add up in a product. A factor of zero has no relative
            // error, so its share is collected in absolute terms.
            double relative = kEps;
            double absolute = 0.0;
            for (std::size_t j = 0; j < factors.size(); ++j) {
                const double mod_j = std::hypot(factors[j].re, factors[j].im);
                if (mod_j > 0.0) {
                    relative += factors[j].err / mod_j;
                } else {
                    // A zero factor with error 0.001 beside a factor of 5 can shift the product by
                    // 0.005. A literal zero carries no error, so in practice this serves zeros
                    // left by cancellation.
                    double others = 1.0;
                    for (std::size_t k = 0; k < factors.size(); ++k) {
                        if (k != j) others *= std::hypot(factors[k].re, factors[k].im);
                    }
                    absolute += factors[j].err * others;
                }
            }
            return BoundedValue{acc.re, acc.im, modulus(acc) * relative + absolute};
        }
        case ExprKind::Power: {
            auto b = eval_expr(e.base(), values);
            if (!b) return b;
            auto p = eval_expr(e.exponent(), values);
            if (!p) return p;
            const Complex r = complex_pow(Complex{b->re, b->im}, Complex{p->re, p->im});
            const double mod_r = modulus(r);
            const double mod_b = std::hypot(b->re, b->im);
            double err = mod_r * kEps;
            if (p->re < 0.0 && b->err >= mod_b) {
                // Under a negative exponent a base that may be zero allows values of unlimited
                // size.
                err = kInf;  // the base's interval reaches zero
            } else if (mod_b > 0.0) {
                // First-order change of b^p in both arguments. For b = 10 with error 0.01 and p =
                // 2, the base's share is 100 * 0.01 * 2 / 10 = 0.2, close to the true 10.01^2 -
                // 100 = 0.2001.
                err += mod_r * (p->err * std::fabs(std::log(mod_b)) + b->err * std::hypot(p->re, p->im) / mod_b);
            } else if (mod_b == 0.0 && b->err > 0.0) {
                // The logarithm of a zero base is unusable, so the bound is the power of the error
                // itself: error 1e-4 under exponent 0.5 gives 0.01.
                err += std::pow(b->err, std::fmax(p->re, 0.0));
            }
            return BoundedValue{r.re, r.im, err};
        }
        case ExprKind::Call: return bounded_call(e, values);
    }
    return Failure{"unknown expression node"};
}

Complex complex_log(Complex z) {
    if (z.re > 0.0 && z.im == 0.0) return {std::log(z.re), 0.0};
    // The principal logarithm: the angle runs from -pi to pi, and on the negative axis the sign of
    // a zero imaginary part picks the side, +0 giving pi and -0 giving -pi.
    return {std::log(std::hypot(z.re, z.im)), std::atan2(z.im, z.re)};
}

Complex complex_exp(Complex z) {
    const double r = std::exp(z.re);
    // Without this exit exp(1000) would have the imaginary part infinity * 0, which is NaN.
    if (z.im == 0.0) return {r, 0.0};
    return {r * std::cos(z.im), r * std::sin(z.im)};
}

Complex complex_sin(Complex z) {
    if (z.im == 0.0) return {std::sin(z.re), 0.0};
    return {std::sin(z.re) * std::cosh(z.im), std::cos(z.re) * std::sinh(z.im)};
}

Complex complex_cos(Complex z) {
    if (z.im == 0.0) return {std::cos(z.re), 0.0};
    return {std::cos(z.re) * std::cosh(z.im), -std::sin(z.re) * std::sinh(z.im)};
}

namespace {
// ln(w + iz) with w = sqrt(1 - z^2), the common part of asin and acos.
Complex asin_log(Complex z) {
    const double a = z.re;
    const double b = z.im;
    // 1 - z^2 as a complex subtraction, so that a real z gives the imaginary part +0.
    const Complex one_minus_square{1.0 - (a * a - b * b), 0.0 - (a * b + b * a)};
    const Complex w = complex_pow(one_minus_square, Complex{0.5, 0.0});
    // Adds iz, which is -b + ia, to w before taking the logarithm.
    return complex_log(Complex{w.re - b, w.im + a});
}
}  // namespace

Complex complex_asin(Complex z) {
    // Within [-1, 1] the result is real and the library function gives it directly; the logarithm
    // could leave a stray imaginary part.
    if (z.im == 0.0 && std::fabs(z.re) <= 1.0) return {std::asin(z.re), 0.0};
    const Complex l = asin_log(z);
    // Multiplies the logarithm by -i. For z = 2 the logarithm is 1.317 + 1.571i, so asin is 1.571
    // - 1.317i.
    return {l.im, -l.re};
}

Complex complex_acos(Complex z) {
    if (z.im == 0.0 && std::fabs(z.re) <= 1.0) return {std::acos(z.re), 0.0};
    const Complex l = asin_log(z);
    // Uses acos z = pi/2 - asin z, which turns the sign of the imaginary part round: for z = 2 it
    // is +1.317i.
    return {1.5707963267948966 - l.im, l.re};
}

// Takes the principal value of the power. Real cases with a real answer are settled first, then
// zero bases, whose logarithm is -infinity; the rest goes through exp(exponent * ln base).
Complex complex_pow(Complex base, Complex exponent) {
    const double a = base.re;
    const double b = base.im;
    const double c = exponent.re;
    const double d = exponent.im;
    if (b == 0.0 && d == 0.0) {
        // A whole exponent keeps a negative base real: (-2)^3 is -8, with no imaginary residue.
        if (a > 0.0 || std::trunc(c) == c) return {std::pow(a, c), 0.0};
        if (a == 0.0) return c > 0.0 ? Complex{0.0, 0.0} : Complex{kInf, 0.0};
    } else if (b == 0.0 && a == 0.0) {
        return c > 0.0 ? Complex{0.0, 0.0} : Complex{kNaN, 0.0};
    }
    const Complex l = complex_log(base);
    if (d == 0.0 && l.im == 0.0) return {std::exp(c * l.re), 0.0};
    // Real and imaginary parts of exponent * ln base. For (-4)^0.5 they are 0.693 and pi/2, so the
    // result is 2i with a real part near 1e-16 instead of an exact 0.
    const double w_re = c * l.re - d * l.im;
    const double w_im = c * l.im + d * l.re;
    const double r = std::exp(w_re);
    if (w_im == 0.0) return {r, 0.0};
    return {r * std::cos(w_im), r * std::sin(w_im)};
}

// Solves w e^w = x for real w: the principal branch has w >= -1 and the lower one w <= -1. It
// picks a starting value by region and then refines it.
Result<double> lambert_w(double x, bool lower) {
    if (std::isnan(x)) return Failure{"LambertW of NaN"};
    constexpr double e_hi = 2.718281828459045;
    constexpr double e_lo = 1.4456468917292502e-16;
    // This is e * x + 1, which is zero at x = -1/e, where real solutions begin. The constant e is
    // split into a main and a small part because the sum nearly cancels there and a single double
    // would lose the digits that matter.
    const double m = (e_hi * x + 1.0) + e_lo * x;
    if (m < 0.0) {
        // A value this little below zero is put down to rounding and treated as the meeting point
        // of the branches.
        if (m >= -1.7763568394002505e-15) return -1.0;
        return Failure{"LambertW below -1/e has no real value"};
    }
    if (lower && x >= 0.0) return Failure{"the lower branch of LambertW is real only for -1/e <= x < 0"};
    if (x == 0.0) return 0.0;
    // Negative infinity has already been refused through m, so this is the positive one.
    if (std::isinf(x)) return kInf;
    const double p = std::sqrt(2.0 * m);
    const double f = lower ? -p : p;
    // The expansion around w = -1 in p = sqrt(2m); the lower branch is the same series with p
    // negated.
    const double series =
        -1.0 + f - f * f / 3.0 + 0.1527777777777778 * (f * f * f) + -0.07962962962962963 * (f * f * f * f);
    // This close to the meeting point the first dropped term is of order p^5, below 1e-15, and the
    // refinement would divide by a w + 1 close to zero.
    if (p < 0.001) return series;
    double w = 0.0;
    if (p < 0.5) {
        w = series;
    } else if (lower) {
        // The starting value for x just below zero: x = -0.01 gives -4.605 - 1.527 - 0.332 =
        // -6.464, against a solution of -6.473.
        const double l1 = std::log(-x);
        const double l2 = std::log(-l1);
        w = l1 - l2 + l2 / l1;
    } else if (x < 3.0) {
        // The double logarithm below needs log(x) > 0, which fails for x up to 1; log(1 + x) is
        // defined for the principal branch down to -1/e.
        w = std::log(1.0 + x);
    } else {
        const double l1 = std::log(x);
        const double l2 = std::log(l1);
        w = l1 - l2 + l2 / l1;
    }
    for (int step = 0; step < 64; ++step) {
        const double ew = std::exp(w);
        const double g = w * ew - x;
        // Halley's method: Newton's slope with a correction for curvature, so a fair starting
        // value settles in a few steps.
        const double dd = ew * (w + 1.0) - (w + 2.0) * g / (2.0 * (w + 1.0));
        // A vanished or overflowed denominator ends the loop, and the check after it decides about
        // the last w.
        if (dd == 0.0 || !std::isfinite(dd)) break;
        const double delta = g / dd;
        w = w - delta;
        if (std::fabs(delta) <= (std::fabs(w) + 1.0) * 8.881784197001252e-16) return w;
    }
    // The steps may keep flickering in the last digits. The result still counts if putting it back
    // into w e^w meets x to within 1e-13 of its size.
    if (std::isfinite(w) && std::fabs(w * std::exp(w) - x) <= std::fmax(std::fabs(x), 1e-300) * 1e-13) return w;
    return Failure{"LambertW did not converge"};
}

// Works on logarithms so that values outside the range of a double keep a magnitude: 10^400 gives
// 400. An empty result means that the magnitude is zero or cannot be settled.
std::optional<double> log10_magnitude(const Expr& e, const QuantityValues& values) {
    switch (e.kind) {
        case ExprKind::Sum: {
            // If the sum fits a double, its computed value counts, cancellation included; the
            // term-by-term comparison is for the rest.
            if (auto direct = direct_log10_magnitude(e, values)) return direct;
            if (e.children.empty()) return std::nullopt;
            std::vector<double> mags;
            mags.reserve(e.children.size());
            for (const Expr& t : e.children) {
                auto m = log10_magnitude(t, values);
                if (!m) return std::nullopt;
                mags.push_back(*m);
            }
            double top = -kInf;
            for (double m : mags) top = std::fmax(top, m);
            int at_top = 0;
            double below = -kInf;
            for (double m : mags) {
                if (m == top) {
                    ++at_top;
                } else if (m < top) {
                    below = std::fmax(below, m);
                }
            }
            // Several terms of the same largest size may cancel or reinforce each other, so
            // nothing is claimed.
            if (at_top != 1) return std::nullopt;
            // A double holds about 16 decimal digits, so a term more than 17 decades smaller
            // cannot change the leading one. 10^400 + 5 compares 400 with 0.7 and gives 400.
            if (mags.size() == 1 || top - below > 17.0) return top;
            return std::nullopt;
        }
        case ExprKind::Product: {
            double total = 0.0;
            for (const Expr& t : e.children) {
                auto m = log10_magnitude(t, values);
                if (!m) return std::nullopt;
                // Logarithms add where the product would overflow: two factors of 1e200 give 400.
                total += *m;
            }
            return total;
        }
        case ExprKind::Power: {
            auto p = evaluates_finitely(e.exponent(), values);
            if (!p || p->im != 0.0) return std::nullopt;
            auto m = log10_magnitude(e.base(), values);
            if (!m) return std::nullopt;
            // The modulus of b^p is |b|^p for a real p, so the sign of the base plays no part
            // here.
            return p->re * *m;
        }
        case ExprKind::Call:
            if (e.func == ExprFunc::Exp) {
                auto a = evaluates_finitely(e.children.front(), values);
                if (!a || a->im != 0.0) return std::nullopt;
                // exp(1000) is infinite as a double, but its magnitude is 1000 / 2.302585 =
                // 434.29.
                return a->re / kLn10;
            }
            return direct_log10_magnitude(e, values);
        default: return direct_log10_magnitude(e, values);
    }
}

namespace {
std::optional<double> sign_of_value(const Expr& e, const QuantityValues& values) {
    auto v = evaluates_finitely(e, values);
    // Zero, complex and overflowed values have no sign to report.
    if (!v || v->im != 0.0 || v->re == 0.0) return std::nullopt;
    return v->re > 0.0 ? 1.0 : -1.0;
}
}  // namespace

std::optional<double> sign_of(const Expr& e, const QuantityValues& values) {
    switch (e.kind) {
        case ExprKind::Sum: {
            if (auto s = sign_of_value(e, values)) return s;
            auto top = log10_magnitude(e, values);
            if (!top) return std::nullopt;
            for (const Expr& t : e.children) {
                auto m = log10_magnitude(t, values);
                // Exact equality is meant: for a sum that overflows, log10_magnitude hands back
                // the leading term's own magnitude unchanged, so computing it again finds that
                // term, and its sign is the sign of the sum.
                if (m && *m == *top) return sign_of(t, values);
            }
            return std::nullopt;
        }
        case ExprKind::Product: {
            double sign = 1.0;
            for (const Expr& t : e.children) {
                auto s = sign_of(t, values);
                if (!s) return std::nullopt;
                sign *= *s;
            }
            return sign;
        }
        case ExprKind::Power: {
            auto s = sign_of(e.base(), values);
            if (!s) return std::nullopt;
            // A positive base settles the sign before the exponent is looked at.
            if (*s > 0.0) return 1.0;
            auto n = eval_complex(e.exponent(), values);
            if (!n || n->im != 0.0 || std::trunc(n->re) != n->re) return std::nullopt;
            // For a negative base an even exponent gives plus and an odd one minus. fmod(-3, 2) is
            // -1, so negative odd exponents are covered by comparing with zero.
            return std::fmod(n->re, 2.0) == 0.0 ? 1.0 : -1.0;
        }
        case ExprKind::Call:
            // The answer stands even where exp overflows or rounds to 0; the argument is not
            // evaluated.
            if (e.func == ExprFunc::Exp) return 1.0;
            return sign_of_value(e, values);
        default: return sign_of_value(e, values);
    }
}

bool error_within_half(const Expr& e, const QuantityValues& values) {
    auto v = eval_expr(e, values);
    if (!v) return false;
    if (!std::isfinite(v->re) || !std::isfinite(v->im) || !std::isfinite(v->err)) return false;
    // A bound of at most half the modulus leaves the size and sign of a real value settled. A zero
    // passes only if its bound is zero too, which an exact cancellation does not have.
    return v->err <= 0.5 * std::hypot(v->re, v->im);
}

bool is_reliable(const Expr& e, const QuantityValues& values) {
    switch (e.kind) {
        case ExprKind::Sum: {
            if (error_within_half(e, values)) return true;
            if (!log10_magnitude(e, values)) return false;
            for (const Expr& t : e.children) {
                if (!is_reliable(t, values)) return false;
            }
            return true;
        }
        case ExprKind::Product:
            for (const Expr& t : e.children) {
                if (!is_reliable(t, values)) return false;
            }
            return true;
        case ExprKind::Power: {
            auto p = eval_expr(e.exponent(), values);
            if (!p || p->im != 0.0 || !std::isfinite(p->re) || !std::isfinite(p->err)) return false;
            if (!is_reliable(e.base(), values)) return false;
            const double m = log10_magnitude(e.base(), values).value_or(0.0);
            // An error in p shifts log10 of the result by err * |m|. Allowed is half a decade, or
            // 1e-9 of the logarithm if that is more: for a result near 10^400 the limit is 0.5,
            // for one near 10^(1e10) it is 10.
            return p->err * std::fabs(m) <= std::fmax(std::fabs(p->re * m) * 1e-9, 0.5);
        }
        case ExprKind::Call:
            if (e.func == ExprFunc::Exp) {
                auto a = eval_expr(e.children.front(), values);
                if (!a || a->im != 0.0 || !std::isfinite(a->re) || !std::isfinite(a->err)) return false;
                // The same limit as for powers, after the argument and its error are converted to
                // decades.
                return a->err / kLn10 <= std::fmax(std::fabs(a->re / kLn10) * 1e-9, 0.5);
            }
            return error_within_half(e, values);
        default: return error_within_half(e, values);
    }
}

bool contains_log1p(const Expr& e) {
    if (is_call(e, ExprFunc::Log1p)) return true;
    // Call arguments are children too, so a log1p nested inside another function or a power is
    // found.
    for (const Expr& child : e.children) {
        if (contains_log1p(child)) return true;
    }
    return false;
}

std::optional<std::pair<double, double>> residual_at(const std::vector<Expr>& terms, const QuantityValues& values,
                                                     const std::string& name, double x) {
    // Works on a copy, so the caller's values stay as they are; name is replaced if present and
    // added if not.
    QuantityValues trial = values;
    trial[name] = x;
    double sum = 0.0;
    double err = 0.0;
    for (const Expr& t : terms) {
        auto v = eval_expr(t, trial);
        // One term that cannot be evaluated, is not finite or is complex makes this x unusable as
        // a trial point.
        if (!v || !std::isfinite(v->re) || v->im != 0.0) return std::nullopt;
        sum += v->re;
        err += v->err;
    }
    // The residual comes with the sum of the terms' bounds, so a caller can compare its size with
    // the rounding behind it. An empty list gives 0 and 0.
    return std::make_pair(sum, err);
}

}  // namespace quorin
