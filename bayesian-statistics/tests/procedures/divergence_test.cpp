// The divergences of src/procedures/divergence.cpp and the digamma function the beta form needs.
#include "procedures/prelude.hpp"

namespace bayes {
namespace {

// psi at points below, at and above the shift to 10, against 50-digit values; the series
// is good to a few units in the last place (gen/procedures_mpmath.py prints the table).
TEST(Digamma, AgainstHighPrecisionValues) {
    struct Case {
        double x, psi;
    };
    const Case cases[] = {
        {0.5, -1.9635100260214235}, {1, -0.5772156649015329},  {2, 0.42278433509846713},
        {3.7, 1.1671535393615113},  {9.5, 2.1977378764029494}, {10, 2.251752589066721},
        {25.3, 3.210911380182536},  {100, 4.600161852738087},  {1e-3, -1000.5755719318103},
    };
    for (const Case& c : cases) {
        PyResult r = guarded([&] { return digamma(V(c.x)); });
        ASSERT_TRUE(r.ok());
        kit_test::expect_close(V(r.value()).float_value(), c.psi, 1e-13);
    }
}

// Expected values: gen/closed_forms.py, divergences: the textbook forms in mpmath at 40 digits, rounded
// to the 12 digits the entries keep (the script reads this table and checks every row).
TEST(KlDivergence, StatedCasesAndRefusals) {
    struct Case {
        const char* name;
        PyResult (*entry)(PyValue);
        std::vector<std::pair<std::string_view, V>> args;
        std::vector<std::pair<const char*, double>> outputs;
    };
    const Case cases[] = {
        {"normal worked",
         kl_divergence_normal,
         {{"mean1", V(0)}, {"sd1", V(1)}, {"mean2", V(1)}, {"sd2", V(1)}},
         {{"kl_1_to_2", 0.5}, {"kl_2_to_1", 0.5}}},
        {"normal sd2 2",
         kl_divergence_normal,
         {{"mean1", V(0)}, {"sd1", V(1)}, {"mean2", V(1)}, {"sd2", V(2)}},
         {{"kl_1_to_2", 0.44314718056}, {"kl_2_to_1", 1.30685281944}}},
        {"normal 2 0.5",
         kl_divergence_normal,
         {{"mean1", V(2)}, {"sd1", V(0.5)}, {"mean2", V(0)}, {"sd2", V(1)}},
         {{"kl_1_to_2", 2.31814718056}, {"kl_2_to_1", 8.80685281944}}},
        {"normal identical",
         kl_divergence_normal,
         {{"mean1", V(-3.5)}, {"sd1", V(0.7)}, {"mean2", V(-3.5)}, {"sd2", V(0.7)}},
         {{"kl_1_to_2", 0.0}, {"kl_2_to_1", 0.0}}},
        {"beta worked",
         kl_divergence_beta,
         {{"alpha1", V(2)}, {"beta1", V(1)}, {"alpha2", V(1)}, {"beta2", V(1)}},
         {{"kl", 0.19314718056}}},
        {"beta 8 4",
         kl_divergence_beta,
         {{"alpha1", V(8)}, {"beta1", V(4)}, {"alpha2", V(1)}, {"beta2", V(1)}},
         {{"kl", 0.636613566807}}},
        {"beta 2 2 vs 3 5",
         kl_divergence_beta,
         {{"alpha1", V(2)}, {"beta1", V(2)}, {"alpha2", V(3)}, {"beta2", V(5)}},
         {{"kl", 0.471132452404}}},
        {"beta identical",
         kl_divergence_beta,
         {{"alpha1", V(2.5)}, {"beta1", V(7)}, {"alpha2", V(2.5)}, {"beta2", V(7)}},
         {{"kl", 0.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PyResult r = c.entry(V::dict(c.args).py());
        ASSERT_EQ(error_text(r), "ok");
        std::vector<std::pair<V, V>> items = V(r.value()).dict_items();
        ASSERT_EQ(items.size(), c.outputs.size());
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(format(items[i].first, ""), c.outputs[i].first);
            ASSERT_TRUE(items[i].second.is_float());
            EXPECT_EQ(items[i].second.float_value(), c.outputs[i].second) << c.outputs[i].first;
        }
    }
    auto normal = [](V m1, V s1, V m2, V s2) {
        return value_error(
            kl_divergence_normal(V::dict({{"mean1", m1}, {"sd1", s1}, {"mean2", m2}, {"sd2", s2}}).py()));
    };
    auto beta = [](V a1, V b1, V a2, V b2) {
        return value_error(
            kl_divergence_beta(V::dict({{"alpha1", a1}, {"beta1", b1}, {"alpha2", a2}, {"beta2", b2}}).py()));
    };
    EXPECT_EQ(normal(V(0), V(1), V(1), V(0)), "sd2 must be positive");
    EXPECT_EQ(normal(V(0), V(-1), V::str("x"), V(0)), "mean2 must be a finite number");
    EXPECT_EQ(normal(V(INFINITY), V(-1), V(0), V(0)), "mean1 must be a finite number");
    EXPECT_EQ(normal(V(0), V(0), V(0), V(0)), "sd1 must be positive");
    EXPECT_EQ(beta(V(2), V(0), V(1), V(1)), "beta1 must be positive");
    EXPECT_EQ(beta(V(0), V(0), V(1), V(1)), "alpha1 must be positive");
    EXPECT_EQ(beta(V(1), V(1), V(-1), V(0)), "alpha2 must be positive");
    EXPECT_EQ(beta(V(1), V(1), V(1), V::boolean(false)), "beta2 must be a finite number");
}
// Below a shape of 1 the closed form's terms grow like 1 / shape and cancel; the answer
// keeps its digits (mpmath, 50 digits).
TEST(KlDivergenceBeta, TinyShapes) {
    struct Case {
        double a1, b1, a2, b2, kl;
    } cases[] = {
        {1e-3, 1e-3, 1, 1, 991.40237857123448},     {1e-10, 1e-10, 2e-10, 2e-10, 0.30685281944005469},
        {1e-3, 1, 1e-3, 1e-3, 0.69150344866806919}, {0.5, 1e-12, 0.5, 2e-12, 0.30685281944005469},
        {1e-15, 1e-15, 1, 1, 999999999999963.69},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a1 << ", " << c.b1 << ", " << c.a2 << ", " << c.b2);
        PyResult r = kl_divergence_beta(
            V::dict({{"alpha1", V(c.a1)}, {"beta1", V(c.b1)}, {"alpha2", V(c.a2)}, {"beta2", V(c.b2)}}).py());
        ASSERT_TRUE(r.ok());
        kit_test::expect_close(V(r.value())["kl"], c.kl, 1e-10);
    }
    // A divergence far below 1 is a difference of terms of order 1: it is right to about
    // 1e-16 absolute, not relative.
    PyResult close = kl_divergence_beta(
        V::dict({{"alpha1", V(1e-8)}, {"beta1", V(1.0)}, {"alpha2", V(1e-8)}, {"beta2", V(2.0)}}).py());
    ASSERT_TRUE(close.ok());
    EXPECT_NEAR(V(close.value())["kl"].float_value(), 6.4493405982765749e-9, 1e-15);
}

}  // namespace
}  // namespace bayes
