// Numeric values of expressions in double precision. Two evaluations: the plain one behind
// float() and the one of N and sign, which tells a division by zero apart and gives log(0)
// as minus infinity.
#include <cmath>
#include <limits>

#include "runtime/number_text.hpp"
#include "symbolic/expr.hpp"

namespace quorin {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kE = 2.718281828459045;

NumericResult fail(NumericFailure f) { return {0.0, f}; }
NumericResult value(double d) { return {d, std::nullopt}; }

// Raises b to a whole power by repeated squaring, one round for each bit of |n|. For b = 2 and n =
// 5 (binary 101) r becomes 2, x goes through 4 to 16, and r ends as 32; n = -5 then gives 1/32.
// With n = 0 the loop does not run and the result is 1 for any b.
double int_power(double b, std::int64_t n) {
    // Negating in unsigned arithmetic also works for the smallest int64 value, whose magnitude
    // does not fit the signed type.
    std::uint64_t m = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    double r = 1.0, x = b;
    while (m) {
        if (m & 1) r *= x;
        m >>= 1;
        if (m) x *= x;
    }
    return n < 0 ? 1.0 / r : r;
}

// The two evaluations differ only where `full` (N and sign) is set.
NumericResult evaluate(const SymExpr& e, const SymbolLookup& lookup, bool full);

// In plain mode an infinite or NaN value becomes NoValue here. In full mode both pass, so the
// minus infinity of log(0) can travel on through a larger expression. A result that has already
// failed keeps its own reason.
NumericResult finish(NumericResult r, bool full) {
    if (!full && r.ok() && !std::isfinite(r.value)) return fail(NumericFailure::NoValue);
    return r;
}

NumericResult evaluate_power(const SymExpr& e, const SymbolLookup& lookup, bool full) {
    NumericResult base = evaluate(e.base(), lookup, full);
    if (!base.ok()) return base;
    const double b = base.value;
    const SymExpr& p = e.exponent();
    // A whole exponent is read from its exact value and handled by int_power, so it never goes
    // through evaluate or std::pow.
    if (p.is_integer()) {
        const mpz_class& n = p.value().get_num();
        std::int64_t k;
        if (n.fits_sint_p()) {
            k = n.get_si();
        } else if (full) {
            // Full mode clamps an exponent outside the int range to the nearest 32-bit limit:
            // 2**(10**12) comes out as infinity and (1/2)**(10**12) as 0. Plain mode gives up
            // instead.
            k = sgn(n) < 0 ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max();
        } else {
            return fail(NumericFailure::NoValue);
        }
        // Has to precede int_power, which would turn a zero base with a negative exponent into 1.0
        // / 0.0, an infinity that hides the division by zero.
        if (b == 0.0 && k < 0) return fail(full ? NumericFailure::DivisionByZero : NumericFailure::NoValue);
        return value(int_power(b, k));
    }
    if (p.is_rational() && p.value() == ExactNumber(1, 2)) {
        if (b < 0) return fail(NumericFailure::NotReal);
        return value(std::sqrt(b));
    }
    NumericResult ex = evaluate(p, lookup, full);
    if (!ex.ok()) return ex;
    const double t = ex.value;
    if (full) {
        if (b == 0.0 && t < 0) return fail(NumericFailure::DivisionByZero);
        // The isfinite test is there for a NaN exponent: NaN compares unequal to its own trunc and
        // would be reported as NotReal. With the test it reaches std::pow instead.
        if (b < 0 && std::isfinite(t) && t != std::trunc(t)) return fail(NumericFailure::NotReal);
    } else {
        if (b < 0 && t != std::trunc(t)) return fail(NumericFailure::NotReal);
        if (b == 0.0 && t < 0) return fail(NumericFailure::NoValue);
    }
    return finish(value(std::pow(b, t)), full);
}

NumericResult evaluate_function(SymFn f, double x, bool full) {
    double r = 0.0;
    switch (f) {
        case SymFn::Sin: r = std::sin(x); break;
        case SymFn::Cos: r = std::cos(x); break;
        case SymFn::Tan: r = std::tan(x); break;
        case SymFn::Sec: r = 1.0 / std::cos(x); break;
        case SymFn::Csc:
            // Only full mode names the division by zero. In plain mode the quotient becomes
            // infinite and finish turns it into NoValue. The comparison is exact, so it holds at x
            // = 0 but not at kPi, where the sine is about 1.2e-16.
            if (full && std::sin(x) == 0.0) return fail(NumericFailure::DivisionByZero);
            r = 1.0 / std::sin(x);
            break;
        case SymFn::Cot:
            if (full && std::sin(x) == 0.0) return fail(NumericFailure::DivisionByZero);
            r = std::cos(x) / std::sin(x);
            break;
        case SymFn::Asin:
            // A NaN argument does not satisfy this comparison, so it goes on to asin and comes out
            // as NaN for finish to judge.
            if (std::fabs(x) > 1) return fail(NumericFailure::NotReal);
            r = std::asin(x);
            break;
        case SymFn::Acos:
            if (std::fabs(x) > 1) return fail(NumericFailure::NotReal);
            r = std::acos(x);
            break;
        case SymFn::Atan: r = std::atan(x); break;
        case SymFn::Sinh: r = std::sinh(x); break;
        case SymFn::Cosh: r = std::cosh(x); break;
        case SymFn::Tanh: r = std::tanh(x); break;
        case SymFn::Exp: r = std::exp(x); break;
        case SymFn::Log:
            if (x < 0) return fail(NumericFailure::NotReal);
            if (x == 0) {
                if (full) return value(-std::numeric_limits<double>::infinity());
                return fail(NumericFailure::NoValue);
            }
            r = std::log(x);
            break;
        case SymFn::Abs: r = std::fabs(x); break;
    }
    return finish(value(r), full);
}

// Walks the tree recursively. Operands are evaluated from left to right, and the first failure is
// returned at once, so its reason is the one the caller sees.
NumericResult evaluate(const SymExpr& e, const SymbolLookup& lookup, bool full) {
    switch (e.kind()) {
        case SymKind::Rational: {
            const double d = exact_to_f64(e.value());
            // An exact number too large for a double is not infinite. NaN marks it as unknown, so
            // that it cannot act as a true infinity later, for example by making a quotient 0.
            if (full) return value(std::isinf(d) ? std::numeric_limits<double>::quiet_NaN() : d);
            return finish(value(d), full);
        }
        case SymKind::Pi: return value(kPi);
        case SymKind::E: return value(kE);
        case SymKind::Symbol: {
            // An empty lookup, such as the one from no_symbol_values, is not called; each symbol
            // then has no value.
            auto v = lookup ? lookup(e.name()) : std::nullopt;
            if (!v) return fail(NumericFailure::NoValue);
            return finish(value(*v), full);
        }
        case SymKind::ComplexInfinity:
        case SymKind::Undefined: return fail(NumericFailure::NoValue);
        case SymKind::Sum: {
            double s = 0.0;
            for (const SymExpr& t : e.items()) {
                NumericResult r = evaluate(t, lookup, full);
                if (!r.ok()) return r;
                s += r.value;
            }
            // Checked once after the loop: an infinity or NaN that arises while adding stays
            // non-finite through the remaining additions.
            return finish(value(s), full);
        }
        case SymKind::Product: {
            double s = 1.0;
            for (const SymExpr& t : e.items()) {
                NumericResult r = evaluate(t, lookup, full);
                if (!r.ok()) return r;
                s *= r.value;
            }
            return finish(value(s), full);
        }
        case SymKind::Power: return evaluate_power(e, lookup, full);
        case SymKind::Function: {
            NumericResult a = evaluate(e.arg(), lookup, full);
            if (!a.ok()) return a;
            return evaluate_function(e.function(), a.value, full);
        }
    }
    return fail(NumericFailure::NoValue);
}

}  // namespace

SymbolLookup no_symbol_values() { return {}; }

NumericResult sym_to_f64(const SymExpr& x, const SymbolLookup& lookup) { return evaluate(x, lookup, false); }

NumericResult numeric_value_with(const SymExpr& x, const SymbolLookup& lookup) { return evaluate(x, lookup, true); }

}  // namespace quorin
