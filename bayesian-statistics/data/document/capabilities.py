"""What people read about each capability of the built-in model.

Every capability has:
    purpose     one or two plain sentences: what it computes and from what
    math        the formula, in the notation of mathtext.py
    conditions  each a formula ("$..." gives the tree and its ASCII text), a (text, formula) pair,
                or prose (no tree)
    question    an example question (default: the pack's first documented question)
    short, standard   explanation templates ({in:x}, {out:y}, {val:z}); absent for five capabilities
    eq          optional: equation runs written out where the plain form must read a set way
Names, symbols, output meanings and worked examples come from the model pack.
"""

MODEL = {
    'id': 'bayesian_statistics',
    'display': 'Bayesian Statistics',
    'field': 'Mathematics & Statistics',
    'summary': 'Bayesian inference and decisions worked out exactly: conjugate updating, credible '
               'intervals, Bayes factors, odds, decision analysis, Monte Carlo estimation, and the '
               'propagation and sensitivity analysis of uncertainty.',
}

TOPICS = [
    ('Bayes factors and model comparison', [
        'bayes_factor_normal_mean', 'bayes_factor_binomial_simple', 'bayes_factor_point_null_binomial',
        'posterior_from_bayes_factor', 'posterior_model_probabilities']),
    ("Bayes' theorem and conditional probability", [
        'bayes_theorem', 'total_probability', 'discrete_bayes_posterior',
        'diagnostic_test_predictive_values', 'sequential_test_posterior']),
    ('Conjugate priors', [
        'beta_binomial_posterior', 'map_beta_binomial', 'beta_binomial_predictive', 'beta_binomial_evidence',
        'rule_of_succession', 'ab_test_probability_beta', 'gamma_poisson_posterior', 'map_gamma_poisson',
        'gamma_poisson_predictive', 'gamma_exponential_posterior', 'probability_rate_greater_gamma',
        'dirichlet_multinomial_posterior', 'dirichlet_multinomial_evidence', 'normal_normal_posterior',
        'normal_normal_summary', 'normal_posterior_predictive', 'normal_inverse_gamma_posterior']),
    ('Credible intervals', [
        'beta_credible_interval', 'beta_hdi', 'beta_binomial_credible_interval',
        'beta_posterior_tail_probability', 'jeffreys_interval', 'gamma_credible_interval', 'gamma_hdi',
        'gamma_poisson_credible_interval']),
    ('Decision analysis', [
        'expected_value_decision', 'bayes_action_minimum_expected_loss', 'expected_value_of_perfect_information',
        'expected_value_of_sample_information', 'decision_criteria_under_uncertainty', 'break_even_probability',
        'treatment_threshold', 'certainty_equivalent_log_utility', 'certainty_equivalent_exponential_utility']),
    ('Information and quadrature for Bayesian computation', [
        'kl_divergence_normal', 'kl_divergence_beta', 'gauss_hermite_rule']),
    ('Monte Carlo estimation', [
        'monte_carlo_integration', 'monte_carlo_sample_size', 'importance_sampling_estimate',
        'control_variate_estimate', 'stratified_sampling_estimate', 'halton_point']),
    ('Odds and likelihood ratios', [
        'probability_to_odds', 'odds_to_probability', 'likelihood_ratios', 'posterior_from_likelihood_ratio']),
    ('Posterior approximation', ['laplace_approximation_beta']),
    ('Prior elicitation', ['beta_prior_from_mean_sd']),
    ('Sensitivity analysis', [
        'sobol_indices_linear_model', 'sobol_indices_interaction_model', 'sobol_indices_ishigami',
        'sobol_indices_g_function', 'morris_elementary_effects']),
    ('Uncertainty propagation', [
        'uncertainty_sum', 'uncertainty_linear_correlated', 'covariance_propagation_linear',
        'uncertainty_product_quotient', 'uncertainty_product_correlated', 'uncertainty_power',
        'uncertainty_power_law', 'uncertainty_function', 'lognormal_propagation',
        'product_of_normals_exact_moments', 'polynomial_of_normal_moments', 'type_b_standard_uncertainty',
        'welch_satterthwaite_expanded_uncertainty', 'inverse_variance_weighted_mean']),
]

CAPS = {}


def cap(key, **fields):
    CAPS[key] = fields


# ---- Bayes factors and model comparison ------------------------------------------------------

cap('bayes_factor_normal_mean',
    purpose='Bayes factor for H1: mu ~ N(mu0, tau^2) against the point null H0: mu = mu0, from the mean '
            'of n normal observations with known standard deviation sigma.',
    math=r'\r{BF}_{10} = \frac{N(\bar{x} \mid \mu_0, \tau^2 + \sigma^2/n)}{N(\bar{x} \mid \mu_0, \sigma^2/n)}'
         r' = \sqrt{\frac{\sigma^2/n}{\sigma^2/n + \tau^2}}\, \r{exp}\left( \frac{z^2}{2} \frac{\tau^2}{\tau^2 + \sigma^2/n} \right)'
         r'\quad z = \frac{\bar{x} - \mu_0}{\sigma/\sqrt{n}}',
    conditions=[r'$\sigma > 0', r'$\tau > 0', r'$n \ge 1', 'normal observations with known sigma'],
    short='The Bayes factor of H1 against H0 is {out:bf10}.',
    standard='A sample mean of {in:sample_mean} (n = {in:n}, sigma = {in:sigma}) gives '
             'BF10 = {out:bf10} for the normal prior with sd {in:prior_sd} around {in:mu0} against the point '
             'null {in:mu0}, so BF01 = {out:bf01}. At prior odds 1 that makes P(H1 | data) = {out:posterior_h1}.')

cap('bayes_factor_binomial_simple',
    purpose='Bayes factor of two simple hypotheses about a success probability, H1: p = p1 against '
            'H0: p = p0, after k successes in n independent trials.',
    math=r'\r{BF}_{10} = \frac{p_1^k (1 - p_1)^{n - k}}{p_0^k (1 - p_0)^{n - k}}',
    conditions=[r'$0 < p_0, p_1 < 1', r'$0 \le k \le n', r'$n \ge 1'],
    short='The Bayes factor of p = {in:p1} against p = {in:p0} is {out:bf10}.',
    standard='With k = {in:successes} and n = {in:trials}, the likelihood under p = {in:p1} is '
             '{out:bf10} times that under p = {in:p0} (log10 BF10 = {out:log10_bf10}). At even prior odds '
             'the probability of H1 becomes {out:posterior_h1}.')

cap('bayes_factor_point_null_binomial',
    purpose='Bayes factor of H1: p ~ Beta(alpha, beta) against the point null H0: p = p0 after k '
            'successes in n trials; the prior under H1 is uniform unless alpha and beta are given.',
    math=r'\r{BF}_{10} = \frac{B(\alpha + k, \beta + n - k) / B(\alpha, \beta)}{p_0^k (1 - p_0)^{n - k}}',
    conditions=[r'$0 < p_0 < 1', r'$\alpha, \beta > 0', r'$0 \le k \le n'],
    short='The data give a Bayes factor of {out:bf10} for a free proportion against p = {in:p0}.',
    standard='With k = {in:successes} and n = {in:trials}, the beta-binomial marginal likelihood '
             'under H1 is {out:bf10} times the binomial likelihood at p = {in:p0}, so BF01 = {out:bf01}. '
             'At prior odds 1, P(H1 | data) = {out:posterior_h1}.')

cap('posterior_from_bayes_factor',
    purpose='Posterior probability of H1 from a Bayes factor BF10 and the prior probability of H1 '
            '(0.5 when none is given): posterior odds are the Bayes factor times the prior odds.',
    math=r'\frac{P(H_1 \mid D)}{P(H_0 \mid D)} = \r{BF}_{10} \frac{\pi}{1 - \pi}\quad '
         r'P(H_1 \mid D) = \frac{\r{BF}_{10}\, \pi}{\r{BF}_{10}\, \pi + 1 - \pi}',
    conditions=[r'$\r{BF}_{10} > 0', (r'0 < prior < 1', r'0 < \pi < 1')],
    short='A Bayes factor of {in:bayes_factor} makes the posterior probability of H1 {out:posterior}.',
    standard='The Bayes factor {in:bayes_factor} turns the prior odds of H1 into posterior odds of '
             '{out:posterior_odds}, so P(H1 | data) = {out:posterior} and P(H0 | data) = {out:posterior_h0}.')

cap('posterior_model_probabilities',
    purpose='Posterior probabilities of several models from their log marginal likelihoods and prior '
            'model probabilities (default equal), computed stably in log space.',
    math=r'P(M_i \mid D) = \frac{P(D \mid M_i)\, P(M_i)}{\sum_{j} P(D \mid M_j)\, P(M_j)}',
    eq=[['P(M', 0], ['i', 2], ['∣ D) = (P(D∣ M', 0], ['i', 2], [')P(M', 0], ['i', 2], ['))/(∑', 0], ['j', 2],
        [' P(D∣ M', 0], ['j', 2], [')P(M', 0], ['j', 2], ['))', 0]],
    conditions=['prior probabilities sum to 1'],
    question='Posterior model probabilities from log marginal likelihoods = [-10, -10, -10].',
    short='The most probable model is {out:best_model} with a posterior probability of {out:best_probability}.',
    # The model's words mended: the most probable model need not have the highest likelihood (its
    # prior counts too), and the others may tie with it (both of the worked example's have 0.5).
    standard='This calculation determines the posterior probability for each competing model by combining their '
             'log evidences with prior probabilities. The result shows that model {out:best_model} has the highest '
             'posterior probability given the data, {out:best_probability}, while the other models have lower or '
             'equal corresponding probabilities derived from the normalized exponential terms.')

