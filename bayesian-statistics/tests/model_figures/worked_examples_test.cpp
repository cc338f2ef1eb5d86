// Every capability with figures of the model's own, through the figures entry (figures_json): its worked example draws
// its own figures first, and hostile but valid inputs never give a broken figure. Every figure is well-formed SVG
// without a non-finite number that librsvg draws.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "core/request.hpp"
#include "figures/entry.hpp"
#include "lib.hpp"
#include "model_figures/capability_figures.hpp"
#include "model_figures/figure_fixture.hpp"
#include "model_figures/hostile_figure_requests.hpp"
#include "structured_example.hpp"

namespace {

using namespace quorin;
using bayes::figure_test::rasterises;
using bayes::figure_test::well_formed_svg;

// "nan" or "inf" standing alone, as a non-finite number is written.
bool shows_non_finite_word(const std::string& text) {
    for (const char* word : {"nan", "NaN", "inf"}) {
        for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
            const bool letter_before = at > 0 && std::isalpha(static_cast<unsigned char>(text[at - 1]));
            const std::size_t end = at + 3;
            const bool letter_after = end < text.size() && std::isalpha(static_cast<unsigned char>(text[end]));
            if (!letter_before && !letter_after) return true;
        }
    }
    return false;
}

// The figures entry for one request, as the desktop calls it after a solve. The clock is off
// so that a slow machine draws the same figures.
std::vector<Figure> figures_of(const std::string& request) {
    const Engine& engine = bayes::model_engine();
    solve_json(engine, request);
    JsonValue parsed = json_parse(request).value;
    parsed.add("clock", JsonValue::boolean(false));
    const std::string listed = figures_json(engine, json_write(parsed));
    const JsonParsed list = json_parse(listed);
    EXPECT_TRUE(list && list.value.is_array()) << listed.substr(0, 200);
    std::vector<Figure> figures;
    if (!list || !list.value.is_array()) return figures;
    for (const JsonValue& item : list.value.items()) {
        auto text = [&](const char* name) {
            const JsonValue* v = item.find(name);
            EXPECT_TRUE(v && v->is_string()) << name;
            return v && v->is_string() ? v->text() : std::string();
        };
        figures.push_back(Figure{text("slug"), text("kind"), text("title"), text("svg"), text("caption")});
    }
    return figures;
}

void expect_sound(const std::vector<Figure>& figures, const std::string& name) {
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const Figure& f = figures[i];
        SCOPED_TRACE(f.slug);
        EXPECT_TRUE(well_formed_svg(f.svg));
        EXPECT_FALSE(shows_non_finite_word(f.svg));
        EXPECT_FALSE(shows_non_finite_word(f.caption)) << f.caption;
        EXPECT_FALSE(shows_non_finite_word(f.title));
        EXPECT_TRUE(rasterises(f.svg));
        bayes::figure_test::save_png_if_asked(f.svg, name + "-" + std::to_string(i + 1));
    }
}

TEST(ModelFiguresOfWorkedExamples, OwnFiguresFirstAndSound) {
    const Engine& engine = bayes::model_engine();
    for (const std::string_view key : bayes::own_figure_keys()) {
        SCOPED_TRACE(key);
        const Capability* cap = nullptr;
        for (const Capability& c : engine.procedures)
            if (c.key == key) cap = &c;
        ASSERT_TRUE(cap);
        auto request = bayes::structured_example_request(cap->structured_example);
        ASSERT_TRUE(request);
        const auto figures = figures_of(*request);
        ASSERT_FALSE(figures.empty());
        // The model's own figures come before the generic ones, whose slugs hold "-live-".
        const std::string prefix = [&] {
            std::string s(key);
            for (char& ch : s)
                if (ch == '_') ch = '-';
            return s + "-";
        }();
        EXPECT_TRUE(figures.front().slug.starts_with(prefix)) << figures.front().slug;
        EXPECT_EQ(figures.front().slug.find("-live-"), std::string::npos) << figures.front().slug;
        expect_sound(figures, std::string(key));
    }
}

