// Monte Carlo estimators over values the user supplies (nothing is drawn here): plain
// integration with its standard error, the number of draws for a target accuracy,
// importance sampling and control variates.
#include <cmath>

#include "procedures/entry.hpp"
#include "pymath.hpp"
#include "procedures/procedures.hpp"

namespace bayes {

using namespace kit;

PyResult monte_carlo_integration(PyValue args) {
  return run_entry([&] {
    V d(std::move(args));
    V values = d["values"], lower = d["lower"], upper = d["upper"];
    V xs = require_number_list(values, "the function values", V(), 2);
    V a = require_finite(lower, "the lower limit");
    V b = require_finite(upper, "the upper limit");
    if (b <= a) raise_value("the upper limit must exceed the lower limit");
    V n = len(xs);
    V m = mean_of_list(xs);
    std::vector<V> squares;
    for (const V& x : xs.items()) squares.push_back(pow(x - m, V(2)));
    V s = sqrt(fsum(squares) / (n - V(1)));
    V width = b - a;
    return V::dict({{"estimate", width * m},
                    {"standard_error", (width * s) / sqrt(n)},
                    {"n", n}});
  });
}

PyResult monte_carlo_sample_size(PyValue args) {
  return run_entry([&] {
    V d(std::move(args));
    V sigma = d["sigma"], half_width = d["half_width"];
    V level = d.get("level", V());
    V s = require_positive(sigma, "the standard deviation");
    V e = require_positive(half_width, "the half-width");
    V c = credibility_level(level);
    V z = normal_quantile(V(0.5) * (V(1) + c));
    if (z == V(0)) {
      // 1 + c rounded to 1: the level is below about 1.1e-16, where the quantile is
      // c sqrt(pi / 2) to the last bit (the next term is of order c^3).
      z = c * sqrt(V(M_PI) / V(2.0));
    }
    V ratio = (z * s) / e;
    PyResult squared = quorin::py_pow(ratio.py(), V(2).py());
    if (!isfinite(ratio) || !squared.ok()) {
      raise_value(
          "the required number of draws lies beyond the range of numbers: the half-width is "
          "too small against the standard deviation");
    }
    V x = unwrap(std::move(squared));
    V draws = math("ceil", x - V(1e-9));
    return V::dict({{"draws", draws}, {"z", z}, {"standard_error_target", e / z}});
  });
}

V importance_sampling_estimate_body(const V& values, const V& target_density,
                                    const V& proposal_density) {
  V f = require_number_list(values, "the function values", V(), 2);
  V n = len(f);
  V p = require_number_list(target_density, "the target densities", n, 1);
  V q = require_number_list(proposal_density, "the proposal densities", n, 1);
  std::vector<V> fs = f.items(), ps = p.items(), qs = q.items();
  bool q_positive = true, p_nonnegative = true, p_some = false;
  for (const V& qi : qs) q_positive = q_positive && V(0) < qi;
  for (const V& pi : ps) {
    p_nonnegative = p_nonnegative && V(0) <= pi;
    p_some = p_some || V(0) < pi;
  }
  if (!q_positive || !p_nonnegative || !p_some) {
    raise_value("proposal densities must be positive and target densities non-negative (not all zero)");
  }
  std::vector<V> w, wf, ww;
  for (size_t i = 0; i < ps.size(); ++i) w.push_back(ps[i] / qs[i]);
  for (size_t i = 0; i < w.size(); ++i) wf.push_back(w[i] * fs[i]);
  for (const V& wi : w) ww.push_back(wi * wi);
  V sw = fsum(w);
  V swf = fsum(wf);
  return V::dict({{"estimate", swf / sw},
                  {"unnormalized_estimate", swf / n},
                  {"effective_sample_size", (sw * sw) / fsum(ww)}});
}

PyResult importance_sampling_estimate(PyValue args) {
  return run_entry([&] {
    V d(std::move(args));
    V values = d["values"], target = d["target_density"], proposal = d["proposal_density"];
    return importance_sampling_estimate_body(values, target, proposal);
  });
}

V control_variate_estimate_body(const V& y, const V& c, const V& control_mean) {
  V ys = require_number_list(y, "the outputs", V(), 3);
  V cs = require_number_list(c, "the control values", len(ys), 1);
  V mu = require_finite(control_mean, "the known control mean");
  V y_bar = mean_of_list(ys);
  V c_bar = mean_of_list(cs);
  std::vector<V> yv = ys.items(), cv = cs.items();
  std::vector<V> cc, yy, cy;
  for (const V& ci : cv) cc.push_back(pow(ci - c_bar, V(2)));
  for (const V& yi : yv) yy.push_back(pow(yi - y_bar, V(2)));
  V scc = fsum(cc);
  V syy = fsum(yy);
  if (scc == V(0) || syy == V(0)) raise_value("the outputs and the control must both vary");
  for (size_t i = 0; i < yv.size(); ++i) cy.push_back((yv[i] - y_bar) * (cv[i] - c_bar));
  V scy = fsum(cy);
  V b = scy / scc;
  V estimate = y_bar - b * (c_bar - mu);
  // 1 - r^2 is a share of a variance and never negative; an exactly linear relation can
  // leave r^2 a unit in the last place above 1, which is the 0 it stands for.
  V factor = V(1) - (scy * scy) / (scc * syy);
  if (factor < V(0)) factor = V(0.0);
  return V::dict({{"estimate", estimate},
                  {"coefficient", b},
                  {"plain_estimate", y_bar},
                  {"variance_reduction", factor}});
}

PyResult control_variate_estimate(PyValue args) {
  return run_entry([&] {
    V d(std::move(args));
    V y = d["y"], c = d["c"], control_mean = d["control_mean"];
    return control_variate_estimate_body(y, c, control_mean);
  });
}

}  // namespace bayes