# ---- Bayes' theorem and conditional probability ------------------------------------------------

cap('bayes_theorem',
    purpose="Posterior probability P(A | B) from the prior P(A) and the likelihoods P(B | A) and "
            "P(B | not A), with P(B) from the law of total probability.",
    math=r'P(A \mid B) = \frac{P(B \mid A)\, P(A)}{P(B \mid A)\, P(A) + P(B \mid \neg A)\, (1 - P(A))}',
    conditions=[r'$0 \le P(A), P(B \mid A), P(B \mid \neg A) \le 1', r'$P(B) > 0'],
    short='Given B, the probability of A is {out:p_a_given_b}.',
    standard='B occurs with total probability P(B) = {out:p_b}. Of that, the share that comes with A is '
             '{in:p_b_given_a} x {in:p_a} / {out:p_b} = {out:p_a_given_b}, so P(not A | B) = {out:p_not_a_given_b}.')

cap('total_probability',
    purpose='Probability of an event B from a partition A_1, ..., A_k: the sum of P(B | A_i) P(A_i), '
            'with the joint probability of each part.',
    math=r'P(B) = \sum_{i} P(B \mid A_i)\, P(A_i)',
    conditions=[(r'the parts A_i partition the space (priors sum to 1)', r'\sum_{i} P(A_i) = 1'),
                r'$0 \le P(B \mid A_i) \le 1'],
    short='The total probability of B is {out:p_b}.',
    standard='Each part contributes P(B and A_i) = P(B | A_i) P(A_i), that is {out:joint}; together they '
             'give P(B) = {out:p_b}.')

cap('discrete_bayes_posterior',
    purpose='Posterior probabilities of a finite set of hypotheses: each prior times the likelihood of the '
            'data, divided by the evidence; also the most probable hypothesis.',
    math=r'P(H_i \mid D) = \frac{P(D \mid H_i)\, P(H_i)}{\sum_{j} P(D \mid H_j)\, P(H_j)}',
    conditions=[r'$\sum_{i} P(H_i) = 1', r'$P(D \mid H_i) \ge 0', 'one likelihood per hypothesis'],
    short='Hypothesis {out:map_hypothesis} is the most probable afterwards, at {out:map_probability}.',
    standard='The data have evidence P(D) = {out:evidence}. Dividing prior times likelihood by it gives the '
             'posterior {out:posterior}; hypothesis {out:map_hypothesis} is the most probable, at '
             '{out:map_probability}.')

cap('diagnostic_test_predictive_values',
    purpose='Positive and negative predictive values of a diagnostic test from the prevalence, the '
            'sensitivity and the specificity, with the probability of a positive result.',
    math=r'\r{PPV} = \frac{\r{Se}\, \pi}{\r{Se}\, \pi + (1 - \r{Sp})(1 - \pi)}\quad '
         r'\r{NPV} = \frac{\r{Sp}\, (1 - \pi)}{\r{Sp}\, (1 - \pi) + (1 - \r{Se})\, \pi}',
    conditions=[(r'0 <= prevalence, sensitivity, specificity <= 1', r'0 \le \pi, \r{Se}, \r{Sp} \le 1'),
                'both results possible'],
    short='A positive result means the condition with probability {out:ppv}.',
    standard='At prevalence {in:prevalence}, a test with sensitivity {in:sensitivity} and specificity '
             '{in:specificity} is positive with probability {out:p_positive}. A positive result means the '
             'condition with probability {out:ppv} (false discovery rate {out:false_discovery_rate}); a '
             'negative one rules it out with probability {out:npv}.')

cap('sequential_test_posterior',
    purpose='Probability of the condition after several conditionally independent test results (k positive '
            'and m negative), by multiplying the pre-test odds by LR+ for each positive and LR- for each '
            'negative.',
    math=r'\r{odds}_{\r{post}} = \frac{\pi}{1 - \pi} (\r{LR}^+)^k (\r{LR}^-)^m\quad '
         r'\r{LR}^+ = \frac{\r{Se}}{1 - \r{Sp}}\quad \r{LR}^- = \frac{1 - \r{Se}}{\r{Sp}}',
    eq=[['odds', 0], ['post', 2], [' = π/(1-π) (LR', 0], ['+', 1], [')', 0], ['k', 1], [' (LR', 0], ['-', 1],
        [')', 0], ['m', 1]],
    conditions=[(r'0 < prevalence < 1', r'0 < \pi < 1'), 'results conditionally independent given the status'],
    question='Repeated testing: prevalence 0.01, sensitivity 0.9, specificity 0.95, positives = 2, '
             'negatives = 0. Posterior probability of the disease?',
    short='The posterior probability is {out:posterior}, derived from a prevalence of {in:prevalence} and test '
          'results.',
    standard='This calculation determines the updated probability of a condition after processing multiple '
             'independent test results. It begins with the pre-test probability, represented here as '
             '{in:prevalence}, and converts it into odds. For each positive result, the odds are multiplied by the '
             'likelihood ratio for positivity, and for each negative result, they are multiplied by the '
             'likelihood ratio for negativity. The final computed posterior odds are {out:posterior_odds}, which '
             'translate to a posterior probability of {out:posterior}. This method allows clinicians to integrate '
             'cumulative evidence from repeated screenings or diagnostic tests into a single coherent risk '
             'estimate.')

# ---- Conjugate priors --------------------------------------------------------------------------

cap('beta_binomial_posterior',
    purpose='Posterior of a success probability p with a Beta(alpha, beta) prior after k successes in n '
            'binomial trials: the updated beta parameters, its mean, variance and standard deviation.',
    math=r'p \mid k \sim \r{Beta}(\alpha + k, \beta + n - k)\quad '
         r'E[p \mid k] = \frac{\alpha + k}{\alpha + \beta + n}',
    conditions=[r'$\alpha, \beta > 0', r'$0 \le k \le n'],
    short='The posterior is Beta({out:post_alpha}, {out:post_beta}) with mean {out:posterior_mean}.',
    standard='Adding k = {in:successes} to alpha and n - k = {in:trials} - {in:successes} to beta turns the '
             'Beta({in:alpha}, {in:beta}) prior into Beta({out:post_alpha}, {out:post_beta}). '
             'Its mean is {out:posterior_mean} and its standard deviation {out:posterior_sd}.')

cap('map_beta_binomial',
    purpose='The posterior mode (maximum a posteriori estimate) of p after k successes in n trials with a '
            'Beta(alpha, beta) prior, with the maximum-likelihood estimate and the posterior mean for comparison.',
    math=r'\hat{p}_{\r{MAP}} = \frac{\alpha + k - 1}{\alpha + \beta + n - 2}',
    eq=[['p̂', 0], ['MAP', 2], [' = (α + k - 1)/(α + β + n - 2)', 0]],
    conditions=[(r'alpha + k > 1 and beta + n - k > 1 (interior mode)', r'\alpha + k > 1, \beta + n - k > 1')],
    short='The maximum a posteriori estimate for the proportion is {out:map}, compared to the maximum '
          'likelihood estimate of {out:mle} and the posterior mean of {out:posterior_mean}.',
    # The model's words mended: "out of {in:trials} trials" read "out of 1 trials".
    standard='This calculation determines the most probable value of a success rate given observed data and '
             'prior beliefs. Using the number of successes {in:successes} and the number of trials {in:trials} '
             'with prior parameters {in:alpha} and {in:beta}, the algorithm finds the peak of the posterior '
             'distribution. The resulting mode, {out:map}, represents the balance between the empirical frequency '
             '{out:mle} and the prior expectation, while the posterior mean {out:posterior_mean} offers an '
             'alternative average-based estimate.')

cap('beta_binomial_predictive',
    purpose='Probability of exactly j successes in m future trials when the success probability has a '
            'Beta(alpha, beta) distribution, with the cumulative probabilities and the expected count.',
    math=r'P(J = j) = \binom{m}{j} \frac{B(\alpha + j, \beta + m - j)}{B(\alpha, \beta)}\quad '
         r'E[J] = \frac{m \alpha}{\alpha + \beta}',
    conditions=[r'$\alpha, \beta > 0', r'$0 \le j \le m'],
    short='With m = {in:future_trials} future trials, the chance that J = {in:future_successes} is {out:probability}.',
    standard='Averaging the binomial probability over the Beta({in:alpha}, {in:beta}) distribution gives '
             'P(J = {in:future_successes}) = {out:probability} for m = {in:future_trials}; '
             'P(J <= {in:future_successes}) = {out:prob_at_most}, and the expected number of successes is '
             '{out:predictive_mean}.')

cap('beta_binomial_evidence',
    purpose='Marginal likelihood (evidence) of k successes in n trials under a Beta(alpha, beta) prior: the '
            'binomial probability averaged over the prior.',
    math=r'p(k) = \binom{n}{k} \frac{B(\alpha + k, \beta + n - k)}{B(\alpha, \beta)}',
    conditions=[r'$\alpha, \beta > 0', r'$0 \le k \le n'],
    short='The data have marginal likelihood {out:marginal_likelihood}.',
    standard='Averaged over the Beta({in:alpha}, {in:beta}) prior, the data k = {in:successes}, n = {in:trials} '
             'have probability {out:marginal_likelihood} (natural log {out:log_marginal_likelihood}).')

