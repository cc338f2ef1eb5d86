// A solved request of the built-in model and the solve context the figures function gets for
// it, plus the checks every drawn figure must pass (well-formed SVG that librsvg draws).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/solve.hpp"
#include "core/solve_context.hpp"
#include "figures/kit.hpp"
#include "model_figures/capability_figures.hpp"
#include "svg_check.hpp"
#include "text_count.hpp"

namespace bayes::figure_test {

// One request: the key and its inputs as JSON text ({"alpha": 1, "level": 0.9}).
struct Solved {
    std::string key;
    std::vector<quorin::InputEntry> inputs;
    quorin::Answer answer;
    std::unique_ptr<quorin::SolveContext> context;
};

// Solves the request; the context's key may differ from the solved one (`context_key`).
std::unique_ptr<Solved> solve_request(std::string_view key, std::string_view inputs_json,
                                      std::optional<std::string_view> context_key = std::nullopt);

// The inputs of a request as JSON text, for tests that change one before building a context.
std::vector<quorin::InputEntry> inputs_of(std::string_view inputs_json);

using ::well_formed_svg;
// Draws the document with librsvg at its own size; false when it cannot be read or drawn.
bool rasterises(const std::string& svg);
// Writes the PNG and the SVG when KALVOR_FIGURE_PNG_DIR names a folder (for looking at the figures).
void save_png_if_asked(const std::string& svg, const std::string& name);
using ::count_of;
inline bool has(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }
// Expects a well-formed document that librsvg draws.
void expect_drawable(const quorin::Figure& f);

// The model's own figures of a request that is expected to solve, each expected drawable and
// free of "NaN", with the nested solves they took. `drop_number` removes that number from the
// answer before drawing, as if the model had not given it.
struct Drawn {
    std::unique_ptr<Solved> solved;
    std::vector<quorin::Figure> figures;
    std::size_t solves = 0;
};
Drawn draw(std::string_view key, std::string_view inputs, std::string_view drop_number = "");
// The figures' slugs in order.
std::vector<std::string> slugs(const std::vector<quorin::Figure>& figures);
inline std::vector<std::string> slugs(const Drawn& d) { return slugs(d.figures); }

}  // namespace bayes::figure_test

// What the model's figure tests name without qualification: `using namespace` it.
namespace bayes::figure_test::prelude {
using bayes::capability_figures;
using figure_test::count_of;
using figure_test::draw;
using figure_test::Drawn;
using figure_test::expect_drawable;
using figure_test::has;
using figure_test::rasterises;
using figure_test::slugs;
using figure_test::solve_request;
using figure_test::Solved;
using figure_test::well_formed_svg;
using quorin::Figure;
}  // namespace bayes::figure_test::prelude
