// ln(sum of w_i exp(v_i)) without overflow: shift by the largest kept value, sum the
// terms exactly.
#include "kit/kit.hpp"

namespace bayes::kit {

V log_sum_exp(const V& values, const V& weights_given) {
    V weights = weights_given;
    if (!weights.truthy()) weights = V::list({V(1.0)}) * len(values);
    std::vector<V> vs = values.items();
    std::vector<V> ws = weights.items();
    size_t n = vs.size() < ws.size() ? vs.size() : ws.size();  // zip stops at the shorter list
    std::vector<V> kept;
    for (size_t i = 0; i < n; ++i) {
        if (V(0) < ws[i]) kept.push_back(vs[i]);
    }
    V m = vmax(V::list(std::move(kept)));  // an empty list fails with the runtime's error
    std::vector<V> terms;
    for (size_t i = 0; i < n; ++i) {
        if (V(0) < ws[i]) terms.push_back(ws[i] * exp(vs[i] - m));
    }
    V s = fsum(terms);
    return m + log(s);
}

}  // namespace bayes::kit