cap('rule_of_succession',
    purpose="Laplace's estimate of the probability that the next trial succeeds after k successes in n "
            "trials: the posterior mean under a uniform prior.",
    math=r'P(\r{next success}) = \frac{k + 1}{n + 2}',
    eq=[['P(next success) = (k+1)/(n+2)', 0]],
    conditions=[r'$0 \le k \le n', 'uniform Beta(1, 1) prior'],
    question='Rule of succession: 7 successes in 10 trials. Probability the next trial is a success?')

cap('ab_test_probability_beta',
    purpose='Probability that variant B has the higher conversion rate than variant A when the two rates '
            'have independent beta posteriors, computed exactly.',
    math=r'P(p_B > p_A) = \sum_{i=0}^{\alpha_B - 1} '
         r'\frac{B(\alpha_A + i, \beta_A + \beta_B)}{(\beta_B + i)\, B(1 + i, \beta_B)\, B(\alpha_A, \beta_A)}',
    conditions=[r'$\alpha_A, \beta_A, \beta_B > 0', (r'alpha_B a whole number >= 1', r'\alpha_B \in \{1, 2, 3, \dots\}'),
                'independent posteriors'],
    short='B beats A with probability {out:prob_b_greater}.',
    standard='With Beta({in:alpha_a}, {in:beta_a}) for A and Beta({in:alpha_b}, {in:beta_b}) for B, the '
             'rate of B is the higher one with probability {out:prob_b_greater}, and that of A with '
             '{out:prob_a_greater}.')

cap('gamma_poisson_posterior',
    purpose='Posterior of a Poisson rate lambda with a Gamma(shape, rate) prior after counts observed in n '
            'unit intervals: the updated parameters, mean, variance and standard deviation.',
    math=r'\lambda \mid x \sim \r{Gamma}(\alpha + \sum_{i} x_i, \beta + n)\quad '
         r'E[\lambda \mid x] = \frac{\alpha + \sum_{i} x_i}{\beta + n}',
    conditions=[r'$\alpha, \beta > 0', (r'counts whole numbers >= 0', r'x_i \in \{0, 1, 2, \dots\}')],
    short='The posterior is Gamma({out:post_shape}, {out:post_rate}) with mean {out:posterior_mean}.',
    standard='The counts {in:counts} add their sum to the shape and their number to the rate, turning the '
             'Gamma({in:shape}, {in:rate}) prior into Gamma({out:post_shape}, {out:post_rate}). The rate '
             'is about {out:posterior_mean}, with posterior sd {out:posterior_sd}.')

cap('map_gamma_poisson',
    purpose='Most probable value (MAP estimate) of a Poisson rate under a Gamma(shape, rate) prior, beside '
            'the sample mean of the counts and the posterior mean.',
    math=r'\hat{\lambda}_{\r{MAP}} = \frac{\alpha + \sum_{i} x_i - 1}{\beta + n}\quad '
         r'\hat{\lambda}_{\r{MLE}} = \bar{x}',
    conditions=[(r'shape + sum of counts > 1 (interior mode)', r'\alpha + \sum_{i} x_i > 1'), r'$\beta > 0'],
    short='The posterior mode of the rate is {out:map}.',
    standard='With the Gamma({in:shape}, {in:rate}) prior and counts {in:counts}, the posterior mode of the '
             'rate is {out:map}; the counts alone give {out:mle} and the posterior mean is {out:posterior_mean}.')

cap('gamma_poisson_predictive',
    purpose='Probability of k events in the next unit interval when the Poisson rate has a Gamma(shape, '
            'rate) distribution: a negative binomial, with its mean and variance.',
    math=r'P(X = k) = \frac{\Gamma(\alpha + k)}{\Gamma(\alpha)\, k!} '
         r'\left( \frac{\beta}{\beta + 1} \right)^\alpha \left( \frac{1}{\beta + 1} \right)^k',
    eq=[['P(X = k) = (Γ(α + k))/(Γ(α) k!)(β/(β+1))', 0], ['α', 1], ['(1/(β+1))', 0], ['k', 1]],
    conditions=[r'$\alpha, \beta > 0', (r'k whole number >= 0', r'k \in \{0, 1, 2, \dots\}')],
    short='The count in the next interval is {in:events} with probability {out:probability}.',
    standard='Averaging the Poisson probability over the Gamma({in:shape}, {in:rate}) rate gives '
             'P(X = {in:events}) = {out:probability} and P(X <= {in:events}) = {out:prob_at_most}; the '
             'count has mean {out:predictive_mean} and variance {out:predictive_variance}.')

cap('gamma_exponential_posterior',
    purpose='Posterior of the rate of exponential waiting times with a Gamma(shape, rate) prior: the '
            'updated parameters, mean, variance and standard deviation.',
    math=r'\lambda \mid t \sim \r{Gamma}(\alpha + n, \beta + \sum_{i} t_i)\quad '
         r'E[\lambda \mid t] = \frac{\alpha + n}{\beta + \sum_{i} t_i}',
    conditions=[r'$\alpha, \beta > 0', r'$t_i > 0'],
    short='The posterior is Gamma({out:post_shape}, {out:post_rate}) with mean {out:posterior_mean}.',
    standard='The waiting times {in:times} add their number to the shape and their total to the rate, '
             'so the Gamma({in:shape}, {in:rate}) prior becomes Gamma({out:post_shape}, {out:post_rate}), '
             'with mean {out:posterior_mean} and sd {out:posterior_sd}.')

cap('probability_rate_greater_gamma',
    purpose='P(lambda_1 > lambda_2) for independent Gamma(shape, rate) posteriors of two Poisson rates, and '
            'the ratio of their posterior means.',
    math=r'P(\lambda_1 > \lambda_2) = 1 - I_{b_1/(b_1 + b_2)}(a_1, a_2)',
    eq=[['P(λ', 0], ['1', 2], [' > λ', 0], ['2', 2], [') = 1 - I', 0], ['b1/(b1+b2)', 2], ['(a', 0], ['1', 2],
        [', a', 0], ['2', 2], [')', 0]],
    conditions=['all parameters > 0'],
    question='Compare gamma posteriors shape1 = 5, rate1 = 1, shape2 = 5, rate2 = 1.')

cap('dirichlet_multinomial_posterior',
    purpose='Posterior of the category probabilities with a Dirichlet prior after multinomial counts: the '
            'updated concentrations and each probability\'s posterior mean and variance.',
    math=r'\theta \mid n \sim \r{Dir}(\alpha_1 + n_1, \dots, \alpha_K + n_K)\quad '
         r'E[\theta_j] = \frac{\alpha_j + n_j}{A}, \; A = \sum_{i} (\alpha_i + n_i)',
    conditions=[r'$\alpha_j > 0', (r'counts whole numbers >= 0', r'n_j \in \{0, 1, 2, \dots\}'),
                'one count per category'],
    short='The posterior means of the category probabilities are {out:posterior_means}.',
    standard='Adding the counts {in:counts} to the prior concentrations {in:alpha} gives the posterior '
             'Dirichlet {out:post_alpha}; the category probabilities have posterior means '
             '{out:posterior_means}.')

cap('dirichlet_multinomial_evidence',
    purpose='Marginal likelihood of multinomial counts under a Dirichlet prior: the multinomial probability '
            'of the counts averaged over the prior.',
    math=r'P(n \mid \alpha) = \frac{N!}{\prod_{j} n_j!} \frac{\Gamma(A)}{\Gamma(A + N)} '
         r'\prod_{j} \frac{\Gamma(\alpha_j + n_j)}{\Gamma(\alpha_j)}\quad A = \sum_{j} \alpha_j, \; N = \sum_{j} n_j',
    conditions=[r'$\alpha_j > 0', (r'counts whole numbers >= 0', r'n_j \in \{0, 1, 2, \dots\}'),
                'one count per category'],
    short='The counts have marginal probability {out:probability}.',
    standard='Averaged over the Dirichlet prior {in:alpha}, the counts {in:counts} have probability '
             '{out:probability} (natural log {out:log_probability}).')

cap('normal_normal_posterior',
    purpose='Posterior of a normal mean theta with a N(prior mean, prior sd^2) prior, given observations with '
            'known standard deviation sigma.',
    math=r'\frac{1}{\tau_n^2} = \frac{1}{\tau_0^2} + \frac{n}{\sigma^2}\quad '
         r'\mu_n = \tau_n^2 \left( \frac{\mu_0}{\tau_0^2} + \frac{n \bar{x}}{\sigma^2} \right)',
    eq=[['1/τ', 0], ['n', 2], ['2', 1], [' = 1/τ', 0], ['0', 2], ['2', 1], [' + n/σ', 0], ['2', 1], [',    μ', 0],
        ['n', 2], [' = τ', 0], ['n', 2], ['2', 1], ['(μ', 0], ['0', 2], ['/τ', 0], ['0', 2], ['2', 1],
        [' + nx̄/σ', 0], ['2', 1], [')', 0]],
    conditions=[(r'prior sd > 0', r'\tau_0 > 0'), (r'sigma > 0 known', r'\sigma > 0 \t{ known}')],
    question='Normal-normal posterior: prior mean = 10, prior sd = 2, known sigma = 3, data = [12, 9, 14]. '
             'Posterior mean?',
    short='The posterior mean is {out:posterior_mean} and the posterior standard deviation is {out:posterior_sd}.',
    standard='This calculation determines the updated belief about a normal mean given observed data. It combines '
             'the prior information, represented by a mean of {in:prior_mean} and a standard deviation of '
             '{in:prior_sd}, with the evidence from the sample. The result is a posterior distribution '
             'characterized by a mean of {out:posterior_mean} and a standard deviation of {out:posterior_sd}. '
             'This new estimate reflects a precision-weighted average, balancing the strength of the prior '
             'against the reliability of the data, which has a known observation standard deviation of '
             '{in:sigma}.')

