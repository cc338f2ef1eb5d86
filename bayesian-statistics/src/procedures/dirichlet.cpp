// The Dirichlet-multinomial model: the conjugate posterior of category probabilities
// and the marginal probability of a count vector.
#include "procedures/entry.hpp"
#include "procedures/overflow.hpp"
#include "procedures/procedures.hpp"

namespace bayes {

using namespace kit;

DirichletInputs require_dirichlet_inputs(const V& concentrations, const V& counts) {
    V c = require_number_list(concentrations, "the prior concentrations", V(), 2);
    V m = len(c);
    V n = require_number_list(counts, "the counts", m, 1);
    bool bad = false;
    for (const V& v : c.items()) bad = (v <= V(0)) || bad;  // all are compared first
    if (bad) raise_value("Dirichlet concentrations must be positive");
    for (const V& v : n.items()) {
        bool flag = v < V(0);
        if (!flag) flag = !(to_int(v) == v);
        bad = flag || bad;
    }
    if (bad) raise_value("counts must be whole numbers >= 0");
    return {c, n};
}

PyResult dirichlet_multinomial_posterior(PyValue args) {
    return run_entry_in_range([&] {
        V d(std::move(args));
        V alpha = d["alpha"], counts = d["counts"];
        auto [a, n] = require_dirichlet_inputs(alpha, counts);
        std::vector<V> as = a.items(), ns = n.items();
        std::vector<V> p;
        for (size_t j = 0; j < as.size() && j < ns.size(); ++j) p.push_back(as[j] + ns[j]);
        V S = fsum(p);
        std::vector<V> means, variances;
        for (const V& pj : p) means.push_back(pj / S);
        for (const V& pj : p) variances.push_back((pj * (S - pj)) / ((S * S) * (S + V(1))));
        return V::dict({{"post_alpha", V::list(p)},
                        {"posterior_means", V::list(std::move(means))},
                        {"posterior_variances", V::list(std::move(variances))}});
    });
}

PyResult dirichlet_multinomial_evidence(PyValue args) {
    return run_entry_in_range([&] {
        V d(std::move(args));
        V alpha = d["alpha"], counts = d["counts"];
        auto [a, n] = require_dirichlet_inputs(alpha, counts);
        V N = fsum(n);
        V A = fsum(a);
        std::vector<V> log_factorials;
        for (const V& nj : n.items()) log_factorials.push_back(lgamma(nj + V(1)));
        // The log of the multinomial coefficient N! / (n_1! ... n_k!).
        V u = lgamma(N + V(1)) - fsum(log_factorials);
        V v = u + lgamma(A);
        V w = v - lgamma(A + N);
        std::vector<V> as = a.items(), ns = n.items();
        std::vector<V> ratios;
        for (size_t j = 0; j < as.size() && j < ns.size(); ++j) {
            ratios.push_back(lgamma(as[j] + ns[j]) - lgamma(as[j]));
        }
        V L = w + fsum(ratios);
        return V::dict({{"probability", exp(L)}, {"log_probability", L}});
    });
}

}  // namespace bayes
