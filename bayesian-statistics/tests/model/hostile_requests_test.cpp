// Requests as a hostile user would write them, through the JSON solve of the built-in model:
// every one is answered, none with an internal error, none with a number that cannot be
// shown, none past the limits of the request, the lists or the matrices.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ask/ask.hpp"
#include "base/json.hpp"
#include "core/coerce.hpp"
#include "core/request.hpp"
#include "core/solve.hpp"
#include "lib.hpp"
#include "model/solve_json_fixture.hpp"
#include "structured_example.hpp"

namespace {

using bayes::solve_json_test::solve;
using quorin::JsonValue;

std::string repeat(const std::string& piece, std::size_t n, const std::string& sep) {
    std::string out;
    out.reserve(n * (piece.size() + sep.size()));
    for (std::size_t k = 0; k < n; ++k) {
        if (k) out += sep;
        out += piece;
    }
    return out;
}

std::string outcome_of(const JsonValue& answer) {
    const JsonValue* o = answer.find("outcome");
    return o && o->is_string() ? o->text() : std::string("(none)");
}

std::string message_of(const JsonValue& answer) {
    const JsonValue* m = answer.find("message");
    return m && m->is_string() ? m->text() : std::string();
}

// ---- one request per class, with the answer it must get ----

struct Hostile {
    const char* what;
    std::string request;
    std::string_view outcome;
    std::string message_part;  // must occur in the message
};

std::string req(const std::string& key, const std::string& inputs) {
    return R"({"key":")" + key + R"(","inputs":{)" + inputs + "}}";
}

std::vector<Hostile> hostile_table() {
    using namespace quorin::outcome;
    const std::string extreme = "too extreme to compute with";
    return {
        // Finite inputs whose intermediate values leave the double range: refused with the reason.
        {"3^700 overflows", req("uncertainty_power", R"("x":3,"ux":0.1,"exponent":700)"), kInvalidInput, extreme},
        {"a quotient by 1e-200", req("uncertainty_product_quotient", R"("a":1,"ua":0.1,"b":1e-200,"ub":0.1)"),
         kInvalidInput, extreme},
        // one direction beyond the doubles (null), the other, ln 1e300 - 1/2, answered
        {"sd1 1e-300 squared underflows", req("kl_divergence_normal", R"("mean1":0,"sd1":1e-300,"mean2":0,"sd2":1)"),
         kSolved, ""},
        {"a = 1e200 squared", req("sobol_indices_ishigami", R"("a":1e200,"b":0.1)"), kInvalidInput, extreme},
        {"a product of 2,500 factors 4/3",
         req("sobol_indices_g_function", R"("a":")" + repeat("0", 2500, ",") + R"(")"), kInvalidInput, extreme},
        {"a 1e308 sum of probabilities",
         req("expected_value_decision", R"("payoffs":"[[100, -20], [40, 30]]","probabilities":"1e308, 1e308")"),
         kInvalidInput, ""},
        // A result beyond the largest double is refused rather than written as null.
        {"quantile over rate 5e-324", req("gamma_credible_interval", R"("shape":1,"rate":5e-324,"level":0.9)"),
         kInvalidInput, "comes out infinite"},
        {"odds of a probability of 1", req("probability_to_odds", R"("probability":1)"), kInvalidInput, ""},
        // Sizes: the limits are decided before any element is read.
        {"a list one past its limit",
         req("normal_normal_posterior",
             R"("prior_mean":0,"prior_sd":1,"sigma":1,"data":[)" + repeat("1", 100001, ",") + "]"),
         kInvalidInput, "data: allows at most 100000 entries, got 100001"},
        {"a list text one past its limit",
         req("dirichlet_multinomial_posterior", R"("alpha":")" + repeat("1", 10001, " ") + R"(","counts":"1, 2")"),
         kInvalidInput, "alpha: allows at most 10000 entries, got 10001"},
        {"a matrix one row past its limit",
         req("covariance_propagation_linear", R"("matrix":[)" + repeat("[1]", 101, ",") + R"(],"covariance":[[1]])"),
         kInvalidInput, "matrix: allows at most 100 rows, got 101"},
        {"a matrix row past its limit",
         req("expected_value_decision",
             R"("payoffs":"[[)" + repeat("1", 301, ",") + R"(], [1]]","probabilities":"0.5, 0.5")"),
         kInvalidInput, "payoffs: allows at most 300 entries in a row, got 301"},
        {"more values than a request may hold", "[" + repeat("0", quorin::kRequestMaxValues + 1, ",") + "]",
         kInvalidInput, "the request is too large: it holds more than 1000000 values"},
        {"more bytes than a request may hold", std::string(quorin::kRequestMaxBytes + 1, ' '), kInvalidInput,
         "the request is too large: 16777217 bytes, at most 16777216 are read"},
        // Reading.
        {"an unbalanced matrix",
         req("expected_value_decision", R"("payoffs":"[[1, 2], [3, 4]","probabilities":"0.5, 0.5")"), kInvalidInput,
         "payoffs: the brackets of the matrix do not match"},
        {"a matrix closed too early",
         req("expected_value_decision", R"("payoffs":"[[1, 2]], [3, 4]]","probabilities":"0.5, 0.5")"), kInvalidInput,
         "payoffs: the brackets of the matrix do not match"},
        {"a request that is a list", R"([["key", "beta_hdi"]])", kInvalidInput, "unknown capability ''"},
        {"nesting past the reader's depth", repeat("[", 200, "") + repeat("]", 200, ""), kUnrecognizedFormat,
         "recursion limit exceeded"},
        {"invalid UTF-8 in a key", "{\"key\":\"beta_hdi\xff\",\"inputs\":{}}", kUnrecognizedFormat, "invalid UTF-8"},
        {"a number past the double range", req("beta_hdi", R"("alpha":1e400,"beta":2)"), kInvalidInput, ""},
    };
}

TEST(HostileRequests, EachClassGetsItsAnswer) {
    for (const Hostile& h : hostile_table()) {
        SCOPED_TRACE(h.what);
        const JsonValue answer = solve(h.request);
        EXPECT_EQ(outcome_of(answer), h.outcome) << message_of(answer);
        EXPECT_NE(message_of(answer).find(h.message_part), std::string::npos) << message_of(answer);
    }
}

// Texts of the request come back in messages shortened, not whole.
TEST(HostileRequests, EchoedTextsAreShortened) {
    const std::string huge = std::string(100000, 'x');
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"unknown key", R"({"key":")" + huge + R"(","inputs":{}})"},
        {"unknown input name", req("beta_hdi", "\"" + huge + "\":1")},
        {"number input given a long text", req("beta_hdi", R"("alpha":")" + huge + R"(","beta":2)")},
        {"number input given a long list", req("beta_hdi", R"("alpha":[)" + repeat("1", 50000, ",") + R"(],"beta":2)")},
        {"choice given a long text",
         req("type_b_standard_uncertainty", R"("half_width":1,"distribution":")" + huge + "\"")},
        {"list element a long text",
         req("normal_normal_posterior", R"("prior_mean":0,"prior_sd":1,"sigma":1,"data":[")" + huge + "\"]")},
    };
    for (const auto& [what, request] : cases) {
        SCOPED_TRACE(what);
        const JsonValue answer = solve(request);
        EXPECT_EQ(outcome_of(answer), quorin::outcome::kInvalidInput);
        const std::string message = message_of(answer);
        EXPECT_LT(message.size(), 1000u) << message.substr(0, 200);
        EXPECT_NE(message.find("..."), std::string::npos) << message.substr(0, 200);
    }
}