cap('normal_normal_summary',
    purpose='Posterior mean, standard deviation, credible interval and shrinkage factor of a normal mean from '
            'the sample mean of n observations with known sigma and a normal prior.',
    math=r'\mu_n = B \mu_0 + (1 - B) \bar{x}, \; B = \frac{\sigma^2/n}{\sigma^2/n + \tau_0^2}\quad '
         r'\mu_n \pm z_{(1+c)/2}\, \tau_n',
    eq=[['μ', 0], ['n', 2], [' = Bμ', 0], ['0', 2], [' + (1-B)x̄, B = (σ', 0], ['2', 1], ['/n)/(σ', 0], ['2', 1],
        ['/n + τ', 0], ['0', 2], ['2', 1], ['),    μ', 0], ['n', 2], [' ± z', 0], ['(1+c)/2', 2], [' τ', 0],
        ['n', 2]],
    conditions=[(r'prior sd > 0', r'\tau_0 > 0'), r'$\sigma > 0', r'$n \ge 1', (r'0 < level < 1', r'0 < c < 1')],
    question='Normal prior with prior mean = 0, prior sd = 1; sample mean = 1 from n = 4 with known sigma = 2. '
             'Posterior mean and 95% credible interval?',
    short='The posterior mean is {out:posterior_mean}, with a credible interval from {out:lower} to {out:upper}.',
    standard='This calculation updates the belief about the population mean using a normal prior and observed data '
             'summarized by the sample mean. The resulting posterior mean, {out:posterior_mean}, represents a '
             'weighted average of the prior mean and the sample mean, determined by the shrinkage factor '
             '{out:shrinkage}. This factor indicates how much weight is given to the prior information versus '
             'the new data. The uncertainty in this estimate is quantified by the posterior standard deviation, '
             '{out:posterior_sd}, which allows for the construction of a credible interval bounded by {out:lower} '
             'and {out:upper}. This interval provides a range of plausible values for the true mean at the '
             'specified credibility level.')

cap('normal_posterior_predictive',
    purpose='Mean, standard deviation and tail probabilities of the next observation in the normal model with '
            'known sigma, after a sample mean of n observations and a normal prior.',
    math=r'Y_{\r{new}} \mid \bar{x} \sim N(\mu_n, \tau_n^2 + \sigma^2)',
    eq=[['Y', 0], ['new', 2], ['∣ x̄ ∼ N(μ', 0], ['n', 2], [', τ', 0], ['n', 2], ['2', 1], [' + σ', 0], ['2', 1],
        [')', 0]],
    conditions=[(r'prior sd > 0', r'\tau_0 > 0'), r'$\sigma > 0', r'$n \ge 1'],
    question='Posterior predictive: prior mean = 0, prior sd = 1, known sigma = 2, sample mean = 1, n = 4. '
             'Probability that the next observation exceeds 0.5?',
    short='The predictive mean is {out:predictive_mean} and the standard deviation is {out:predictive_sd}, '
          'yielding a probability of {out:prob_above} that a new observation exceeds {in:threshold}.',
    standard='This calculation determines the distribution for a future observation by combining the uncertainty '
             'in the estimated mean with the inherent variability of the data. The posterior mean, which serves '
             'as the center of this predictive distribution, is computed as {out:predictive_mean}. This value '
             'reflects a weighted average of the prior belief at {in:prior_mean} and the sample evidence at '
             '{in:sample_mean}. The spread of the prediction, given by the standard deviation {out:predictive_sd}, '
             'accounts for both the precision of the mean estimate and the known noise level {in:sigma}. '
             'Consequently, the probability that the next value falls below the threshold {in:threshold} is '
             '{out:prob_below}, while the chance it exceeds that threshold is {out:prob_above}. These results '
             'allow you to assess the likely range of future outcomes based on current knowledge.')

cap('normal_inverse_gamma_posterior',
    purpose='Conjugate normal-inverse-gamma update for normal data with unknown mean and variance: posterior '
            'parameters, posterior mean of the variance and the Student-t credible interval for the mean.',
    math=r'\beta_n = \beta_0 + \frac{1}{2} \sum (x_i - \bar{x})^2 '
         r'+ \frac{\kappa_0 n (\bar{x} - \mu_0)^2}{2 (\kappa_0 + n)}\quad '
         r'\mu \mid x \sim t_{2 \alpha_n}\left( \mu_n, \frac{\beta_n}{\alpha_n \kappa_n} \right)',
    eq=[['β', 0], ['n', 2], [' = β', 0], ['0', 2], [' + 1/2∑(x', 0], ['i', 2], ['-x̄)', 0], ['2', 1], [' + (κ', 0],
        ['0', 2], [' n(x̄-μ', 0], ['0', 2], [')', 0], ['2', 1], [')/(2(κ', 0], ['0', 2], ['+n)),    μ∣ x ∼ t', 0],
        ['2αn', 2], ['(μ', 0], ['n', 2], [', β', 0], ['n', 2], ['/(α', 0], ['n', 2], ['κ', 0], ['n', 2], ['))', 0]],
    conditions=[(r'kappa0, alpha0, beta0 > 0', r'\kappa_0, \alpha_0, \beta_0 > 0'),
                (r'0 < level < 1', r'0 < c < 1')],
    short='The posterior mean is {out:mu_n}, and the variance expectation is {out:sigma2_mean}, with a credible '
          'interval from {out:lower} to {out:upper}.',
    standard='This update combines prior beliefs about the mean and variance with observed data to produce a joint '
             'posterior distribution. The posterior location of the mean is calculated as {out:mu_n}, reflecting '
             'a weighted average of the prior mean and sample mean. The expected value of the variance is '
             '{out:sigma2_mean}, while the uncertainty in the mean is summarized by a Student t credible interval '
             'spanning from {out:lower} to {out:upper}. These values indicate how the data has shifted the '
             'estimate relative to the initial assumptions.')

# ---- Credible intervals ------------------------------------------------------------------------

LEVEL = (r'0 < level < 1', r'0 < c < 1')

cap('beta_credible_interval',
    purpose='Equal-tailed credible interval of a Beta(alpha, beta) distribution: the quantiles that leave '
            '(1 - level)/2 in each tail, and the median.',
    math=r'\left[ F^{-1}\left( \frac{1 - c}{2} \right), \; F^{-1}\left( \frac{1 + c}{2} \right) \right]\quad '
         r'F = I_x(\alpha, \beta)',
    conditions=[r'$\alpha, \beta > 0', LEVEL],
    short='The central {in:level} interval runs from {out:lower} to {out:upper}.',
    standard='The Beta({in:alpha}, {in:beta}) distribution puts (1 - {in:level})/2 of its mass below '
             '{out:lower} and the same above {out:upper}; its median is {out:median}.')

cap('beta_hdi',
    purpose='Highest-density interval of a unimodal Beta(alpha, beta) distribution: the shortest interval '
            'holding the given probability, whose ends have equal density.',
    math=r'I_u(\alpha, \beta) - I_l(\alpha, \beta) = c, \; f(l) = f(u)',
    conditions=[(r'alpha, beta > 1 (unimodal)', r'\alpha, \beta > 1'), LEVEL],
    short='The {in:level} highest-density interval runs from {out:lower} to {out:upper}.',
    standard='The shortest interval holding probability {in:level} under Beta({in:alpha}, {in:beta}) is '
             '[{out:lower}, {out:upper}], of width {out:width}; the density is the same at both ends.')

cap('beta_binomial_credible_interval',
    purpose='Equal-tailed credible interval for a binomial proportion: the beta prior is updated with k '
            'successes in n trials and the posterior quantiles are taken.',
    math=r'p \mid k \sim \r{Beta}(\alpha + k, \beta + n - k)\quad '
         r'\left[ F^{-1}\left( \frac{1 - c}{2} \right), \; F^{-1}\left( \frac{1 + c}{2} \right) \right]',
    conditions=[r'$\alpha, \beta > 0', r'$0 \le k \le n', LEVEL])

cap('beta_posterior_tail_probability',
    purpose='Posterior probability that a proportion lies above (and below) a threshold c, for a beta prior '
            'updated with optional counts of successes and trials.',
    math=r'P(p > c) = 1 - I_c(\alpha + k, \beta + n - k)',
    conditions=[r'$\alpha, \beta > 0', r'$0 < c < 1', r'$0 \le k \le n'],
    short='The proportion exceeds {in:threshold} with posterior probability {out:prob_above}.',
    standard='Under the Beta({in:alpha}, {in:beta}) prior updated with the counts, the proportion lies above '
             '{in:threshold} with probability {out:prob_above} and below it with {out:prob_below}.')

