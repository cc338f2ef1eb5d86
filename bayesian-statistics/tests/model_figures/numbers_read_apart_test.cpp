// The numbers of one answer that differ read apart in every heading and caption of its figures,
// the model's own and the generic ones, as they do on its answer card: a gamma highest-density
// interval of shape 1e12, whose limits both read "1e+12" at 4 digits and put themselves 2e6 apart
// beside their width 3.92e6 at 6, and a Laplace approximation of Beta(1e12, 3), whose mode and
// limits all read "1". Expected texts from mpmath: the limits are 1e12 - 1 -+ 1.959964e6 (the gamma
// is normal there to far better than these digits); the mode is 1 - 2/(1e12 + 1), the sd
// 1.41421356237e-12, the limits the mode -+ 1.959964 sd, each cleaned to 12 digits.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "core/request.hpp"
#include "figures/entry.hpp"
#include "lib.hpp"

namespace {

using namespace quorin;

struct Drawn {
    std::string slug, caption;
    std::vector<std::string> headings;  // every text of the heading class
    std::vector<std::string> values;    // every text of the bold class: bar values, panel titles
};

std::vector<Drawn> figures_of(const std::string& request) {
    const Engine& engine = bayes::model_engine();
    EXPECT_TRUE(solve_json(engine, request).starts_with(R"({"outcome":"SOLVED")")) << request;
    const JsonParsed parsed = json_parse(figures_json(engine, request));
    EXPECT_TRUE(parsed && parsed.value.is_array());
    std::vector<Drawn> out;
    if (!parsed || !parsed.value.is_array()) return out;
    const std::regex heading("<text class=\"quorinp-mt\"[^>]*>([^<]*)</text>");
    const std::regex value("<text class=\"quorinp-bt\"[^>]*>([^<]*)</text>");
    for (const JsonValue& f : parsed.value.items()) {
        Drawn d{f.find("slug")->text(), f.find("caption")->text(), {}};
        const std::string& svg = f.find("svg")->text();
        for (auto it = std::sregex_iterator(svg.begin(), svg.end(), heading); it != std::sregex_iterator(); ++it)
            d.headings.push_back((*it)[1]);
        for (auto it = std::sregex_iterator(svg.begin(), svg.end(), value); it != std::sregex_iterator(); ++it)
            d.values.push_back((*it)[1]);
        out.push_back(std::move(d));
    }
    return out;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

bool any_heading(const std::vector<Drawn>& figures, const std::string& part) {
    for (const Drawn& d : figures)
        for (const std::string& h : d.headings)
            if (contains(h, part)) return true;
    return false;
}

bool any_caption(const std::vector<Drawn>& figures, const std::string& part) {
    for (const Drawn& d : figures)
        if (contains(d.caption, part)) return true;
    return false;
}

TEST(NumbersReadApart, GammaHdiOfShape1e12) {
    const std::vector<Drawn> figures =
        figures_of(R"({"key":"gamma_hdi","inputs":{"shape":"1e12","rate":"1","level":"0.95"},"clock":false})");
    ASSERT_GE(figures.size(), 2u);
    for (const Drawn& d : figures) {
        for (const std::string& h : d.headings) {
            EXPECT_FALSE(contains(h, "upper = 1e+12")) << d.slug << ": " << h;
            EXPECT_FALSE(contains(h, ", 1e+12]")) << d.slug << ": " << h;
            EXPECT_FALSE(contains(h, "...")) << d.slug << ": " << h;
        }
        EXPECT_FALSE(contains(d.caption, ", 1e+12]")) << d.slug << ": " << d.caption;
    }
    // The density's heading (too long for its room with the interval's full name) and caption, and
    // the generic figures' answer heading.
    EXPECT_TRUE(any_heading(figures, "interval [9.99998e+11, 1.000002e+12]"));
    EXPECT_TRUE(any_caption(figures, "interval [9.99998e+11, 1.000002e+12], width 3.92e+06;"));
    EXPECT_TRUE(any_caption(figures, "the equal-tailed interval [9.99998e+11, 1.000002e+12] at the same level"));
    EXPECT_TRUE(any_heading(figures, "lower = 9.99998e+11;  upper = 1.000002e+12"));
}

TEST(NumbersReadApart, LaplaceApproximationNear1) {
    const std::vector<Drawn> figures = figures_of(
        R"({"key":"laplace_approximation_beta","inputs":{"alpha":"1e12","beta":"3","level":"0.95"},"clock":false})");
    ASSERT_GE(figures.size(), 2u);
    EXPECT_TRUE(any_heading(figures, "mode 0.999999999998, Laplace sd 1.414e-12"));
    EXPECT_TRUE(any_caption(figures, "the computed Laplace interval [0.999999999995, 1]"));
    // The generic figures' answer heading and the bars' caption list the same texts.
    EXPECT_TRUE(any_heading(figures, "mode = 0.999999999998"));
    EXPECT_TRUE(any_caption(figures, "mode (posterior mode) = 0.999999999998"));
    EXPECT_TRUE(any_caption(figures, "lower (lower limit of the approximate interval) = 0.999999999995"));
    EXPECT_TRUE(any_caption(figures, "upper (upper limit of the approximate interval) = 1."));
    for (const Drawn& d : figures) {
        EXPECT_FALSE(contains(d.caption, "mode (posterior mode) = 1;")) << d.slug << ": " << d.caption;
        // The bars of mode, lower and upper no longer all read "1".
        EXPECT_LE(std::count(d.values.begin(), d.values.end(), "1"), 1) << d.slug;
    }
}

TEST(NumbersReadApart, OrdinaryAnswersKeepTheirTexts) {
    // The worked example Beta(3, 3): every number of it reads apart at 4 digits.
    const std::vector<Drawn> figures = figures_of(
        R"({"key":"laplace_approximation_beta","inputs":{"alpha":"3","beta":"3","level":"0.95"},"clock":false})");
    EXPECT_TRUE(any_heading(figures, "mode 0.5, Laplace sd 0.25"));
    EXPECT_TRUE(any_caption(figures, "the computed Laplace interval [0.01001, 0.99]"));
}

}  // namespace