TEST(ModelFiguresOfWorkedExamples, HostileButValidInputs) {
    const auto& requests = bayes::figure_test::kHostileFigureRequests;
    for (std::size_t i = 0; i < std::size(requests); ++i) {
        SCOPED_TRACE(requests[i]);
        expect_sound(figures_of(requests[i]), "hostile-" + std::to_string(i + 1));
    }
}

// Inputs at the edges of the double range that are answered by expansions or rescaled sums rather
// than refused: their figures stay sound around an interval far narrower than its place, or
// weights 600 orders of magnitude apart.
TEST(ModelFiguresOfWorkedExamples, EdgesOfTheDoubleRange) {
    const char* requests[] = {
        R"({"key": "gamma_hdi", "inputs": {"shape": 1e20, "rate": 2, "level": 0.95}})",
        R"({"key": "gamma_hdi", "inputs": {"shape": 1e300, "rate": 2, "level": 0.95}})",
        R"({"key": "gamma_credible_interval", "inputs": {"shape": 1e300, "rate": 1, "level": 0.9}})",
        R"({"key": "gamma_poisson_credible_interval", "inputs": {"shape": 1, "rate": 1, "counts": [9007199254740993], "level": 0.9}})",
        R"({"key": "gamma_poisson_posterior", "inputs": {"shape": 2, "rate": 1e300, "counts": [3, 5, 4]}})",
        R"({"key": "gamma_exponential_posterior", "inputs": {"shape": 2, "rate": 1, "times": [1e300, 1e-300]}})",
        R"({"key": "probability_rate_greater_gamma", "inputs": {"shape1": 1e300, "rate1": 1, "shape2": 5, "rate2": 1}})",
        R"({"key": "control_variate_estimate", "inputs": {"y": [1, 2, 3], "c": [1e-300, 3e-300, 2e-300], "control_mean": 2.5}})",
        R"({"key": "importance_sampling_estimate", "inputs": {"values": [0, 1], "target_density": [0.5, 0.5], "proposal_density": [1e-300, 1e300]}})",
        R"({"key": "normal_inverse_gamma_posterior", "inputs": {"mu0": 0, "kappa0": 1, "alpha0": 2, "beta0": 2, "data": [1, -1], "level": 1e-300}})",
        R"({"key": "welch_satterthwaite_expanded_uncertainty", "inputs": {"uncertainties": [1], "dof": [10], "level": 1e-300}})",
    };
    for (std::size_t i = 0; i < std::size(requests); ++i) {
        SCOPED_TRACE(requests[i]);
        const auto figures = figures_of(requests[i]);
        EXPECT_FALSE(figures.empty());
        expect_sound(figures, "edge-" + std::to_string(i + 1));
    }
}

// Found by fuzzing: the model's own figures straight from the solve, for inputs that once wrote a non-finite
// number. Repeated updating drives two posteriors to 1.976e-323 and below, under the logarithmic axis's ticks.
TEST(ModelFiguresOfWorkedExamples, FoundByFuzzing) {
    const std::pair<const char*, const char*> requests[] = {
        {"discrete_bayes_posterior", R"({"priors": [0.5, 0.3, 0.2], "likelihoods": [2.222224444444444e54, 4, 20.7]})"},
        // A duplicated input whose first value overflows: the solve takes the second, the caption shows both.
        {"beta_credible_interval", R"({"alpha": 3, "beta": 7777e777777777777, "beta": 7.8e29})"},
        // A form feed inside a list typed as text: the caption in the SVG's description must stay XML.
        {"map_gamma_poisson", R"({"shape": 2, "rate": 1, "counts": "05. \f0"})"},
    };
    for (const auto& [key, inputs] : requests) {
        SCOPED_TRACE(inputs);
        auto s = bayes::figure_test::solve_request(key, inputs);
        ASSERT_EQ(s->answer.outcome, "SOLVED");
        const auto figures = bayes::capability_figures(*s->context);
        EXPECT_FALSE(figures.empty());
        expect_sound(figures, std::string("fuzz-") + key);
    }
}

}  // namespace