cap('jeffreys_interval',
    purpose='Jeffreys interval for a binomial proportion: the equal-tailed interval of the posterior under '
            'the Jeffreys prior Beta(1/2, 1/2).',
    math=r'p \mid k \sim \r{Beta}(k + \frac{1}{2}, n - k + \frac{1}{2})\quad '
         r'\left[ F^{-1}\left( \frac{1 - c}{2} \right), \; F^{-1}\left( \frac{1 + c}{2} \right) \right]',
    conditions=[r'$0 \le k \le n', r'$n \ge 1', LEVEL],
    short='The Jeffreys interval runs from {out:lower} to {out:upper}.',
    standard='With k = {in:successes} and n = {in:trials} the Jeffreys posterior '
             'Beta(k + 1/2, n - k + 1/2) has mean {out:posterior_mean}; its central {in:level} interval is '
             '[{out:lower}, {out:upper}].')

cap('gamma_credible_interval',
    purpose='Equal-tailed credible interval of a Gamma(shape, rate) distribution, and its median.',
    math=r'\left[ F^{-1}\left( \frac{1 - c}{2} \right), \; F^{-1}\left( \frac{1 + c}{2} \right) \right]\quad '
         r'F(x) = P(\alpha, \beta x)',
    conditions=[r'$\alpha, \beta > 0', LEVEL],
    short='The central {in:level} interval runs from {out:lower} to {out:upper}.',
    standard='The Gamma({in:shape}, {in:rate}) distribution leaves (1 - {in:level})/2 of its mass below '
             '{out:lower} and the same above {out:upper}; its median is {out:median}.')

cap('gamma_hdi',
    purpose='Highest-density interval of a unimodal Gamma(shape, rate) distribution: the shortest interval '
            'with the given probability, whose ends have equal density.',
    math=r'P(\alpha, \beta u) - P(\alpha, \beta l) = c, \; f(l) = f(u)',
    conditions=[(r'shape > 1 (unimodal)', r'\alpha > 1'), r'$\beta > 0', LEVEL],
    short='The {in:level} highest-density interval runs from {out:lower} to {out:upper}.',
    standard='The shortest interval holding probability {in:level} under Gamma({in:shape}, {in:rate}) is '
             '[{out:lower}, {out:upper}], of width {out:width}.')

cap('gamma_poisson_credible_interval',
    purpose='Equal-tailed credible interval of a Poisson rate after observed counts with a Gamma(shape, rate) '
            'prior.',
    math=r'\left[ \frac{G^{-1}_{\alpha\prime}\left( \frac{1 - c}{2} \right)}{\beta\prime}, \; '
         r'\frac{G^{-1}_{\alpha\prime}\left( \frac{1 + c}{2} \right)}{\beta\prime} \right]',
    eq=[['[(G', 0], ['-1', 1], ["α'", 2], ["((1-c)/2))/(β'), (G", 0], ['-1', 1], ["α'", 2],
        ["((1+c)/2))/(β')]", 0]],
    conditions=[(r'shape, rate > 0', r'\alpha, \beta > 0'),
                (r'counts whole numbers >= 0', r'x_i \in \{0, 1, 2, \dots\}'), LEVEL],
    short='The {out:lower} to {out:upper} range represents the credible interval for the Poisson rate, derived '
          'from a posterior shape of {out:post_shape} and rate of {out:post_rate}.',
    standard='This calculation determines an equal-tailed credible interval for the rate of events in a Poisson '
             'process. It updates a Gamma prior with observed counts to produce a posterior distribution '
             'characterized by a shape of {out:post_shape} and a rate of {out:post_rate}. The resulting interval '
             'spans from {out:lower} to {out:upper}, indicating where the true rate is likely to lie given the '
             'data and prior beliefs.')

# ---- Decision analysis -------------------------------------------------------------------------

cap('expected_value_decision',
    purpose='Expected payoff of each action under the state probabilities, and the action with the highest '
            'expected payoff.',
    math=r'E[a] = \sum_{s} p_s\, u(a, s)\quad a^\ast = \r{arg}\max_{a} E[a]',
    conditions=[r'$\sum_{s} p_s = 1', 'one probability per column'],
    short='Action {out:best_action} is best, with expected payoff {out:best_expected_value}.',
    standard='Weighting each row of payoffs by the probabilities {in:probabilities} gives the expected '
             'values {out:expected_values}; action {out:best_action} has the highest, {out:best_expected_value}.')

cap('bayes_action_minimum_expected_loss',
    purpose='Posterior expected loss of each action under a loss table, and the Bayes action: the one with '
            'the least expected loss (the Bayes risk).',
    math=r'\rho(a) = \sum_{s} L(a, s)\, p(s \mid x)\quad a^\ast = \r{arg}\min_{a} \rho(a)',
    conditions=[r'$\sum_{s} p(s \mid x) = 1'],
    short='Action {out:bayes_action} is the Bayes action, with expected loss {out:bayes_risk}.',
    standard='Weighting each row of losses by the posterior probabilities {in:probabilities} gives the '
             'expected losses {out:expected_losses}; action {out:bayes_action} has the least, '
             '{out:bayes_risk}.')

cap('expected_value_of_perfect_information',
    purpose='Expected value of perfect information: how much more a decision maker expects to earn by '
            'learning the state before acting than by acting on the probabilities alone.',
    math=r'\r{EVPI} = \sum_{s} p_s \max_{a} u(a, s) - \max_{a} \sum_{s} p_s\, u(a, s)',
    conditions=[r'$\sum_{s} p_s = 1'],
    short='Perfect information is worth {out:evpi}.',
    standard='Choosing the best action in each state would earn {out:ev_with_perfect_information} on '
             'average, against {out:best_expected_value} for the best single action, so perfect '
             'information is worth {out:evpi}.')

cap('expected_value_of_sample_information',
    purpose='Expected value of sample information: the gain from seeing an imperfect signal before acting, '
            'by preposterior analysis with Bayes\' theorem for each signal.',
    math=r'\r{EVSI} = \sum_{x} P(x) \max_{a} \sum_{s} u(a, s)\, P(s \mid x) - \max_{a} \sum_{s} u(a, s)\, P(s)',
    conditions=[r'$\sum_{s} P(s) = 1', r'$P(s \mid x) = \frac{P(x \mid s) P(s)}{P(x)}'],
    short='The sample information is worth {out:evsi}.',
    standard='The signals occur with probabilities {out:signal_probabilities}; acting on each (best actions '
             '{out:best_action_per_signal}) earns {out:ev_with_information} on average, against '
             '{out:ev_without_information} without the test, so the information is worth {out:evsi}.')

cap('decision_criteria_under_uncertainty', prose_conditions=True,
    purpose='Chooses an action from a payoff table without probabilities, by the maximin, maximax, Laplace, '
            'minimax regret or Hurwicz criterion.',
    math=r'\r{maximin: } \max_{a} \min_{s} u(a, s)\quad '
         r'\r{Hurwicz: } \max_{a} [\alpha \max_{s} u + (1 - \alpha) \min_{s} u]\quad '
         r"\r{regret } r(a, s) = \max_{a'} u(a', s) - u(a, s)",
    conditions=['0 <= alpha <= 1 for Hurwicz', 'payoffs in one unit, larger is better'],
    short='By the {in:criterion} criterion action {out:best_action} is chosen.',
    standard='Scoring each action by the {in:criterion} criterion gives {out:scores}; action '
             '{out:best_action} is chosen, with criterion value {out:criterion_value}.')

cap('break_even_probability', prose_conditions=True,
    purpose='Probability of state 1 at which two actions have the same expected payoff, and the action '
            'preferred above it.',
    math=r'p^\ast = \frac{u_{22} - u_{12}}{(u_{11} - u_{12}) - (u_{21} - u_{22})}',
    conditions=['a 2 x 2 payoff table', 'a crossing strictly between 0 and 1'],
    short='The two actions break even at P(state 1) = {out:break_even}.',
    standard='The expected-value lines of the two actions cross at P(state 1) = {out:break_even}, where both '
             'expect {out:expected_value_at_break_even}; above it action {out:preferred_above} is preferred.')

cap('treatment_threshold', prose_conditions=True,
    purpose='Probability of a condition above which treating has the smaller expected loss, from the losses '
            'of a false positive and a false negative; with a probability given, the decision.',
    math=r'p^\ast = \frac{L_{\r{FP}}}{L_{\r{FP}} + L_{\r{FN}}}\quad \r{treat if } p > p^\ast',
    conditions=['losses > 0', 'treating removes the loss of a missed condition'],
    short='Treating pays when the probability of the condition exceeds {out:threshold}.',
    standard='Treating and not treating have equal expected losses at p = {out:threshold}; at probability '
             '{in:probability} the decision is to {out:decision}.')

cap('certainty_equivalent_log_utility',
    purpose='Expected logarithmic utility of a gamble over positive wealth levels, its certainty equivalent '
            '(a weighted geometric mean) and the risk premium.',
    math=r'\r{CE} = \r{exp}\left( \sum_{i} p_i \r{ln} x_i \right)\quad \pi = E[x] - \r{CE}',
    conditions=[r'$x_i > 0', r'$\sum_{i} p_i = 1'],
    short='The gamble is worth {out:certainty_equivalent} for certain.',
    standard='With log utility the gamble has expected utility {out:expected_log_utility}, which a sure '
             '{out:certainty_equivalent} matches; against the expected value {out:expected_value} that is a '
             'risk premium of {out:risk_premium}.')