// ---- every number input of every capability set to an extreme value ----

// The only nulls a solved answer may carry: outputs that are none by design for some inputs
// (a mode or a ratio that does not exist), and the odds and Bayes factors whose infinity is a
// result, each given beside a finite measure.
const std::set<std::pair<std::string, std::string>>& null_by_design() {
    static const std::set<std::pair<std::string, std::string>> kNull = {
        {"map_beta_binomial", "mle"},
        {"normal_inverse_gamma_posterior", "sigma2_mean"},
        {"rule_of_succession", "mle"},
        {"uncertainty_power", "relative_uncertainty"},
        {"bayes_factor_binomial_simple", "bf10"},
        {"bayes_factor_binomial_simple", "bf01"},
        {"bayes_factor_normal_mean", "bf10"},
        {"bayes_factor_normal_mean", "bf01"},
        {"bayes_factor_point_null_binomial", "bf10"},
        {"bayes_factor_point_null_binomial", "bf01"},
        {"posterior_from_bayes_factor", "posterior_odds"},
        {"sequential_test_posterior", "posterior_odds"},
        {"kl_divergence_normal", "kl_1_to_2"},
        {"kl_divergence_normal", "kl_2_to_1"},
        {"kl_divergence_beta", "kl"},
    };
    return kNull;
}

void expect_sound(const std::string& key, const JsonValue& answer) {
    const std::string outcome = outcome_of(answer);
    using namespace quorin::outcome;
    EXPECT_TRUE(outcome == kSolved || outcome == kInvalidInput || outcome == kNeedsInput)
        << outcome << ": " << message_of(answer);
    if (outcome != kSolved) return;
    if (const JsonValue* si = answer.find("si")) {
        for (const JsonValue& pair : si->items()) {
            EXPECT_FALSE(pair.items()[1].is_null());
        }
    }
    if (const JsonValue* values = answer.find("values")) {
        for (const JsonValue& entry : values->items()) {
            const std::string& name = entry.items()[0].text();
            const std::string text = quorin::json_write(entry.items()[1]);
            if (text.find("null") != std::string::npos) {
                EXPECT_TRUE(null_by_design().contains({key, name})) << name << " = " << text;
            }
        }
    }
}

