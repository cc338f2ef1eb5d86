// Variance-based (Sobol) sensitivity indices in closed form: an additive linear model,
// the Ishigami function, a bilinear model with an interaction term and Sobol's
// G-function.
#include <algorithm>
#include <cmath>
#include <limits>

#include "procedures/entry.hpp"
#include "procedures/procedures.hpp"
#include "runtime/math.hpp"

namespace bayes {

using namespace kit;

namespace {

// The smallest positive normal double: below it a variance keeps too few digits for the
// indices that are divided by it.
constexpr double kSmallestNormal = 2.2250738585072014e-308;

// Whether the three variance parts are normal doubles (or exactly 0 from a 0 factor) and their
// sum finite: parts near 1e-623, or beyond 1e308, leave the range though their shares do not.
bool parts_in_range(const std::vector<V>& parts, const V& a1, const V& a2, const V& a12, const V& mean1,
                    const V& mean2) {
    double total = 0.0;
    for (const V& part : parts) {
        const double x = part.float_value();
        if (!std::isfinite(x) || (x != 0.0 && x < kSmallestNormal)) return false;
        total += x;
    }
    // A part that underflowed to exactly 0 from nonzero factors.
    const bool t1_zero = std::fma(a12.float_value(), mean2.float_value(), a1.float_value()) == 0.0;
    const bool t2_zero = std::fma(a12.float_value(), mean1.float_value(), a2.float_value()) == 0.0;
    if ((parts[0].float_value() == 0.0 && !t1_zero) || (parts[1].float_value() == 0.0 && !t2_zero) ||
        (parts[2].float_value() == 0.0 && a12.float_value() != 0.0))
        return false;
    return std::isfinite(total);
}

// One factor of a part as mantissa and power of two.
struct Scaled {
    double mantissa;
    long long exponent;
};

Scaled scaled_of(double x) {
    int e = 0;
    const double m = std::frexp(x, &e);
    return {m, x == 0.0 ? 0 : e};
}

Scaled times(Scaled a, Scaled b) {
    Scaled out = scaled_of(a.mantissa * b.mantissa);
    out.exponent += a.exponent + b.exponent;
    return out;
}

// The indices from the roots of the parts, t1 = (a1 + a12 mean2) sd1, t2 = (a2 + a12 mean1) sd2 and
// t12 = a12 sd1 sd2, each a mantissa times a power of two, scaled together before they are
// squared; the variance is the nearest double of their sum of squares (0 below the smallest,
// infinite beyond the largest).
V interaction_indices_scaled(const V& a1, const V& a2, const V& a12, const V& mean1, const V& sd1, const V& mean2,
                             const V& sd2) {
    auto linear = [](double a, double b, double mean) {
        // a + b mean rounded once (a2 = 9.4e-84 against a12 mean1 = -9.4e-84 (1 + 4e-16) keeps
        // nothing of the difference once the product is rounded), scaled where the sum leaves
        // the normal doubles or the product alone would.
        const double plain = std::fma(b, mean, a);
        if (std::isfinite(plain) && (std::fabs(plain) >= kSmallestNormal || b == 0.0 || mean == 0.0))
            return scaled_of(plain);
        const Scaled mb = scaled_of(b), mm = scaled_of(mean), q = scaled_of(a);
        const long long product_exponent = mb.exponent + mm.exponent;
        const long long top = a == 0.0 ? product_exponent : std::max(product_exponent, q.exponent);
        auto at = [top](double mantissa, long long exponent) {
            return std::ldexp(mantissa, static_cast<int>(std::max<long long>(exponent - top, -2000)));
        };
        Scaled out = scaled_of(std::fma(mb.mantissa, at(mm.mantissa, product_exponent), at(q.mantissa, q.exponent)));
        out.exponent += top;
        return out;
    };
    const Scaled t[3] = {times(linear(a1.float_value(), a12.float_value(), mean2.float_value()), scaled_of(sd1.float_value())),
                         times(linear(a2.float_value(), a12.float_value(), mean1.float_value()), scaled_of(sd2.float_value())),
                         times(times(scaled_of(a12.float_value()), scaled_of(sd1.float_value())), scaled_of(sd2.float_value()))};
    long long top = std::numeric_limits<long long>::min();
    for (const Scaled& x : t)
        if (x.mantissa != 0.0) top = std::max(top, x.exponent);
    if (top == std::numeric_limits<long long>::min()) raise_value("the model has zero variance");
    double q[3];
    for (int i = 0; i < 3; ++i) {
        const double r = std::ldexp(t[i].mantissa, static_cast<int>(std::max<long long>(t[i].exponent - top, -2000)));
        q[i] = r * r;
    }
    const double total = (q[0] + q[1]) + q[2];
    const double variance = std::ldexp(total, static_cast<int>(std::clamp<long long>(2 * top, -4000, 4000)));
    return V::dict({{"S1", V(q[0] / total)},
                    {"S2", V(q[1] / total)},
                    {"S12", V(q[2] / total)},
                    {"ST1", V((q[0] + q[2]) / total)},
                    {"ST2", V((q[1] + q[2]) / total)},
                    {"variance", V(variance)}});
}


// The G-function's indices where every V_i = 1 / (3 (1 + a_i)^2) lies below the normal doubles
// (a_i beyond about 1e154): each V_i as a mantissa times a power of two, the shares from the
// V_i scaled together. prod(1 + V_j) differs from 1 by less than 1e-300 there, so the variance
// is sum V_i and each total index equals the first-order one.
V g_function_indices_scaled(const std::vector<V>& as) {
    std::vector<double> mantissa;
    std::vector<long long> exponent;
    long long top = std::numeric_limits<long long>::min();
    for (const V& ai : as) {
        int e = 0;
        const double m = std::frexp(1.0 + ai.float_value(), &e);
        mantissa.push_back(1.0 / (3.0 * m * m));
        exponent.push_back(-2LL * e);
        top = std::max(top, exponent.back());
    }
    std::vector<double> shares;
    double total = 0.0;
    for (size_t i = 0; i < as.size(); ++i) {
        shares.push_back(std::ldexp(mantissa[i], static_cast<int>(std::max<long long>(exponent[i] - top, -2000))));
        total += shares.back();
    }
    std::vector<V> first, total_order;
    for (double x : shares) {
        first.push_back(V(x / total));
        total_order.push_back(V(x / total));
    }
    const double variance = std::ldexp(total, static_cast<int>(std::max<long long>(top, -4000)));
    return V::dict({{"first_order", V::list(std::move(first))},
                    {"total_order", V::list(std::move(total_order))},
                    {"variance", V(variance)}});
}
}  // namespace

V sobol_indices_interaction_model_body(const V& a1_in, const V& a2_in, const V& a12_in, const V& mean1_in,
                                       const V& sd1_in, const V& mean2_in, const V& sd2_in) {
    V a1 = require_finite(a1_in, "a1");
    V a2 = require_finite(a2_in, "a2");
    V a12 = require_finite(a12_in, "a12");
    V mean1 = require_finite(mean1_in, "mean1");
    V mean2 = require_finite(mean2_in, "mean2");
    V sd1 = require_positive(sd1_in, "sd1");
    V sd2 = require_positive(sd2_in, "sd2");
    PyResult plain = guarded([&] {
        // a + a12 mean rounded once: the two nearly cancel where the interaction undoes a main effect
        const V t1(std::fma(a12.float_value(), mean2.float_value(), a1.float_value()));
        const V t2(std::fma(a12.float_value(), mean1.float_value(), a2.float_value()));
        return V::list({pow(t1 * sd1, V(2)), pow(t2 * sd2, V(2)), pow((a12 * sd1) * sd2, V(2))});
    });
    if (!plain.ok() && plain.error().kind != quorin::PyErrorKind::Overflow) raise(std::move(plain).error());
    if (!plain.ok() || !parts_in_range(V(plain.value()).items(), a1, a2, a12, mean1, mean2)) {
        return interaction_indices_scaled(a1, a2, a12, mean1, sd1, mean2, sd2);
    }
    std::vector<V> parts = V(std::move(plain).value()).items();
    V V1 = parts[0], V2 = parts[1], V12 = parts[2];
    V var = (V1 + V2) + V12;
    if (var == V(0)) raise_value("the model has zero variance");
    return V::dict({{"S1", V1 / var},
                    {"S2", V2 / var},
                    {"S12", V12 / var},
                    {"ST1", (V1 + V12) / var},
                    {"ST2", (V2 + V12) / var},
                    {"variance", var}});
}

PyResult sobol_indices_linear_model(PyValue args) {
    return run_entry([&] {
        V d(std::move(args));
        V coefficients = d["coefficients"], sds = d["sds"];
        V a = require_number_list(coefficients, "the coefficients", V(), 2);
        V s = require_number_list(sds, "the input standard deviations", len(a), 1);
        std::vector<V> as = a.items(), ss = s.items();
        bool not_positive = false;
        for (const V& si : ss) not_positive = (si <= V(0)) || not_positive;
        if (not_positive) raise_value("input standard deviations must be positive");
        std::vector<V> p;
        for (size_t i = 0; i < as.size(); ++i) p.push_back(pow(as[i] * ss[i], V(2)));
        V var = fsum(p);
        bool varies = false;
        for (const V& ai : as) varies = varies || ai != V(0.0);
        std::vector<V> first;
        if (varies && var < V(2.2250738585072014e-308)) {
            // Terms or their squares below the smallest double (coefficients and deviations near
            // 1e-170): the shares from coefficients and deviations scaled by powers of two, the
            // variance the nearest double.
            const V scale_a = power_of_two_scale(as), scale_s = power_of_two_scale(ss);
            std::vector<V> products;
            for (size_t i = 0; i < as.size(); ++i) products.push_back((as[i] * scale_a) * (ss[i] * scale_s));
            V scale = power_of_two_scale(products);
            std::vector<V> scaled;
            for (const V& t : products) scaled.push_back(pow(t * scale, V(2)));
            V total = fsum(scaled);
            for (const V& q : scaled) first.push_back(q / total);
            return V::dict({{"first_order", V::list(std::move(first))}, {"variance", var}});
        }
        if (var == V(0)) raise_value("the model has zero variance");
        for (const V& pi : p) first.push_back(pi / var);
        return V::dict({{"first_order", V::list(std::move(first))}, {"variance", var}});
    });
}

PyResult sobol_indices_ishigami(PyValue args) {
    return run_entry([&] {
        V d(std::move(args));
        V a_in = d["a"], b_in = d["b"];
        V a = require_finite(a_in, "a");
        V b = require_finite(b_in, "b");
        V pi(3.141592653589793);
        V pi4 = pow(pi, V(4));
        V pi8 = pow(pi, V(8));
        V V1 = V(0.5) * pow(V(1) + (b * pi4) / V(5), V(2));
        V V2 = (a * a) / V(8);
        V V13 = (((V(8) * b) * b) * pi8) / V(225);
        V var = (V1 + V2) + V13;
        return V::dict({{"S1", V1 / var},
                        {"S2", V2 / var},
                        {"S3", V(0.0)},
                        {"ST1", (V1 + V13) / var},
                        {"ST2", V2 / var},
                        {"ST3", V13 / var},
                        {"variance", var}});
    });
}

PyResult sobol_indices_interaction_model(PyValue args) {
    return run_entry([&] {
        V d(std::move(args));
        V a1 = d["a1"], a2 = d["a2"], a12 = d["a12"], mean1 = d["mean1"], sd1 = d["sd1"];
        V mean2 = d["mean2"], sd2 = d["sd2"];
        return sobol_indices_interaction_model_body(a1, a2, a12, mean1, sd1, mean2, sd2);
    });
}

PyResult sobol_indices_g_function(PyValue args) {
    return run_entry([&] {
        V d(std::move(args));
        V a_in = d["a"];
        V a = require_number_list(a_in, "the parameters a_i", V(), 1);
        std::vector<V> as = a.items();
        bool negative = false;
        for (const V& ai : as) negative = (ai < V(0)) || negative;
        if (negative) raise_value("the G-function parameters must be >= 0");
        std::vector<V> partial, factors, logs;
        for (const V& ai : as) {
            V s = V(1) + ai;
            // Past 1e150 the square would leave the float range; the quotient form is exact
            // to rounding there.
            partial.push_back(s < V(1e150) ? V(1) / (V(3) * pow(s, V(2))) : ((V(1) / s) / s) / V(3));
        }
        for (const V& vi : partial) factors.push_back(V(1) + vi);
        V P = unwrap(quorin::math_prod(V::list(factors).py()));
        // The variance is prod(1 + V_i) - 1; formed as expm1 of the summed log1p terms it
        // keeps full precision when every V_i is tiny, where P - 1 cancels to nothing.
        for (const V& vi : partial) logs.push_back(log1p(vi));
        V var = math("expm1", fsum(logs));
        if (var < V(kSmallestNormal)) return g_function_indices_scaled(as);
        std::vector<V> first, total;
        for (const V& vi : partial) first.push_back(vi / var);
        for (size_t i = 0; i < partial.size(); ++i) {
            total.push_back(((partial[i] * P) / factors[i]) / var);
        }
        return V::dict({{"first_order", V::list(std::move(first))},
                        {"total_order", V::list(std::move(total))},
                        {"variance", var}});
    });
}

}  // namespace bayes