cap('certainty_equivalent_exponential_utility',
    purpose='Expected exponential utility of a gamble with risk tolerance R, its certainty equivalent and the '
            'risk premium.',
    math=r'U(x) = 1 - e^{-x/R}\quad \r{CE} = -R \r{ln} \sum_{i} p_i e^{-x_i/R}',
    conditions=[r'$R > 0', r'$\sum_{i} p_i = 1'],
    short='The gamble is worth {out:certainty_equivalent} for certain.',
    standard='With risk tolerance {in:risk_tolerance} the gamble has expected utility {out:expected_utility}, '
             'which a sure {out:certainty_equivalent} matches; against the expected value '
             '{out:expected_value} that is a risk premium of {out:risk_premium}.')

# ---- Information and quadrature ----------------------------------------------------------------

cap('kl_divergence_normal',
    purpose='Kullback-Leibler divergence between two normal distributions, in both directions, in nats.',
    math=r'\r{KL}(N_1 \| N_2) = \r{ln} \frac{\sigma_2}{\sigma_1} + \frac{\sigma_1^2 + (\mu_1 - \mu_2)^2}{2 \sigma_2^2} - \frac{1}{2}',
    conditions=[r'$\sigma_1, \sigma_2 > 0'],
    short='KL(N1 || N2) is {out:kl_1_to_2} nats.',
    standard='Coding draws of N({in:mean1}, {in:sd1}^2) with N({in:mean2}, {in:sd2}^2) costs '
             '{out:kl_1_to_2} nats on average; the other way round it costs {out:kl_2_to_1}.')

cap('kl_divergence_beta',
    purpose='Kullback-Leibler divergence from one beta distribution to another, in nats.',
    math=r'\r{KL} = \r{ln} \frac{B(\alpha_2, \beta_2)}{B(\alpha_1, \beta_1)} + (\alpha_1 - \alpha_2) \psi(\alpha_1)'
         r' + (\beta_1 - \beta_2) \psi(\beta_1) + (\alpha_2 - \alpha_1 + \beta_2 - \beta_1) \psi(\alpha_1 + \beta_1)',
    conditions=['all parameters > 0'],
    short='The divergence is {out:kl} nats.',
    standard='Coding draws of Beta({in:alpha1}, {in:beta1}) with Beta({in:alpha2}, {in:beta2}) costs '
             '{out:kl} nats on average.')

cap('gauss_hermite_rule',
    purpose='Nodes and weights of the n-point Gauss-Hermite rule for the standard normal distribution, with '
            'which an expectation under any normal is a weighted sum; exact for polynomials of degree up to 2n - 1.',
    math=r'E[f(X)] \approx \sum_{i=1}^{n} w_i f(\mu + \sigma x_i)\quad '
         r'\r{He}_n(x_i) = 0, \; w_i = \frac{n!}{n^2 \r{He}_{n-1}(x_i)^2}',
    conditions=[r'$1 \le n \le 40'])

# ---- Monte Carlo estimation --------------------------------------------------------------------

cap('monte_carlo_integration',
    purpose='Monte Carlo estimate of the integral of f over [a, b] from its values at uniform sample points, '
            'with the standard error of the estimate.',
    math=r'\hat{I} = \frac{b - a}{n} \sum_{i=1}^{n} f(x_i)\quad \r{SE} = \frac{(b - a)\, s}{\sqrt{n}}',
    conditions=[r'$b > a', r'$n \ge 2', r'$x_i \sim U(a, b)'],
    short='The integral is estimated as {out:estimate} (standard error {out:standard_error}).',
    standard='The mean of the {out:n} function values, times the interval length {in:upper} - {in:lower}, '
             'estimates the integral as {out:estimate}, with standard error {out:standard_error}.')

cap('monte_carlo_sample_size',
    purpose='Number of independent Monte Carlo draws needed for a given half-width of the interval around '
            'the estimate, from the standard deviation of one draw.',
    math=r'n = \left\lceil \left( \frac{z_{(1+c)/2}\, \sigma}{E} \right)^2 \right\rceil',
    conditions=[(r'sigma > 0, half-width E > 0', r'\sigma > 0, \; E > 0'), LEVEL],
    short='The number of draws needed is {out:draws}.',
    standard='A half-width of {in:half_width} at level {in:level} needs a standard error of '
             '{out:standard_error_target} (z = {out:z}); with sigma = {in:sigma} the number of draws needed is '
             '{out:draws}.')

cap('importance_sampling_estimate',
    purpose='Importance-sampling estimate of an expectation from draws of a proposal distribution: the '
            'self-normalized and the plain estimate, and the effective sample size of the weights.',
    math=r'w_i = \frac{p(x_i)}{q(x_i)}\quad \hat{\mu} = \frac{\sum_{i} w_i f(x_i)}{\sum_{i} w_i}\quad '
         r'\r{ESS} = \frac{(\sum_{i} w_i)^2}{\sum_{i} w_i^2}',
    conditions=[r'$q(x_i) > 0', (r'p >= 0, not all zero', r'p(x_i) \ge 0\t{, not all zero}')],
    short='The self-normalized estimate is {out:estimate}.',
    standard='Weighting each value by target over proposal density gives the self-normalized estimate '
             '{out:estimate} (plain estimate {out:unnormalized_estimate}); the weights are worth '
             '{out:effective_sample_size} independent draws.')

cap('control_variate_estimate', prose_conditions=True,
    purpose='Monte Carlo estimate improved with a control variate of known mean, using the regression '
            '(optimal) coefficient, and the share of variance that remains.',
    math=r'\hat{\mu} = \bar{y} - b (\bar{c} - \mu_c)\quad b = \frac{\r{cov}(y, c)}{\r{var}(c)}',
    conditions=['at least 3 draws', 'outputs and control vary'],
    short='The control-variate estimate is {out:estimate}.',
    standard='The plain mean {out:plain_estimate} is corrected by b = {out:coefficient} times the control\'s '
             'deviation from its known mean {in:control_mean}, giving {out:estimate}; the variance is cut to '
             'the factor {out:variance_reduction}.')

cap('stratified_sampling_estimate',
    purpose='Stratified estimate of a population mean from stratum weights, means, standard deviations and '
            'sample sizes, with its standard error.',
    math=r'\hat{\mu} = \sum_{h} W_h \bar{y}_h\quad \r{SE} = \sqrt{\sum_{h} \frac{W_h^2 s_h^2}{n_h}}',
    conditions=[r'$\sum_{h} W_h = 1', r'$n_h \ge 1'],
    short='The stratified estimate is {out:estimate} with standard error {out:standard_error}.',
    standard='Weighting the stratum means {in:means} by {in:weights} gives {out:estimate}; the strata\'s '
             'sampling errors combine to a standard error of {out:standard_error}.')

cap('halton_point', prose_conditions=True,
    purpose='A point of the Halton low-discrepancy sequence: in each dimension the radical inverse of the '
            'index in the next prime base.',
    math=r'i = \sum_{k} d_k b^k\quad \phi_b(i) = \sum_{k} d_k b^{-k-1}',
    conditions=['index >= 0', '1 <= dimension <= 20'],
    short='Point {in:index} of the Halton sequence is {out:point}.',
    standard='Reversing the digits of {in:index} in the bases {out:bases} behind the radix point gives the '
             'point {out:point}.')

# ---- Odds and likelihood ratios ----------------------------------------------------------------

cap('probability_to_odds',
    purpose='Odds in favour, odds against and log-odds of a probability.',
    math=r'\r{odds} = \frac{p}{1 - p}\quad \r{logit}\, p = \r{ln} \frac{p}{1 - p}',
    conditions=[r'$0 < p < 1'],
    short='A probability of {in:probability} is odds of {out:odds}.',
    standard='A probability of {in:probability} gives odds of {out:odds} in favour, {out:odds_against} '
             'against, and log-odds {out:log_odds}.')

cap('odds_to_probability',
    purpose='Probability of an event from its odds in favour, and the probability of its complement.',
    math=r'p = \frac{o}{1 + o}',
    conditions=[r'$o \ge 0'],
    short='Odds of {in:odds} mean a probability of {out:probability}.',
    standard='Odds of {in:odds} to 1 put the probability at {in:odds}/(1 + {in:odds}) = {out:probability}, '
             'leaving {out:complement} for the complement.')

cap('likelihood_ratios',
    purpose='Positive and negative likelihood ratios of a diagnostic test and its diagnostic odds ratio, '
            'from the sensitivity and specificity.',
    math=r'\r{LR}^+ = \frac{\r{Se}}{1 - \r{Sp}}\quad \r{LR}^- = \frac{1 - \r{Se}}{\r{Sp}}\quad '
         r'\r{DOR} = \frac{\r{LR}^+}{\r{LR}^-}',
    conditions=[r'$\r{Se} < 1', r'$0 < \r{Sp} < 1'],
    short='A positive result multiplies the odds by {out:lr_positive}.',
    standard='A positive result multiplies the pre-test odds by LR+ = {out:lr_positive} and a negative one '
             'by LR- = {out:lr_negative}; their ratio, the diagnostic odds ratio, is '
             '{out:diagnostic_odds_ratio}.')