class HostileExtremeInputs : public ::testing::TestWithParam<std::string> {};

TEST_P(HostileExtremeInputs, NoInternalErrorAndNoUnshownNumber) {
    const quorin::Engine& engine = bayes::model_engine();
    const quorin::Capability* cap = nullptr;
    for (const quorin::Capability& c : engine.procedures)
        if (c.key == GetParam()) cap = &c;
    ASSERT_NE(cap, nullptr);
    auto example = bayes::structured_example_request(cap->structured_example);
    ASSERT_TRUE(example);
    const JsonValue base = quorin::json_parse(*example).value;
    const std::vector<std::string> extremes = {"1e308", "-1e308", "5e-324", "-5e-324", "1e-300", "0", "700", "1e15"};
    for (const quorin::InputDecl& d : cap->inputs) {
        if (d.type != "number" && d.type != "integer" && d.type != "vector") continue;
        for (const std::string& x : extremes) {
            JsonValue request = base;
            JsonValue* inputs = request.find("inputs");
            std::string value = x;
            if (d.type == "vector") {
                const JsonValue* given = inputs->find(d.symbol);
                std::size_t n =
                    given ? std::max<std::size_t>(2, std::count(given->text().begin(), given->text().end(), ',') + 1)
                          : 2;
                value = repeat(x, n, ", ");
            }
            inputs->set(d.symbol, JsonValue::string(value));
            SCOPED_TRACE(d.symbol + " = " + value);
            expect_sound(cap->key, solve(quorin::json_write(request)));
        }
    }
}

std::vector<std::string> capability_keys() {
    std::vector<std::string> keys;
    for (const quorin::Capability& c : bayes::model_engine().procedures) keys.push_back(c.key);
    return keys;
}

INSTANTIATE_TEST_SUITE_P(EveryCapability, HostileExtremeInputs, ::testing::ValuesIn(capability_keys()),
                         [](const auto& info) { return info.param; });

// ---- memory running out inside the solve ----

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
// What `answer` returns in a child process whose address space may grow by only `room` bytes,
// or "ended by signal N" when the child did not end normally.
std::string in_child_with_little_memory(std::size_t room, const std::function<std::string()>& answer) {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        long pages = 0;
        if (FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
            std::fclose(f);
        }
        rlimit limit{};
        getrlimit(RLIMIT_AS, &limit);
        limit.rlim_cur = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + room;
        setrlimit(RLIMIT_AS, &limit);
        std::string out;
        try {
            out = answer();
        } catch (...) {
            out = "thrown";
        }
        (void)!write(fds[1], out.data(), std::min<std::size_t>(out.size(), 4096));
        _exit(0);
    }
    close(fds[1]);
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status)) return "ended by signal " + std::to_string(WTERMSIG(status));
    return out;
}
#endif

// A request far larger than the memory left: the allocation fails inside, and the answer is the
// internal-error answer, not an abort.
TEST(HostileRequests, RunningOutOfMemoryIsAnAnswer) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers reserve the address space that the limit would cut";
#else
    const quorin::Engine& engine = bayes::model_engine();
    const std::string request = req("normal_normal_posterior", R"("prior_mean":0,"prior_sd":1,"sigma":1,"data":[)" +
                                                                   repeat("0.123456789", 990000, ",") + "]");
    // Just under the million values a request may hold; read, they take tens of MB, far more than
    // the 4 MB of room plus what heap earlier tests freed (which the child reuses without growing).
    const std::string answer =
        in_child_with_little_memory(4u << 20, [&] { return quorin::solve_json(engine, request); });
    EXPECT_EQ(outcome_of(quorin::json_parse(answer).value), quorin::outcome::kInternalError) << answer;
#endif
}

// With no room to grow at all, a question still gets a reply (whatever it is), never an abort.
TEST(HostileRequests, AQuestionWithoutMemoryIsAnswered) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers reserve the address space that the limit would cut";
#else
    const quorin::Engine& engine = bayes::model_engine();
    const std::string reply = in_child_with_little_memory(0, [&] {
        return quorin::json_write(quorin::ask_question(
            engine, "What is the posterior mean with alpha = 2, beta = 3, 7 successes in 10 trials?"));
    });
    const JsonValue parsed = quorin::json_parse(reply).value;
    EXPECT_TRUE(parsed.is_object()) << reply;
    EXPECT_NE(outcome_of(parsed), "(none)") << reply;
#endif
}

}  // namespace
