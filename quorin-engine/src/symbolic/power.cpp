// Exact powers and roots, and the elementary functions with their exact values.
#include <cmath>
#include <limits>

#include "symbolic/expr.hpp"

namespace quorin {

namespace {

// Guards the get_si calls in exact_rational_power. The bounds are built from decimal text once, on
// first use.
bool fits_i64(const mpz_class& n) {
    static const mpz_class lo(std::to_string(std::numeric_limits<std::int64_t>::min()));
    static const mpz_class hi(std::to_string(std::numeric_limits<std::int64_t>::max()));
    return n >= lo && n <= hi;
}

// Whether |q| ** n (n >= 0) stays within the exact power limit: the result has about
// n * log2 of the numerator and of the denominator bits.
bool power_within_limit(const ExactNumber& q, std::uint64_t n) {
    if (n == 0) return true;
    for (const mpz_class* part : {&q.get_num(), &q.get_den()}) {
        // bits - 1 is log2 rounded down, so the estimate is never too high: for 10 and n = 100 it
        // gives 300 bits where the result has 333. A part that is 0 or 1 in magnitude does not
        // grow and is skipped.
        const std::size_t bits = mpz_sizeinbase(part->get_mpz_t(), 2);  // 1 for 0 and 1
        if (bits <= 1) continue;
        // The product is formed in 128 bits because n may use all 64 and would overflow a 64-bit
        // product.
        if (static_cast<unsigned __int128>(bits - 1) * n > kMaxExactPowerBits) return false;
    }
    return true;
}

// Sets no limit on the size itself, so power_within_limit has to be asked first, as
// exact_rational_power does.
ExactNumber pow_exact(const ExactNumber& q, unsigned long n) {
    ExactNumber r;
    mpz_pow_ui(r.get_num_mpz_t(), q.get_num_mpz_t(), n);
    mpz_pow_ui(r.get_den_mpz_t(), q.get_den_mpz_t(), n);
    r.canonicalize();
    return r;
}

bool is_abs(const SymExpr& x) { return x.is(SymKind::Function) && x.function() == SymFn::Abs; }

}  // namespace

// Builds the reduced fraction num/den, for example -3/2 from -6 and 4; den must not be zero.
// mpz_import takes the full 64 bits whatever the width of long, but it reads magnitudes only, so
// the sign is put back afterwards.
ExactNumber exact_from_ratio(std::int64_t num, std::uint64_t den) {
    ExactNumber q;
    mpz_class n, d;
    mpz_import(n.get_mpz_t(), 1, 1, sizeof(std::uint64_t), 0, 0, &den);
    d = n;
    const std::uint64_t mag = num < 0 ? 0 - static_cast<std::uint64_t>(num) : static_cast<std::uint64_t>(num);
    mpz_import(n.get_mpz_t(), 1, 1, sizeof(std::uint64_t), 0, 0, &mag);
    if (num < 0) n = -n;
    q = ExactNumber(n, d);
    q.canonicalize();
    return q;
}

// Splits n0 into {outside, inside} with n0 = outside**k * inside. For 72 and k = 2, d = 2 takes
// out 4 and leaves 18, d = 3 takes out 9 and leaves 2, so the result is {6, 2}. Values up to 1,
// negative ones included, come back unchanged as inside. k has to be at least 2, which holds for
// the denominator of a fractional exponent.
std::pair<mpz_class, mpz_class> perfect_power_split(const mpz_class& n0, unsigned long k) {
    mpz_class n = n0, outside = 1;
    if (n <= 1) return {1, n};
    // Measured once, before any factor is removed. As n only shrinks, this stays an upper bound
    // for the break on d**k below.
    const std::size_t bits = mpz_sizeinbase(n.get_mpz_t(), 2);
    for (unsigned long d = 2; d <= 99999; ++d) {
        // With k of at least 2, d**k is no smaller than d*d, so no remaining d can divide n.
        if (mpz_cmp_ui(n.get_mpz_t(), d * d) < 0) break;
        // d**k cannot divide n once it exceeds it.
        // d**k above n cannot divide it, nor can any larger d.
        if (static_cast<double>(k) * std::log2(static_cast<double>(d)) > static_cast<double>(bits) + 1) break;
        // Below 63 bits d**k fits one 64-bit word and the faster single-word division serves. For
        // d = 10 this covers k up to 18; k = 19 needs about 63.1 bits and takes the path with big
        // integers.
        if (static_cast<double>(k) * std::log2(static_cast<double>(d)) < 63) {
            unsigned long dk = 1;
            for (unsigned long i = 0; i < k; ++i) dk *= d;
            // Repeats because d**k may divide more than once. A composite d finds nothing, since
            // the powers of its prime factors are already gone.
            while (mpz_divisible_ui_p(n.get_mpz_t(), dk)) {
                mpz_divexact_ui(n.get_mpz_t(), n.get_mpz_t(), dk);
                outside *= d;
            }
            continue;
        }
        mpz_class dk;
        mpz_ui_pow_ui(dk.get_mpz_t(), d, k);
        while (mpz_divisible_p(n.get_mpz_t(), dk.get_mpz_t())) {
            mpz_divexact(n.get_mpz_t(), n.get_mpz_t(), dk.get_mpz_t());
            outside *= d;
        }
    }
    mpz_class root;
    // mpz_root returns nonzero for an exact root. This catches a remainder whose root lies beyond
    // the trial divisors, such as the square of 100003, and also a remainder of 1.
    if (mpz_root(root.get_mpz_t(), n.get_mpz_t(), k) != 0) return {outside * root, 1};
    return {outside, n};
}

// Computes b0**p exactly as a rational coefficient times leftover roots. An empty result means
// that the power has to stay unevaluated: the base is negative under a fractional exponent, or the
// numbers are too large. For (8/9)**(3/2) the whole part gives 8/9, the root takes 2/3 out, and
// 16/27 * 2**(1/2) remains.
std::optional<SymExpr> exact_rational_power(const ExactNumber& b0, const ExactNumber& p) {
    if (p.get_den() == 1) {
        if (!fits_i64(p.get_num())) return std::nullopt;
        const long n = p.get_num().get_si();
        // A zero base is settled before 1 / b0 can divide by it. The exponent 0 does not arrive
        // from sym_pow_rational, which answers it with 1 beforehand.
        if (sgn(b0) == 0) return n > 0 ? SymExpr::integer(0) : SymExpr::complex_infinity();
        ExactNumber b = n < 0 ? ExactNumber(1 / b0) : b0;
        const std::uint64_t m = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
        if (!power_within_limit(b, m)) return std::nullopt;
        return SymExpr::rational(pow_exact(b, static_cast<unsigned long>(m)));
    }
    const mpz_class& a = p.get_num();
    const mpz_class& c = p.get_den();
    if (sgn(b0) == 0) return sgn(a) > 0 ? SymExpr::integer(0) : SymExpr::complex_infinity();
    if (sgn(b0) < 0) return std::nullopt;
    if (mpz_sizeinbase(c.get_mpz_t(), 2) > 32) return std::nullopt;
    const unsigned long k = c.get_ui();
    mpz_class q;
    // Rounding down keeps the remainder r between 1 and c - 1 even for a negative exponent: -3/2
    // splits into q = -2 and r = 1, that is b0**-2 * b0**(1/2).
    mpz_fdiv_q(q.get_mpz_t(), a.get_mpz_t(), c.get_mpz_t());
    if (!fits_i64(q)) return std::nullopt;
    const mpz_class r_big = a - q * c;
    const unsigned long r = r_big.get_ui();
    const long qn = q.get_si();

    ExactNumber base = qn < 0 ? ExactNumber(1 / b0) : b0;
    const std::uint64_t qm = qn < 0 ? 0 - static_cast<std::uint64_t>(qn) : static_cast<std::uint64_t>(qn);
    if (!power_within_limit(base, qm)) return std::nullopt;
    ExactNumber coefficient = pow_exact(base, static_cast<unsigned long>(qm));

    auto [on, in] = perfect_power_split(b0.get_num(), k);
    auto [od, id] = perfect_power_split(b0.get_den(), k);
    mpz_class onr, odr;
    // What came out of the root still carries the power r: in 54**(2/3), 54 is 3**3 * 2, so 3**2 =
    // 9 goes into the coefficient and 2**(2/3) is left.
    mpz_pow_ui(onr.get_mpz_t(), on.get_mpz_t(), r);
    mpz_pow_ui(odr.get_mpz_t(), od.get_mpz_t(), r);
    ExactNumber scale(onr, odr);
    scale.canonicalize();
    coefficient *= scale;

    ExactNumber e(r_big, c);
    e.canonicalize();
    std::vector<SymExpr> leftover;
    // raw_power is required here. sym_pow_rational would call this function again with the same
    // kind of base and exponent and never finish.
    if (in != 1) leftover.push_back(SymExpr::raw_power(SymExpr::rational(ExactNumber(in)), SymExpr::rational(e)));
    if (id != 1)
        leftover.push_back(SymExpr::raw_power(SymExpr::rational(ExactNumber(id)), SymExpr::rational(ExactNumber(-e))));
    if (leftover.empty()) return SymExpr::rational(std::move(coefficient));
    SymExpr rest = leftover.size() == 1 ? leftover[0] : SymExpr::raw_product(std::move(leftover));
    return coefficient_times(coefficient, rest);
}

// Builds b**p in simplified form, with raw_power as the fallback. The order of the tests matters:
// Undefined comes before the zero exponent, so it is not hidden by the result 1, while 0**0 and an
// infinite base to the power 0 do give 1.
SymExpr sym_pow_rational(const SymExpr& b, const SymExpr& p) {
    if (b.is(SymKind::Undefined) || p.is(SymKind::Undefined)) return SymExpr::undefined();
    if (p.is_zero()) return SymExpr::integer(1);
    if (p.is_one()) return b;
    if (b.is_one()) return SymExpr::integer(1);
    if (b.is(SymKind::E)) return sym_apply_function(SymFn::Exp, p);
    if (b.is(SymKind::ComplexInfinity)) {
        if (!p.is_rational()) return SymExpr::undefined();
        return sgn(p.value()) < 0 ? SymExpr::integer(0) : SymExpr::complex_infinity();
    }
    if (!p.is_rational()) return SymExpr::raw_power(b, p);

    const ExactNumber& q = p.value();
    const bool integer = q.get_den() == 1;
    // An even power removes the sign anyway, so Abs(x)**2 becomes x**2.
    if (is_abs(b) && integer && mpz_even_p(q.get_num_mpz_t())) return sym_pow_rational(b.arg(), p);
    if (b.is_rational()) {
        if (auto exact = exact_rational_power(b.value(), q)) return *exact;
        // Reached by a zero base whose whole exponent does not fit 64 bits, which
        // exact_rational_power declines.
        if (b.is_zero()) return sgn(q) < 0 ? SymExpr::complex_infinity() : SymExpr::integer(0);
    }
    if (b.is(SymKind::Power) && q == ExactNumber(1, 2)) {
        const SymExpr& e = b.exponent();
        // For a real base sqrt(x**6) is Abs(x)**3, not x**3, which would be wrong for negative x.
        // sqrt(x**4) becomes Abs(x)**2, and the even-power rule above reduces that to x**2.
        if (e.is_integer() && sgn(e.value()) > 0 && mpz_even_p(e.value().get_num_mpz_t()) && !is_constant(b.base())) {
            return sym_pow_rational(sym_apply_function(SymFn::Abs, b.base()), SymExpr::rational(e.value() / 2));
        }
    }
    // These rewrites hold for whole exponents only. Under a fractional one they can change the
    // value: taking sqrt(x*y) apart fails when both factors are negative. Such powers stay raw.
    if (integer) {
        if (b.is(SymKind::Function) && b.function() == SymFn::Exp)
            return sym_apply_function(SymFn::Exp, sym_mul(b.arg(), p));
        if (b.is(SymKind::Power)) return sym_pow_rational(b.base(), sym_mul(b.exponent(), p));
        if (b.is(SymKind::Product)) {
            std::vector<SymExpr> factors;
            factors.reserve(b.items().size());
            for (const SymExpr& f : b.items()) factors.push_back(sym_pow_rational(f, p));
            return sym_product(std::move(factors));
        }
    }
    return SymExpr::raw_power(b, p);
}

SymExpr sym_sqrt(const SymExpr& x) { return sym_pow_rational(x, SymExpr::ratio(1, 2)); }

// ---------------------------------------------------------------------------------------------
// Elementary functions

bool looks_negative(const SymExpr& x) {
    auto [c, rest] = split_coefficient(x);
    if (sgn(c) < 0) return true;
    if (x.is(SymKind::Sum)) {
        for (const SymExpr& t : x.items()) {
            if (t.is_rational()) continue;
            return sgn(split_coefficient(t).first) < 0;
        }
    }
    return false;
}

std::optional<SymExpr> negative_form(const SymExpr& x) {
    if (!looks_negative(x)) return std::nullopt;
    SymExpr y = sym_product({SymExpr::integer(-1), x});
    // Both x and its negation can look negative. The ordering then lets only one of them be
    // flipped; otherwise with_symmetry would swap the two forever.
    if (looks_negative(y) && sym_cmp(y, x) > 0) return std::nullopt;
    return y;
}

// Gives sin(pi*c), or nothing when the angle is not in the table. For c = 7/6, r is at least 1, so
// the sign flips and r becomes 1/6, giving -1/2.
std::optional<SymExpr> exact_sin_pi(const ExactNumber& c) {
    // r = c mod 2 in [0, 2)
    ExactNumber half_turns = c / 2;
    mpz_class whole;
    // Rounding down puts negative angles into the same range: c = -1/4 gives r = 7/4.
    mpz_fdiv_q(whole.get_mpz_t(), half_turns.get_num_mpz_t(), half_turns.get_den_mpz_t());
    ExactNumber r = c - ExactNumber(whole) * 2;
    long sign = 1;
    if (r >= 1) {
        sign = -1;
        r -= 1;
    }
    // sin(pi - t) equals sin(t), so the table needs only angles up to a half.
    if (r > ExactNumber(1, 2)) r = 1 - r;
    SymExpr value;
    if (sgn(r) == 0) {
        value = SymExpr::integer(0);
    } else if (r == ExactNumber(1, 6)) {
        value = SymExpr::ratio(1, 2);
    } else if (r == ExactNumber(1, 4)) {
        value = sym_product({sym_sqrt(SymExpr::integer(2)), SymExpr::ratio(1, 2)});
    } else if (r == ExactNumber(1, 3)) {
        value = sym_product({sym_sqrt(SymExpr::integer(3)), SymExpr::ratio(1, 2)});
    } else if (r == ExactNumber(1, 2)) {
        value = SymExpr::integer(1);
    } else {
        return std::nullopt;
    }
    return sym_product({SymExpr::integer(sign), value});
}

namespace {

std::optional<ExactNumber> pi_coefficient(const SymExpr& x) {
    if (x.is(SymKind::Pi)) return ExactNumber(1);
    if (x.is_zero()) return ExactNumber(0);
    // Relies on the rational factor standing first in a product. Other arrangements count as no
    // multiple of pi.
    if (x.is(SymKind::Product) && x.items().size() == 2 && x.items()[0].is_rational() && x.items()[1].is(SymKind::Pi))
        return x.items()[0].value();
    return std::nullopt;
}

enum class Parity { Odd, Even, None };

Parity parity_of(SymFn f) {
    switch (f) {
        case SymFn::Cos:
        case SymFn::Sec:
        case SymFn::Cosh:
        case SymFn::Abs: return Parity::Even;
        case SymFn::Acos:
        case SymFn::Exp:
        case SymFn::Log: return Parity::None;
        // Functions not listed count as odd, so a new SymFn that is not odd needs its own case
        // here.
        default: return Parity::Odd;
    }
}

// Moves a minus sign out of the argument: sin(-x) becomes -sin(x), and cos(-x) becomes cos(x). The
// call back into sym_apply_function gives the flipped argument its chance at the exact values.
SymExpr with_symmetry(SymFn f, const SymExpr& x) {
    const Parity parity = parity_of(f);
    if (parity != Parity::None) {
        if (auto y = negative_form(x)) {
            SymExpr fy = sym_apply_function(f, *y);
            return parity == Parity::Odd ? sym_neg(fy) : fy;
        }
    }
    return SymExpr::raw_function(f, x);
}

SymExpr pi_times(long num, long den) { return sym_product({SymExpr::ratio(num, den), SymExpr::pi()}); }

}  // namespace

SymExpr sym_apply_function(SymFn f, const SymExpr& x) {
    if (x.is(SymKind::ComplexInfinity))
        return f == SymFn::Log || f == SymFn::Abs ? SymExpr::complex_infinity() : SymExpr::undefined();
    if (x.is(SymKind::Undefined)) return SymExpr::undefined();
    switch (f) {
        case SymFn::Asin:
        case SymFn::Atan:
        case SymFn::Sinh:
        case SymFn::Tanh:
            if (x.is_zero()) return SymExpr::integer(0);
            if (f == SymFn::Asin && x.is_rational_value(1)) return pi_times(1, 2);
            if (f == SymFn::Asin && x.is_rational_value(-1)) return pi_times(-1, 2);
            if (f == SymFn::Atan && x.is_rational_value(1)) return pi_times(1, 4);
            if (f == SymFn::Atan && x.is_rational_value(-1)) return pi_times(-1, 4);
            return with_symmetry(f, x);
        case SymFn::Acos:
            if (x.is_zero()) return pi_times(1, 2);
            if (x.is_rational_value(1)) return SymExpr::integer(0);
            if (x.is_rational_value(-1)) return SymExpr::pi();
            // acos is neither odd nor even, so with_symmetry is not used.
            return SymExpr::raw_function(f, x);
        case SymFn::Cosh:
            if (x.is_zero()) return SymExpr::integer(1);
            return with_symmetry(f, x);
        case SymFn::Exp:
            if (x.is_zero()) return SymExpr::integer(1);
            if (x.is_one()) return SymExpr::e();
            if (x.is(SymKind::Function) && x.function() == SymFn::Log) return x.arg();
            return SymExpr::raw_function(f, x);
        case SymFn::Log:
            if (x.is_one()) return SymExpr::integer(0);
            if (x.is_zero()) return SymExpr::complex_infinity();
            if (x.is(SymKind::E)) return SymExpr::integer(1);
            if (x.is(SymKind::Function) && x.function() == SymFn::Exp) return x.arg();
            return SymExpr::raw_function(f, x);
        case SymFn::Abs:
            if (x.is_rational()) return SymExpr::rational(abs(x.value()));
            // Starting over with the flipped argument lets the tests below see it: Abs(-x**2)
            // turns into Abs(x**2), which is x**2.
            if (auto y = negative_form(x)) return sym_apply_function(f, *y);
            if (x.is(SymKind::Power) && x.exponent().is_integer() && mpz_even_p(x.exponent().value().get_num_mpz_t()))
                return x;
            if (is_abs(x)) return x;
            return SymExpr::raw_function(f, x);
        case SymFn::Sin:
        case SymFn::Cos:
        case SymFn::Tan:
        case SymFn::Sec:
        case SymFn::Csc:
        case SymFn::Cot: {
            auto c = pi_coefficient(x);
            if (!c) return with_symmetry(f, x);
            auto s = exact_sin_pi(*c);
            // The cosine is the sine a quarter turn further on. For c = 1/3 the sine is sqrt(3)/2,
            // the cosine comes from 5/6 as 1/2, and the tangent is sqrt(3).
            auto k = exact_sin_pi(*c + ExactNumber(1, 2));
            if (!s || !k) return with_symmetry(f, x);
            switch (f) {
                case SymFn::Sin: return *s;
                case SymFn::Cos: return *k;
                // A zero divisor marks a pole, as for tan(pi/2), and is answered before sym_div
                // sees it.
                case SymFn::Tan: return k->is_zero() ? SymExpr::complex_infinity() : sym_div(*s, *k);
                case SymFn::Sec: return k->is_zero() ? SymExpr::complex_infinity() : sym_div(SymExpr::integer(1), *k);
                case SymFn::Csc: return s->is_zero() ? SymExpr::complex_infinity() : sym_div(SymExpr::integer(1), *s);
                default: return s->is_zero() ? SymExpr::complex_infinity() : sym_div(*k, *s);
            }
        }
    }
    return SymExpr::raw_function(f, x);
}

}  // namespace quorin