cap('posterior_from_likelihood_ratio',
    purpose='Post-test probability from a pre-test probability and a likelihood ratio, through the odds form '
            'of Bayes\' theorem.',
    math=r'\r{odds}_{\r{post}} = \r{LR} \times \frac{p}{1 - p}\quad '
         r'p_{\r{post}} = \frac{\r{odds}_{\r{post}}}{1 + \r{odds}_{\r{post}}}',
    conditions=[r'$0 < p < 1', r'$\r{LR} \ge 0'],
    short='The post-test probability is {out:posterior}.',
    standard='The pre-test probability {in:prior} is odds of {out:prior_odds}; times the likelihood ratio '
             '{in:likelihood_ratio} that is {out:posterior_odds}, a post-test probability of {out:posterior}.')

# ---- Posterior approximation and prior elicitation --------------------------------------------

cap('laplace_approximation_beta',
    purpose='Laplace (normal) approximation of a Beta(alpha, beta) posterior: a normal at the mode with the '
            'curvature of the log density there, and its approximate credible interval.',
    math=r'm = \frac{\alpha - 1}{\alpha + \beta - 2}\quad '
         r'\sigma^2 = \frac{1}{(\alpha - 1)/m^2 + (\beta - 1)/(1 - m)^2}\quad m \pm z_{(1+c)/2}\, \sigma',
    conditions=[(r'alpha, beta > 1 (interior mode)', r'\alpha, \beta > 1 \t{ (interior mode)}'), LEVEL],
    short='The posterior is approximately normal around {out:mode} with sd {out:laplace_sd}.',
    standard='At the mode {out:mode} the log density of Beta({in:alpha}, {in:beta}) curves like a normal with '
             'sd {out:laplace_sd}; that normal gives the approximate interval [{out:lower}, {out:upper}].')

cap('beta_prior_from_mean_sd',
    purpose='Parameters of the beta prior with a given mean and standard deviation, and its prior sample size '
            'alpha + beta.',
    math=r'\alpha = m \left( \frac{m(1 - m)}{s^2} - 1 \right)\quad \beta = (1 - m) \left( \frac{m(1 - m)}{s^2} - 1 \right)',
    conditions=[r'$0 < m < 1', r'$s^2 < m(1 - m)'],
    short='The prior is Beta({out:alpha}, {out:beta}).',
    standard='A beta prior with mean {in:mean} and standard deviation {in:sd} is Beta({out:alpha}, {out:beta}), '
             'with a prior sample size of {out:prior_sample_size}.')

# ---- Sensitivity analysis ----------------------------------------------------------------------

cap('sobol_indices_linear_model', prose_conditions=True,
    purpose='First-order Sobol indices of y = sum a_i x_i with independent inputs of given '
            'standard deviations (S_i = a_i^2 sigma_i^2 / Var y; they sum to 1).',
    math=r'S_i = \frac{a_i^2 \sigma_i^2}{\sum_{j} a_j^2 \sigma_j^2}\quad \r{Var}\, y = \sum_{j} a_j^2 \sigma_j^2',
    conditions=['independent inputs', 'sigma_i > 0'],
    short='The first-order sensitivity indices are {out:first_order}, derived from coefficients '
          '{in:coefficients} and standard deviations {in:sds}.',
    standard='With coefficients {in:coefficients} and standard deviations {in:sds}, the output '
             'variance {out:variance} splits into the terms a_i^2 sigma_i^2; their shares '
             '{out:first_order} are both the first-order and the total indices.')

cap('sobol_indices_interaction_model', prose_conditions=True,
    purpose='First-order, interaction and total Sobol indices of y = a1 x1 + a2 x2 + a12 x1 x2 '
            'with independent normal inputs x1 ~ N(mean1, sd1^2), x2 ~ N(mean2, sd2^2).',
    math=r'V_1 = ((a_1 + a_{12} \mu_2) \sigma_1)^2, \; V_2 = ((a_2 + a_{12} \mu_1) \sigma_2)^2, \; '
         r'V_{12} = (a_{12} \sigma_1 \sigma_2)^2\quad S_i = \frac{V_i}{V}, \; S_{T1} = \frac{V_1 + V_{12}}{V}',
    conditions=['independent normal inputs'])

cap('sobol_indices_ishigami',
    purpose='Exact first-order and total Sobol indices and the variance of the Ishigami test '
            'function f = sin x1 + a sin^2 x2 + b x3^4 sin x1 with x_i uniform on [-pi, pi].',
    math=r'V_1 = \frac{1}{2} \left( 1 + \frac{b \pi^4}{5} \right)^2, \; V_2 = \frac{a^2}{8}, \; '
         r'V_{13} = \frac{8 b^2 \pi^8}{225}\quad V = V_1 + V_2 + V_{13}',
    conditions=[(r'inputs independent uniform on [-pi, pi]', r'x_i \sim U(-\pi, \pi)')],
    short='The total variance of the Ishigami function is {out:variance}, with first-order Sobol '
          'indices S1 equal to {out:S1}, S2 equal to {out:S2}, and S3 equal to {out:S3}.',
    standard='With a = {in:a} and b = {in:b} the variance {out:variance} splits into first-order '
             'shares {out:S1}, {out:S2} and {out:S3}; with their interactions the total indices '
             'are {out:ST1}, {out:ST2} and {out:ST3}.')

cap('sobol_indices_g_function', prose_conditions=True,
    purpose='Exact first-order and total Sobol indices and the variance of the G-function prod_i '
            '(|4 x_i - 2| + a_i)/(1 + a_i), x_i uniform on [0, 1].',
    math=r'V_i = \frac{1}{3 (1 + a_i)^2}\quad V = \prod_{i} (1 + V_i) - 1\quad '
         r'S_i = \frac{V_i}{V}, \; S_{Ti} = \frac{V_i \prod_{j \ne i} (1 + V_j)}{V}',
    conditions=['a_i >= 0', 'independent uniform inputs'],
    short='The computed first-order index is {out:first_order}, the total index is '
          '{out:total_order}, and the variance is {out:variance}.',
    standard='The function has variance {out:variance}; the first-order indices are '
             '{out:first_order} and the total indices {out:total_order}.')

cap('morris_elementary_effects', prose_conditions=True,
    purpose='Mean, mean absolute value (mu*) and standard deviation of the elementary effects '
            'from one-at-a-time trajectories: in each row, output j+1 is the model at the '
            'previous point with input j raised by delta.',
    math=r'\r{EE}_{\i{ij}} = \frac{y_{i,j} - y_{i,j-1}}{\Delta}\quad \mu_j^\ast = \frac{1}{r} \sum_{i} |\r{EE}_{\i{ij}}|',
    conditions=['at least 2 trajectories', 'delta > 0'],
    short='The screening identified key drivers with a mean absolute elementary effect of '
          '{out:mu_star} and standard deviation {out:sigma}.',
    standard='Along the trajectories the elementary effects of the inputs have mean absolute '
             'values {out:mu_star} and standard deviations {out:sigma}, which show nonlinearity '
             'or interaction.')

# ---- Uncertainty propagation -------------------------------------------------------------------

cap('uncertainty_sum', prose_conditions=True,
    purpose='Value and combined standard uncertainty of y = sum c_i x_i for independent inputs '
            '(default c_i = 1; use -1 for a difference).',
    math=r'y = \sum_{i} c_i x_i\quad u_y = \sqrt{\sum_{i} (c_i u_i)^2}',
    conditions=['independent inputs', 'u_i >= 0'],
    short='The combined value is {out:value} with an uncertainty of {out:uncertainty}.',
    standard='The inputs combine to {out:value}; their uncertainties, scaled by the coefficients,'
             ' add in quadrature to {out:uncertainty}.')

cap('uncertainty_linear_correlated',
    purpose='Combined standard uncertainty of y = sum c_i x_i when the inputs are correlated '
            '(correlation matrix), u_y^2 = sum_ij c_i c_j u_i u_j r_ij.',
    math=r'y = \sum_{i} c_i x_i\quad u_y^2 = \sum_{i} \sum_{j} c_i c_j u_i u_j r_{\i{ij}}',
    conditions=[(r'valid correlation matrix', r'r_{\i{ii}} = 1, \; |r_{\i{ij}}| \le 1')],
    short='The combined standard uncertainty of the output is {out:uncertainty}, calculated from '
          'the input uncertainties and their correlations.',
    standard='The combination is {out:value}; with the correlations the uncertainties combine to '
             '{out:uncertainty} instead of the root sum of squares.')

cap('covariance_propagation_linear',
    purpose='Covariance matrix of the outputs y = A x and their standard uncertainties, given the covariance '
            'matrix of x (first-order propagation with a sensitivity matrix).',
    math=r'\Sigma_y = A \Sigma_x A^\r{T}\quad u(y_k) = \sqrt{(\Sigma_y)_{\i{kk}}}',
    conditions=['covariance symmetric positive semi-definite', 'columns of A = inputs'],
    short='The output covariance matrix {out:output_covariance} and standard uncertainties '
          '{out:uncertainties} are derived from the input covariance {in:covariance} via the '
          'sensitivity matrix {in:matrix}.',
    standard='Propagating the input covariance {in:covariance} through the sensitivity matrix '
             '{in:matrix} gives the output covariance {out:output_covariance}; the square roots '
             "of its diagonal, {out:uncertainties}, are the outputs' standard uncertainties.")

