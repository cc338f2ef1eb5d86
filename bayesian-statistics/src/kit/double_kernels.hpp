// The kit's numeric kernels on plain doubles: log-beta, incomplete beta and gamma with
// their constants computed once per distribution, quantiles by safeguarded Newton steps
// on the logarithm of the small tail, and the highest-density intervals.
//
// The value-level operations of kit.hpp are built on these. Work is charged to the
// thread's work budget in bulk (per continued-fraction step, per series term), so that a
// figure sweep with a limit still stops any kernel with "work limit".
#pragma once

#include <cstdint>
#include <optional>

namespace bayes::kit::kernels {

// Spends n units of the calling thread's work budget; throws the work-limit error once
// the limit is passed.
void spend(std::uint64_t n);

// The runtime's lgamma, with its domain and overflow errors.
double lgamma(double x);
// log1p(t) - t without cancellation near 0 (t > -1).
double log1pmx(double t);
// lgamma(z) - ((z - 0.5) ln z - z + 0.5 ln(2 pi)) for z >= 10.
double stirling_correction(double z);
// ln B(a, b): the three lgamma values where that is exact enough, otherwise a form in
// which the large terms cancel analytically.
double log_beta(double a, double b);

// A tail pair (P(X <= x), P(X > x)) and the logarithms of both; the small tail and its
// logarithm are computed directly, never as 1 minus the other.
struct Tails {
    double lower, upper;
    double log_lower, log_upper;
};

// The standard Gamma distribution (rate 1) of shape a > 0.
class Gamma {
public:
    explicit Gamma(double a);
    double a() const { return a_; }
    // a ln x - x - lgamma(a).
    double log_front(double x) const;
    // ln of the density, x > 0.
    double log_pdf(double x) const;
    Tails tails(double x) const;
    double quantile(double p, double q) const;

private:
    double a_, lgamma_a_;
    bool accurate_;
};

// Beta(a, b), a, b > 0.
class Beta {
public:
    Beta(double a, double b);
    double a() const { return a_; }
    double b() const { return b_; }
    double log_beta() const { return log_beta_; }
    // a ln x + b ln y - ln B(a, b), with y = 1 - x given by the caller.
    double log_front(double x, double y) const;
    // ln of the density inside (0, 1); the second form with y = 1 - x given by the caller.
    double log_pdf(double x) const;
    double log_pdf(double x, double y) const;
    // Both tails at x (y = 1 - x); 0 < x < 1.
    Tails tails(double x, double y) const;
    // The quantile: x with P(X <= x) = p and P(X > x) = q, q = 1 - p as accurately as the
    // caller has it; the smaller of the two is the target. `complement`, where given, gets
    // 1 - x as the iteration holds it (all its digits where x lies near 1).
    double quantile(double p, double q, double* complement = nullptr) const;

private:
    // Where one shape is huge and the point lies near the other end, the limit of the
    // distribution: with s the small shape and B = (the huge one) + (s - 1) / 2,
    // W = -B ln(1 - X) is Gamma(s) up to a correction of order 1 / B^2. True when it gives
    // the tails there (as seen from the small shape's end).
    bool limit_tails(double x, double y, Tails& out) const;
    // Where both shapes are huge and the point lies within a few hundredths of the smaller
    // shape's relative spread of the mean: the uniform asymptotic expansion in erfc.
    bool asymptotic_tails(double x, double y, Tails& out) const;
    // For two huge shapes: lambda = a - (a + b) x, the point's distance from the mean in the
    // units of the shapes, formed in double-double from the smaller of x and y.
    double huge_lambda(double x, double y) const;
    // a ln(x / x0) + b ln(y / y0) = a l(-lambda / a) + b l(lambda / b), l(t) = ln(1 + t) - t, for
    // |lambda| below half of each shape.
    double huge_log_ratio(double lambda) const;

    double a_, b_, log_beta_;
    // ln(a B(a, b)) and ln(b B(a, b)) formed without their terms of size ln(1 / shape), where a
    // shape is below kTinyShape (NaN otherwise): the tails of tiny shapes are these to within
    // a few units of their last place, where ln B less ln a keeps only 1e-16 ln(1 / a) of them.
    double log_a_beta_, log_b_beta_;
    bool accurate_;             // shapes large enough for the cancellation-free prefactor
    bool limit_on_b_ = false;   // b is the huge shape
    double limit_scale_ = 0.0;  // B
    std::optional<Gamma> limit_gamma_;
};

// ln Phi(x) of the standard normal distribution, for every x.
double normal_log_cdf(double x);
// z with Phi(z) = p, 1 - Phi(z) = q.
double normal_quantile(double p, double q);
// t with F_nu(t) = p, 1 - F_nu(t) = q.
double student_t_quantile(double p, double q, double nu);
// The half-width of the central interval of mass c, 0 < c < 1: z with P(|Z| <= z) = c for
// the standard normal, and the same for Student t. Exact for tiny c and for c near 1.
double normal_central_quantile(double c);
double student_t_central_quantile(double c, double nu);

struct Interval {
    double lower, upper;
    double width;  // upper - lower, formed from the mass where the limits nearly coincide
};

// Highest-density intervals of level c of Beta(a, b) (a, b > 1) and of the Gamma of shape
// a > 1 and the given rate: F(u) - F(l) = c and f(l) = f(u).
Interval beta_hdi(double a, double b, double c);
Interval gamma_hdi(double a, double c, double rate = 1.0);

}  // namespace bayes::kit::kernels
