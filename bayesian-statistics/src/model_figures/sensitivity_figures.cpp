// Figures of sensitivity analysis: Sobol indices as bars (the linear model also with one more
// input, as the model computes it) and the G-function's inputs beside its computed results.
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "base/utf8.hpp"
#include "figures/plot_panel.hpp"
#include "model_figures/builders.hpp"
#include "model_figures/pieces.hpp"

namespace bayes::figs {

namespace {
// The three bar figures pass this height on; the G-function diagram keeps a smaller one of its
// own.
constexpr double kHeight = 340;
// The limit applies to the inputs as given. The extra input of the second solve comes on top, so
// the chart can hold up to nine groups.
constexpr std::size_t kMostLinearInputs = 8;
// The rows start at y = 98 and lie 20 apart, so four of them end at y = 158. Further inputs or
// results are left out of the boxes without a sign.
constexpr std::size_t kDiagramRows = 4;
// Counted in characters with the dots included: a text of 20 characters keeps its first 15 and
// gains three dots.
constexpr std::size_t kLongestResultText = 18;

// Numbering starts at 1, as in the captions' formulas: prefix "x" with n = 3 gives x1, x2, x3, and
// n = 0 gives an empty list.
std::vector<std::string> numbered_labels(std::string_view prefix, std::size_t n) {
    std::vector<std::string> labels;
    for (std::size_t i = 1; i <= n; ++i) labels.push_back(std::string(prefix) + std::to_string(i));
    return labels;
}

// The chart series hold optional values, so that a place without a bar can be told apart from a
// zero. The linear figure relies on this when it pads the shorter series.
std::vector<std::optional<double>> present_values(const std::vector<double>& values) {
    return {values.begin(), values.end()};
}

// Gives both results or neither, so a caller that has the pair can print the indices and their
// variance together without testing again.
std::optional<std::pair<std::vector<double>, double>> first_order_and_variance(const std::optional<Answer>& answer) {
    if (!answer) return std::nullopt;
    auto first = quorin::answer_number_list(answer->values, "first_order");
    auto variance = quorin::answer_number(*answer, "variance");
    if (!first || !variance) return std::nullopt;
    return std::pair{std::move(*first), *variance};
}

// Reads the number from its JSON text without regard to the locale. A value outside the range of
// double, such as 1e999, gives nullopt.
std::optional<double> json_number(const quorin::JsonValue& v) {
    const std::string& text = v.text();
    double x = 0;
    auto [at, error] = std::from_chars(text.data(), text.data() + text.size(), x, std::chars_format::general);
    // Reading must use up the whole text: "1.5x" stops at the x and is refused instead of passing
    // as 1.5.
    if (error != std::errc() || at != text.data() + text.size()) return std::nullopt;
    return x;
}

// Needs the six indices, the variance and both parameters; if one is missing there is no figure at
// all, because the caption quotes them all.
Slot ishigami_figure(SolveContext& context) {
    auto s1 = output(context, "S1"), s2 = output(context, "S2"), s3 = output(context, "S3");
    auto t1 = output(context, "ST1"), t2 = output(context, "ST2"), t3 = output(context, "ST3");
    if (!s1 || !s2 || !s3 || !t1 || !t2 || !t3) return std::nullopt;
    auto variance = output(context, "variance");
    if (!variance) return std::nullopt;
    // The position within a series ties a value to its label, so both lists must keep the order
    // x1, x2, x3.
    const std::vector<quorin::Series> series{{"first order S", {s1, s2, s3}}, {"total ST", {t1, t2, t3}}};
    const std::string body = quorin::grouped_bar_chart(numbered_labels("x", 3), series, {}, "Input",
                                                       "Share of the output variance", "variance " + f4(*variance));
    auto a = number_input(context, "a"), b = number_input(context, "b");
    if (!a || !b || body.empty()) return std::nullopt;
    const std::string caption = "First- and total-order Sobol indices of the Ishigami function with a = " + f4(*a) +
                                ", b = " + f4(*b) + ", as computed: S = " + vector_text({*s1, *s2, *s3}) +
                                ", ST = " + vector_text({*t1, *t2, *t3}) + ", variance " + f4(*variance) +
                                ". An input whose total index exceeds its first-order one acts through interactions.";
    return quorin::make_figure(context, "bars", "Sobol indices of the Ishigami function", kHeight, caption, body);
}

Slot interaction_figure(SolveContext& context) {
    // These strings serve both as names of the outputs to fetch and as bar labels. Their order
    // also decides which bars the highlight positions below refer to.
    const std::vector<std::string> labels{"S1", "S2", "S12", "ST1", "ST2"};
    std::vector<double> values;
    for (const std::string& label : labels) {
        auto v = output(context, label);
        if (!v) return std::nullopt;
        values.push_back(*v);
    }
    auto variance = output(context, "variance");
    if (!variance) return std::nullopt;
    // Positions 3 and 4, counted from zero, are ST1 and ST2, the total indices that the caption
    // calls highlighted. Reordering the labels means changing these too.
    const std::string body =
        quorin::bar_chart(labels, values, {3, 4}, "Index", "Share of the output variance", "variance " + f4(*variance));
    std::vector<double> inputs;
    // The caption picks these values by position, from inputs[0] for a1 to inputs[6] for sd2, so a
    // name added in the middle shifts the ones after it.
    for (const char* name : {"a1", "a2", "a12", "mean1", "sd1", "mean2", "sd2"}) {
        auto v = number_input(context, name);
        if (!v) return std::nullopt;
        inputs.push_back(*v);
    }
    if (body.empty()) return std::nullopt;
    std::vector<std::string> computed;
    for (std::size_t i = 0; i < labels.size(); ++i) computed.push_back(labels[i] + " = " + f4(values[i]));
    // The square sign follows the standard deviation as text; the number printed is the sd itself,
    // not its square.
    const std::string caption = "Sobol indices of y = a1 x1 + a2 x2 + a12 x1 x2 with a1 = " + f4(inputs[0]) +
                                ", a2 = " + f4(inputs[1]) + ", a12 = " + f4(inputs[2]) + " and inputs x1 ~ N(" +
                                f4(inputs[3]) + ", " + f4(inputs[4]) + "²), x2 ~ N(" + f4(inputs[5]) + ", " +
                                f4(inputs[6]) + "²): computed " + join(computed, ", ") + ", variance " + f4(*variance) +
                                ". Each total index (highlighted) adds the interaction share to the first-order one.";
    return quorin::make_figure(context, "bars", "Main and interaction effects of a two-input model", kHeight, caption,
                               body);
}

// Draws the indices of the given model beside those of a second solve with one more input. The
// second solve is optional: if it fails, the figure shows the given model alone.
Slot linear_model_figure(SolveContext& context) {
    auto coefficients = context.input_vector("coefficients"), sds = context.input_vector("sds");
    auto first = quorin::answer_number_list(context.answer.values, "first_order");
    auto variance = output(context, "variance");
    if (!coefficients || !sds || !first || !variance) return std::nullopt;
    const std::size_t n = coefficients->size();
    // Coefficients, sds and indices belong together by position, so lists of unequal length cannot
    // be labelled and end the figure.
    if (sds->size() != n || first->size() != n || n > kMostLinearInputs) return std::nullopt;

    // Works on copies, because the caption still quotes the vectors as they were given.
    std::vector<double> more_coefficients = *coefficients, more_sds = *sds;
    // In a linear model with independent inputs this one adds (2 · 1.5)² = 9 to the variance. For
    // a single given input with coefficient 1 and sd 1, the variance goes from 1 to 10 and its
    // share from 1 to 0.1.
    more_coefficients.push_back(2.0);
    more_sds.push_back(1.5);
    // Both vectors are replaced in the same call, so the model gets lists of equal length.
    auto added = first_order_and_variance(
        context.solve_again_with({InputEntry{"coefficients", vector_input_value(more_coefficients)},
                                  InputEntry{"sds", vector_input_value(more_sds)}}));
    // An answer of the wrong length would not match the labels, so it is treated like a failed
    // solve.
    if (added && added->first.size() != n + 1) added.reset();

    std::vector<quorin::Series> series{{"given (variance " + f4(*variance) + ")", present_values(*first)}};
    if (added) {
        // The given model has no value for the added input. The empty entry brings its series to n
        // + 1 places, in step with the labels and the second series.
        series[0].values.emplace_back(std::nullopt);
        series.push_back(
            {"with x" + std::to_string(n + 1) + " (variance " + f4(added->second) + ")", present_values(added->first)});
    }
    const std::string body = quorin::grouped_bar_chart(numbered_labels("x", added ? n + 1 : n), series, {}, "Input",
                                                       "First-order index", "share of the output variance");
    if (body.empty()) return std::nullopt;
    // The 2 and 1.5 are written out here as text, so they must be changed together with the values
    // pushed above.
    const std::string added_clause = added ? "; adding an input with coefficient 2 and sd 1.5 gives " +
                                                 vector_text(added->first) + " (variance " + f4(added->second) + ")"
                                           : std::string();
    const std::string caption =
        "First-order Sobol indices of a linear model y = Σ a_i x_i with independent inputs: the coefficients " +
        vector_text(*coefficients) + " with sds " + vector_text(*sds) + " give " + vector_text(*first) + " (variance " +
        f4(*variance) + ")" + added_clause + ". Each index is that input's share of the output variance.";
    return quorin::make_figure(context, "bars", "Variance shares of the inputs of a linear model", kHeight, caption,
                               body);
}
}  // namespace

// The last return takes every key not tested before it, so a new kind of model needs its own test
// above that line.
Slot sobol_figure(SolveContext& context) {
    if (context.key == "sobol_indices_ishigami") return ishigami_figure(context);
    if (context.key == "sobol_indices_interaction_model") return interaction_figure(context);
    return linear_model_figure(context);
}

Slot g_function_figure(SolveContext& context) {
    quorin::Canvas canvas;
    // The same height is passed to make_figure at the end; the two numbers must stay equal.
    canvas.height = 250;
    // The numbers below follow from the boxes' left edges and widths: the left title is centred at
    // 20 + 170 / 2 = 105, the right one at 320 + 180 / 2 = 410, and the arrow runs in the gap from
    // 190 to 320.
    quorin::value_box(canvas, 20, 170);
    quorin::value_box(canvas, 320, 180);
    quorin::plot_outline(canvas.markup, {195, 125, 309, 125});
    canvas.markup += "<path class=\"quorinp-kd\" d=\"M315.0,125.0 L307.0,129.5 L307.0,120.5 Z\"/>";
    quorin::place_label(canvas, "middle", "quorinp-bt", "stated", 105, 60);
    quorin::place_label(canvas, "middle", "quorinp-bt", "computed", 410, 60);
    quorin::place_label(canvas, "middle", "quorinp-lt", "Sobol indices", 255, 115);

    for (std::size_t i = 0; i < context.inputs.size() && i < kDiagramRows; ++i) {
        const std::string& name = context.inputs[i].name;
        std::string value;
        // An input is tried as a list first, then as a number. One that is neither still gets its
        // row, with nothing after the equals sign.
        if (auto list = context.input_vector(name))
            value = vector_text(*list);
        else if (auto x = number_input(context, name))
            value = f4(*x);
        // Each text keeps inside its box, shortened with "..." (the caption has it whole).
        quorin::place_label(canvas, "start", "quorinp-vt", quorin::fitted_text("quorinp-vt", name + " = " + value, 156),
                            30, 98 + 20.0 * i);
    }
    for (std::size_t i = 0; i < context.answer.values.size() && i < kDiagramRows; ++i) {
        const quorin::ValueEntry& entry = context.answer.values[i];
        std::string value;
        if (entry.value.is_number()) {
            auto x = json_number(entry.value);
            // A lone number that cannot be read or is not finite gives up the whole figure, while
            // such an item inside a list is just left out below.
            if (!x || !std::isfinite(*x)) return std::nullopt;
            value = f4(*x);
        } else if (entry.value.is_array()) {
            std::vector<double> numbers;
            for (const quorin::JsonValue& item : entry.value.items())
                if (item.is_number())
                    if (auto x = json_number(item); x && std::isfinite(*x)) numbers.push_back(*x);
            value = vector_text(numbers);
        } else {
            value = quorin::json_write(entry.value);
        }
        // Counting characters rather than bytes keeps a multi-byte sign from being cut in two.
        if (quorin::utf8_char_count(value) > kLongestResultText)
            value = std::string(quorin::utf8_first_chars(value, kLongestResultText - 3)) + "...";
        quorin::place_label(canvas, "start", "quorinp-vt",
                            quorin::fitted_text("quorinp-vt", entry.name + " = " + value, 166), 330, 98 + 20.0 * i);
    }

    auto first = quorin::answer_number_list(context.answer.values, "first_order");
    auto total = quorin::answer_number_list(context.answer.values, "total_order");
    if (!first || !total) return std::nullopt;
    // The line is centred under both boxes: 260 is the middle between 20 and 500, and the width of
    // 504 reaches from 8 to 512.
    quorin::place_label(
        canvas, "middle", "quorinp-vt",
        quorin::fitted_text("quorinp-vt", "first order " + vector_text(*first) + "; total " + vector_text(*total), 504),
        260, 220);
    auto a = context.input_vector("a");
    auto variance = output(context, "variance");
    if (!a || !variance) return std::nullopt;
    const std::string caption = "The inputs stated and the results computed by the model: a = " + vector_text(*a) +
                                "; first_order = " + vector_text(*first) + ", total_order = " + vector_text(*total) +
                                ", variance = " + f4(*variance) + ".";
    return quorin::make_figure(context, "io", "Sobol indices of the G-function: inputs and results", 250, caption,
                               canvas.markup);
}

}  // namespace bayes::figs