cap('uncertainty_product_quotient', prose_conditions=True,
    purpose='Value and first-order standard uncertainty of a*b and a/b for independent a and b.',
    math=r'\frac{u(ab)}{|ab|} = \frac{u(a/b)}{|a/b|} = '
         r'\sqrt{\left( \frac{u(a)}{a} \right)^2 + \left( \frac{u(b)}{b} \right)^2}',
    conditions=['independent a and b', 'b != 0'],
    short='The product is {out:product} with uncertainty {out:u_product}, and the quotient is '
          '{out:quotient} with uncertainty {out:u_quotient}.',
    standard='The product {out:product} has standard uncertainty {out:u_product} and the quotient '
             '{out:quotient} has {out:u_quotient}: in each the relative uncertainties of a and b add in '
             'quadrature.')

cap('uncertainty_product_correlated',
    purpose='First-order standard uncertainty of a*b and a/b when a and b are correlated with '
            'coefficient rho.',
    math=r'u(ab)^2 = b^2 u_a^2 + a^2 u_b^2 + 2 \rho a b u_a u_b\quad '
         r'u(a/b)^2 = \frac{u_a^2}{b^2} + \frac{a^2 u_b^2}{b^4} - \frac{2 \rho a u_a u_b}{b^3}',
    conditions=[r'$-1 \le \rho \le 1', r'$b \ne 0'],
    short='The standard uncertainty of the product is {out:u_product} and of the quotient is '
          '{out:u_quotient}, accounting for a correlation of {in:rho}.',
    standard='With a = {in:a} (uncertainty {in:ua}), b = {in:b} (uncertainty {in:ub}) and '
             'correlation {in:rho}, the product has standard uncertainty {out:u_product} and the '
             'quotient {out:u_quotient}.')

cap('uncertainty_power',
    purpose='Value, standard uncertainty and relative uncertainty of y = x^n (first order).',
    math=r'u(x^n) = |n x^{n-1}|\, u_x\quad \frac{u(x^n)}{|x^n|} = |n| \frac{u_x}{|x|}',
    conditions=[(r'x > 0 for a non-integer exponent', r'x > 0 \t{ for a non-integer } n'),
                (r'x != 0 for n < 1', r'x \ne 0 \t{ for } n < 1')],
    short='The computed value is {out:value} with an uncertainty of {out:uncertainty}, yielding a'
          ' relative uncertainty of {out:relative_uncertainty}.',
    standard='Raising {in:x} to the power {in:exponent} gives {out:value}; the slope |n x^(n-1)| turns '
             'u(x) = {in:ux} into {out:uncertainty}, a relative uncertainty of {out:relative_uncertainty}.')

cap('uncertainty_power_law', prose_conditions=True,
    purpose='Value and first-order uncertainty of a product of powers of independent positive '
            'inputs (relative uncertainties weighted by the exponents add in quadrature).',
    math=r'y = k \prod_{i} x_i^{p_i}\quad \frac{u_y}{|y|} = \sqrt{\sum_{i} \left( p_i \frac{u_i}{x_i} \right)^2}',
    conditions=['x_i > 0', 'independent inputs'],
    short='The product value is {out:value} with an uncertainty of {out:uncertainty}, yielding a '
          'relative uncertainty of {out:relative_uncertainty}.',
    standard='With k = {val:coefficient}, the values {val:values} and the exponents '
             '{val:exponents}, y = {out:value}; the uncertainties {val:uncertainties}, weighted '
             'by the exponents, add in quadrature to a relative uncertainty of '
             '{out:relative_uncertainty}, so u(y) = {out:uncertainty}.')

cap('uncertainty_function',
    purpose='Value and first-order standard uncertainty of f(x) for exp, ln, log10, sqrt, sin, '
            'cos, tan (x in radians) or 1/x.',
    math=r'u_f = |f\prime(x)|\, u_x',
    conditions=['x inside the function\'s domain', 'angles in radians'],
    short='The function value is {out:value} with a propagated uncertainty of {out:uncertainty}.',
    standard='The function at x is {out:value}; its slope there turns the uncertainty {val:ux} of'
             ' x into {out:uncertainty}.')

cap('lognormal_propagation',
    purpose='Mean and standard deviation of Y = exp(X) for normal X ~ N(mu, sigma^2), exactly '
            '(lognormal) and by first-order propagation, showing the bias of the linear '
            'approximation.',
    math=r'E[e^X] = e^{\mu + \sigma^2/2}\quad \r{SD}[e^X] = e^{\mu + \sigma^2/2} \sqrt{e^{\sigma^2} - 1}\quad '
         r'\r{first order: } e^\mu, \; e^\mu \sigma',
    conditions=[r'$\sigma > 0', r'$X \sim N(\mu, \sigma^2)'],
    short='The exact mean is {out:exact_mean} and the first-order approximation gives '
          '{out:first_order_mean}, showing a difference due to nonlinearity.',
    standard='For X ~ N({in:mu}, {in:sigma}^2), exp(X) has mean {out:exact_mean} and sd {out:exact_sd}; '
             'the first-order approximation gives {out:first_order_mean} and {out:first_order_sd}.')

cap('product_of_normals_exact_moments', prose_conditions=True,
    purpose='Exact moments of XY for independent normal X and Y, compared with first-order '
            'propagation (which misses the sd_x sd_y term).',
    math=r'\r{Var}(XY) = \mu_x^2 \sigma_y^2 + \mu_y^2 \sigma_x^2 + \sigma_x^2 \sigma_y^2',
    conditions=['independent normal inputs'],
    short='The exact mean of the product is {out:exact_mean} and its standard deviation is '
          '{out:exact_sd}, which exceeds the first-order estimate of {out:first_order_sd}.',
    standard='The product has mean {out:exact_mean} and exact sd {out:exact_sd}; the first-order formula, '
             'which drops the sigma_x^2 sigma_y^2 term, gives {out:first_order_sd}.')

cap('polynomial_of_normal_moments',
    purpose='Exact mean, variance and standard deviation of Y = c0 + c1 X + ... + c6 X^6 for X ~ '
            'N(mean, sd^2) (nonlinear uncertainty propagation without linearization).',
    math=r'Y = \sum_{k=0}^{d} c_k X^k\quad X = \mu + \sigma Z, \; E[Z^{2m}] = (2m - 1)!!, \; E[Z^{2m+1}] = 0',
    conditions=[r'$\sigma > 0', r'$d \le 6'],
    short='The exact mean of the polynomial output is {out:mean} and its standard deviation is '
          '{out:sd}.',
    standard='Expanding the polynomial in X = mean + sd Z and taking the moments of the standard '
             'normal Z gives E[Y] = {out:mean} and Var[Y] = {out:variance}, a standard deviation '
             'of {out:sd}.')

cap('type_b_standard_uncertainty', prose_conditions=True,
    purpose='Standard uncertainty of a quantity known only to lie within +/- a, for a '
            'rectangular, triangular or U-shaped (arcsine) distribution.',
    math=r'u = \frac{a}{\sqrt{3}} \t{ (rect.)}, \; \frac{a}{\sqrt{6}} \t{ (tri.)}, \; \frac{a}{\sqrt{2}} \t{ (arcsine)}',
    conditions=['half-width a > 0', 'the quantity lies within +/- a of the stated value'],
    short='The standard uncertainty is {out:standard_uncertainty} derived from the half-width '
          '{in:half_width}.',
    standard='The half-width {in:half_width}, divided by the standard deviation factor of the '
             'assumed distribution, gives the standard uncertainty {out:standard_uncertainty}.')

cap('welch_satterthwaite_expanded_uncertainty',
    purpose='Combined standard uncertainty, Welch-Satterthwaite effective degrees of freedom, the'
            ' Student-t coverage factor and the expanded uncertainty at a stated coverage '
            'probability.',
    math=r'\nu_{\r{eff}} = \frac{u_c^4}{\sum_{i} u_i^4 / \nu_i}\quad U = t_{(1+p)/2, \nu_{\r{eff}}}\, u_c',
    conditions=[(r'components and degrees of freedom > 0', r'u_i, \nu_i > 0'), (r'0 < level < 1', r'0 < p < 1')],
    short='The combined uncertainty is {out:combined_uncertainty}, yielding an expanded '
          'uncertainty of {out:expanded_uncertainty} at the specified coverage level.',
    standard='The components combine to u_c = {out:combined_uncertainty} with {out:effective_dof} effective '
             'degrees of freedom; the coverage factor {out:coverage_factor} makes the expanded uncertainty '
             '{out:expanded_uncertainty}.')

cap('inverse_variance_weighted_mean',
    purpose='Combine measurements of one quantity with different standard uncertainties: weighted'
            ' mean, its uncertainty, chi-square of consistency and Birge ratio (equal to the '
            'posterior under a flat prior).',
    math=r'\bar{x} = \frac{\sum_{i} x_i/u_i^2}{\sum_{i} 1/u_i^2}\quad u = \frac{1}{\sqrt{\sum_{i} 1/u_i^2}}\quad '
         r'R_B = \sqrt{\frac{\chi^2}{n - 1}}',
    conditions=[r'$u_i > 0', r'$n \ge 2'],
    short='The combined estimate is {out:weighted_mean} with an uncertainty of {out:uncertainty},'
          ' derived from {in:values} and {in:uncertainties}.',
    standard='Weighting each value by 1/u^2 gives {out:weighted_mean} with uncertainty '
             '{out:uncertainty}; chi-square {out:chi_square} and Birge ratio {out:birge_ratio} '
             'measure how well the values agree.')
