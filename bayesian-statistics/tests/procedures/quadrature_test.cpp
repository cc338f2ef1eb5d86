// The Gauss-Hermite rule of src/procedures/quadrature.cpp and the tridiagonal eigen solver under it.
#include "procedures/prelude.hpp"

namespace bayes {
namespace {

// Unpacks a list value into plain doubles, so that the tests can compare whole vectors exactly
// with EXPECT_EQ.
std::vector<double> doubles(const V& list) {
    std::vector<double> out;
    for (const V& x : list.items()) out.push_back(x.float_value());
    return out;
}

// The two vectors run in parallel: weights[i] belongs to nodes[i].
struct Rule {
    std::vector<double> nodes, weights;
};

// Runs the entry for one n. A refusal is recorded as a non-fatal failure and gives an empty Rule,
// so callers must check the sizes before they index into it.
Rule rule(long long n) {
    PyResult r = gauss_hermite_rule(V::dict({{"n", V(n)}}).py());
    EXPECT_EQ(error_text(r), "ok") << "n = " << n;
    if (!r.ok()) return {};
    V d(r.value());
    return {doubles(d["nodes"]), doubles(d["weights"])};
}

// One row of the table: the expected rule for n and how closely the entry has to match it.
struct RuleCase {
    long long n;
    std::vector<double> nodes, weights;
    double relative;  // 0: the 12-digit values themselves
};

// n <= 5 from closed forms; larger n from the Jacobi matrix's eigenvalues computed in
// 60-digit arithmetic and polished on He_n. Far in the tails the double recurrence
// leaves the last of the 12 digits open. gen/procedures_mpmath.py prints the table.
TEST(GaussHermiteRule, NodesAndWeightsAgainstIndependentValues) {
    // The rule integrates against the standard normal density, so the weights sum to 1. For n = 3
    // the nodes are 0 and +-sqrt(3) with weights 2/3 and 1/6, and the variance comes out as 2 *
    // (1/6) * 3 = 1.
    const RuleCase cases[] = {
        {1, {0.0}, {1.0}, 0},
        {2, {-1.0, 1.0}, {0.5, 0.5}, 0},
        {3, {-1.73205080757, 0.0, 1.73205080757}, {0.166666666667, 0.666666666667, 0.166666666667}, 0},
        {4,
         {-2.33441421834, -0.741963784303, 0.741963784303, 2.33441421834},
         {0.0458758547681, 0.454124145232, 0.454124145232, 0.0458758547681},
         0},
        {5,
         {-2.85697001387, -1.35562617997, 0.0, 1.35562617997, 2.85697001387},
         {0.0112574113277, 0.222075922006, 0.533333333333, 0.222075922006, 0.0112574113277},
         0},
        {6,
         {-3.32425743355, -1.88917587775, -0.616706590193, 0.616706590193, 1.88917587775, 3.32425743355},
         {0.00255578440206, 0.0886157460419, 0.408828469556, 0.408828469556, 0.0886157460419, 0.00255578440206},
         2e-12},
        {10,
         {-4.85946282833, -3.58182348355, -2.48432584164, -1.46598909439, -0.484935707515, 0.484935707515,
          1.46598909439, 2.48432584164, 3.58182348355, 4.85946282833},
         {4.31065263072e-06, 0.000758070934312, 0.0191115805008, 0.13548370298, 0.344642334932, 0.344642334932,
          0.13548370298, 0.0191115805008, 0.000758070934312, 4.31065263072e-06},
         2e-12},
        {20,
         {-7.61904854168, -6.51059015701, -5.57873880589, -4.73458133405, -3.94396735066,
          -3.18901481655, -2.45866361117, -1.74524732081, -1.0429453488,  -0.346964157081,
          0.346964157081, 1.0429453488,   1.74524732081,  2.45866361117,  3.18901481655,
          3.94396735066,  4.73458133405,  5.57873880589,  6.51059015701,  7.61904854168},
         {1.25780067244e-13, 2.48206236232e-10, 6.12749025998e-08, 4.40212109023e-06, 0.000128826279962,
          0.00183010313108,  0.0139978374471,   0.061506372064,    0.161739333984,    0.26079306345,
          0.26079306345,     0.161739333984,    0.061506372064,    0.0139978374471,   0.00183010313108,
          0.000128826279962, 4.40212109023e-06, 6.12749025998e-08, 2.48206236232e-10, 1.25780067244e-13},
         5e-12},
        {40,
         {-11.4533778415,  -10.4815605347,  -9.67355636693, -8.94950454386, -8.27894062366, -7.64616376454,
          -7.04173840645,  -6.45942337758,  -5.89480567537, -5.34460544572, -4.80628719209, -4.27782615636,
          -3.75755977617,  -3.244088733,    -2.73620834047, -2.23285921863, -1.73309059063, -1.2360320048,
          -0.740870725286, -0.246832896023, 0.246832896023, 0.740870725286, 1.2360320048,   1.73309059063,
          2.23285921863,   2.73620834047,   3.244088733,    3.75755977617,  4.27782615636,  4.80628719209,
          5.34460544572,   5.89480567537,   6.45942337758,  7.04173840645,  7.64616376454,  8.27894062366,
          8.94950454386,   9.67355636693,   10.4815605347,  11.4533778415},
         {1.46183987387e-29, 4.8204679402e-25,  1.44860943155e-21, 1.12227520683e-18, 3.38985344325e-16,
          4.9680885292e-14,  4.0376385817e-12,  1.98911852603e-10, 6.32589718855e-09, 1.36034242157e-07,
          2.04889743608e-06, 2.22117714325e-05, 0.000177072928799, 0.0010558790169,   0.00477354488182,
          0.0165378441426,   0.0442745552023,   0.0921765791701,   0.149921111764,    0.191059009662,
          0.191059009662,    0.149921111764,    0.0921765791701,   0.0442745552023,   0.0165378441426,
          0.00477354488182,  0.0010558790169,   0.000177072928799, 2.22117714325e-05, 2.04889743608e-06,
          1.36034242157e-07, 6.32589718855e-09, 1.98911852603e-10, 4.0376385817e-12,  4.9680885292e-14,
          3.38985344325e-16, 1.12227520683e-18, 1.44860943155e-21, 4.8204679402e-25,  1.46183987387e-29},
         2e-11},
    };
    for (const RuleCase& c : cases) {
        // Adds n to each failure message inside the loop, since the assertions below name at most
        // the node.
        SCOPED_TRACE("n = " + std::to_string(c.n));
        Rule r = rule(c.n);
        // Fatal, because the loop indexes the computed vectors by the expected length and rule()
        // returns empty ones on a refusal.
        ASSERT_EQ(r.nodes.size(), c.nodes.size());
        ASSERT_EQ(r.weights.size(), c.weights.size());
        for (size_t i = 0; i < c.nodes.size(); ++i) {
            // Zero is a marker and not a tolerance: the entry rounds to 12 digits, so its doubles
            // must equal the ones parsed from the table's literals.
            if (c.relative == 0) {
                EXPECT_EQ(r.nodes[i], c.nodes[i]) << "node " << i;
                EXPECT_EQ(r.weights[i], c.weights[i]) << "weight " << i;
            } else {
                // The bound is relative because the weights of one row differ so much in size: for
                // n = 40 they run from 1.46e-29 to 0.19, and one absolute bound would say nothing
                // about the smallest.
                kit_test::expect_close(r.nodes[i], c.nodes[i], c.relative);
                kit_test::expect_close(r.weights[i], c.weights[i], c.relative);
            }
        }
    }
}

// Exact symmetry, a middle node of exactly 0, ascending nodes, and the moments of the
// standard normal (1, 1 and 3) for every n the capability accepts.
TEST(GaussHermiteRule, SymmetryAndMomentsForEveryN) {
    // 40 is the largest n the entry accepts; the Refusals test checks that 41 is turned away.
    for (long long n = 1; n <= 40; ++n) {
        SCOPED_TRACE("n = " + std::to_string(n));
        Rule r = rule(n);
        ASSERT_EQ(r.nodes.size(), static_cast<size_t>(n));
        double m0 = 0, m2 = 0, m4 = 0;
        for (long long i = 0; i < n; ++i) {
            // Mirrored entries must agree to the last bit, not just nearly. For odd n the middle
            // index is its own mirror, so this also forces that node to be zero.
            EXPECT_EQ(r.nodes[i], -r.nodes[n - 1 - i]);
            EXPECT_EQ(r.weights[i], r.weights[n - 1 - i]);
            if (i > 0) {
                // Strict order also rules out a node that appears twice.
                EXPECT_LT(r.nodes[i - 1], r.nodes[i]);
            }
            double x2 = r.nodes[i] * r.nodes[i];
            m0 += r.weights[i];
            m2 += r.weights[i] * x2;
            m4 += r.weights[i] * x2 * x2;
        }
        if (n % 2 == 1) {
            EXPECT_EQ(r.nodes[n / 2], 0.0);
        }
        // The bounds widen from 1e-11 to 1e-9 with the power of the node, because the factors x^2
        // and x^4 magnify the rounding of the outer nodes.
        EXPECT_NEAR(m0, 1.0, 1e-11);
        // An n-point Gauss rule is exact up to degree 2n - 1. One node at 0 reaches degree 1 and
        // would give a second moment of 0, so the check starts at n = 2.
        if (n >= 2) {
            EXPECT_NEAR(m2, 1.0, 1e-10);
        }
        // Degree 4 needs 2n - 1 >= 4, hence n >= 3.
        if (n >= 3) {
            EXPECT_NEAR(m4, 3.0, 1e-9);
        }
        // Two nodes at +-1 with weight 0.5 give a fourth moment of 1 instead of 3, the value
        // expected of a rule that is exact only to degree 3.
        if (n == 2) {
            EXPECT_NEAR(m4, 1.0, 1e-12);
        }
    }
}

TEST(GaussHermiteRule, Refusals) {
    // n is a V and not an integer, so that the table can also hold fractions, a NaN, a boolean and
    // a string.
    struct Case {
        V n;
        const char* message;
    };
    // The rows separate three checks. A NaN, a boolean or a string does not count as a finite
    // number; 2.5, 0 and -3 are numbers but not whole ones >= 1; 41 and 1e300 are whole but above
    // the cap. 1e300 does not fit a 64-bit integer, so the cap has to be judged before any
    // narrowing.
    const Case cases[] = {
        {V(0), "the number of nodes must be a whole number >= 1"},
        {V(2.5), "the number of nodes must be a whole number >= 1"},
        {V(-3), "the number of nodes must be a whole number >= 1"},
        {V(41), "at most 40 nodes"},
        {V(1e300), "at most 40 nodes"},
        {V(std::nan("")), "the number of nodes must be a finite number"},
        {V::boolean(true), "the number of nodes must be a finite number"},
        {V::str("3"), "the number of nodes must be a finite number"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(value_error(gauss_hermite_rule(V::dict({{"n", c.n}}).py())), c.message) << format(c.n, "r");
    }
    // 3.0 is taken as 3.
    Rule three = rule(3);
    PyResult r = gauss_hermite_rule(V::dict({{"n", V(3.0)}}).py());
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(doubles(V(r.value())["weights"]), three.weights);
}

// Solves the matrix with diagonal diag and off-diagonal off, which is one entry shorter. guarded
// turns an exception into an error result; the caller then gets an empty vector, which the EXPECT
// tells apart from the valid answer for an empty matrix.
std::vector<double> eigen(std::initializer_list<double> diag, std::initializer_list<double> off) {
    PyResult r = guarded([&] { return symmetric_tridiagonal_eigen(floats(diag), floats(off)); });
    EXPECT_EQ(error_text(r), "ok");
    return r.ok() ? doubles(V(r.value())) : std::vector<double>{};
}

TEST(TridiagonalEigen, EdgeCases) {
    EXPECT_TRUE(eigen({}, {}).empty());
    EXPECT_EQ(eigen({2.5}, {}), std::vector<double>({2.5}));
    // With zero off-diagonals the eigenvalues are the diagonal itself, so this row shows that the
    // result is sorted in ascending order.
    EXPECT_EQ(eigen({3, -1, 2}, {0, 0}), std::vector<double>({-1, 2, 3}));
    // The matrix [[0, 1], [1, 0]] has a zero diagonal, so its eigenvalues -1 and 1 come from the
    // coupling alone.
    std::vector<double> pm = eigen({0, 0}, {1});
    ASSERT_EQ(pm.size(), 2u);
    EXPECT_NEAR(pm[0], -1.0, 1e-15);
    EXPECT_NEAR(pm[1], 1.0, 1e-15);
    // [[2, 1, 0], [1, 2, 1], [0, 1, 2]]: 2 - sqrt(2), 2, 2 + sqrt(2).
    std::vector<double> t = eigen({2, 2, 2}, {1, 1});
    ASSERT_EQ(t.size(), 3u);
    // 1e-15 is tight: doubles near 3.41 are 4.4e-16 apart, so the largest eigenvalue may be off by
    // two steps at most.
    EXPECT_NEAR(t[0], 2 - std::sqrt(2.0), 1e-15);
    EXPECT_NEAR(t[1], 2.0, 1e-15);
    EXPECT_NEAR(t[2], 2 + std::sqrt(2.0), 1e-15);
    // Equal eigenvalues both appear.
    EXPECT_EQ(eigen({1, 1}, {0}), std::vector<double>({1, 1}));
    // A single entry has nothing to couple with, so the NaN comes back as the eigenvalue instead
    // of raising an error as in the next test.
    std::vector<double> nan1 = eigen({std::nan("")}, {});
    ASSERT_EQ(nan1.size(), 1u);
    EXPECT_TRUE(std::isnan(nan1[0]));
}

// With a nonzero off-diagonal the NaN spreads into the iteration, whose convergence test then
// cannot succeed. The solver has to give up with an error rather than loop forever or return NaNs.
TEST(TridiagonalEigen, NanNeverConvergesAndLeavesInputsAlone) {
    V diag = floats({std::nan(""), 0.0});
    V off = floats({1.0});
    PyResult r = guarded([&] { return symmetric_tridiagonal_eigen(diag, off); });
    EXPECT_EQ(kit_test::error_kind(r), "Other");
    EXPECT_EQ(error_text(r).find("ArithmeticError") != std::string::npos, true) << error_text(r);
    // The eigenvalues here are -1 and 1, which differ from the diagonal, so a solver that worked
    // in place on the caller's lists would leave visible changes in d2 or o2.
    V d2 = floats({0.0, 0.0});
    V o2 = floats({1.0});
    ASSERT_TRUE(guarded([&] { return symmetric_tridiagonal_eigen(d2, o2); }).ok());
    EXPECT_EQ(doubles(d2), std::vector<double>({0.0, 0.0}));
    EXPECT_EQ(doubles(o2), std::vector<double>({1.0}));
}
}  // namespace
}  // namespace bayes
