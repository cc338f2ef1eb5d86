// Figures of choice inputs, text inputs and genotype inputs.
#include <algorithm>
#include <cmath>

#include "base/textspan.hpp"
#include "core/solve_context.hpp"
#include "figures/generic.hpp"
#include "figures/genotype.hpp"
#include "figures/plot_panel.hpp"
#include "figures/shaped.hpp"
#include "runtime/number_text.hpp"
#include "runtime/str_text.hpp"

namespace quorin {

namespace {

// The pointer leads into ctx.inputs, so it is good only as long as the context is; null means the
// name is not declared.
const InputDecl* decl_named(const AnswerContext& ctx, std::string_view name) {
    for (const InputDecl& d : ctx.inputs)
        if (d.symbol == name) return &d;
    return nullptr;
}

std::string label_of(const InputDecl& d) { return d.meaning.empty() ? d.symbol : d.meaning; }

// Whether the largest and smallest values differ by more than rounding.
bool values_differ(const std::vector<std::optional<double>>& values) {
    double lo = NAN, hi = NAN;
    for (const auto& v : values) {
        if (!v) continue;
        if (std::isnan(lo) || *v < lo) lo = *v;
        if (std::isnan(hi) || *v > hi) hi = *v;
    }
    if (std::isnan(lo)) return false;
    // The tolerance is relative to the larger magnitude, so it works for tiny and huge outputs
    // alike. Two zeros give 0 > 0, which is false, and count as equal. Missing values were skipped
    // above, so a single present value does not differ either.
    return hi - lo > 1e-12 * std::max(std::fabs(hi), std::fabs(lo));
}

// Turns a solve's result into the number to plot: the answer is resolved with the budget's engine
// and key, then the referenced output is read from it. No answer gives no value, so a failed or
// refused solve ends up as a gap.
std::optional<double> value_of_answer(const EvalBudget& budget, const std::optional<Answer>& answer,
                                      const OutputRef& ref) {
    if (!answer) return std::nullopt;
    return plotted_output_value(resolve_with_inputs(*budget.engine, budget.key, *answer), ref);
}

std::string choice_bars(const std::vector<std::string>& choices, const Series& series,
                        std::optional<std::size_t> highlight, std::string_view x_label, std::string_view y_label,
                        std::string_view context_text) {
    std::vector<std::size_t> marked;
    if (highlight) marked.push_back(*highlight);
    return grouped_bar_chart(choices, {series}, marked, x_label, y_label, context_text);
}

// The entry points into the context's request_inputs, so a TextInput must not outlive that
// context.
struct TextInput {
    const InputEntry* entry;
    std::string text;
};

// Keeps the request's order. Inputs without a declaration, of another type or without display text
// are left out.
std::vector<TextInput> text_inputs(const AnswerContext& ctx) {
    std::vector<TextInput> out;
    for (const InputEntry& e : ctx.request_inputs) {
        const InputDecl* d = decl_named(ctx, e.name);
        if (!d || d->type != "text") continue;
        if (auto t = display_text_of_input(e.value)) out.push_back(TextInput{&e, *t});
    }
    return out;
}

// Works byte by byte: the bytes of a multi-byte UTF-8 character lie outside both ranges, so
// accented letters vanish along with spaces and digits.
std::string ascii_letters(std::string_view s) {
    std::string out;
    for (char c : s)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) out += c;
    return out;
}

char lower_ascii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// Tries the boolean and choice inputs in request order and returns the figure of the first whose
// choices give differing values. Solves spent on an input that turns out flat stay charged, so a
// later input has less budget to work with.
std::optional<FigurePiece> choice_bars_figure(EvalBudget& budget, const AnswerContext& ctx) {
    if (ctx.plotted.empty()) return std::nullopt;
    const OutputRef& ref = ctx.plotted.front();
    for (const InputEntry& e : ctx.request_inputs) {
        const InputDecl* d = decl_named(ctx, e.name);
        if (!d || (d->type != "boolean" && d->type != "choice")) continue;
        const std::size_t n = d->choices.size();
        // The entered choice is read from the existing answer, so n choices are expected to need n
        // - 1 solves: five choices ask for four. An input that does not fit is passed over before
        // a solve is spent on it.
        if (n < 2 || n > 12 || remaining_evaluations(budget) < n - 1) continue;
        // Case and surrounding white space are set aside, so an entry of " Yes " matches the
        // choice "yes".
        const std::string entered = text_lower(trim_unicode_white_space(display_text_of_input(e.value).value_or("")));
        std::vector<std::optional<double>> values;
        // Choices whose solve the budget cut (refused, or stopped at its work allowance): they are
        // no answer of the capability, and the caption must not say that this choice has none.
        std::vector<bool> cut(n, false);
        std::size_t not_computed = 0, solved = 0;
        std::optional<std::size_t> highlight;
        for (std::size_t i = 0; i < n; ++i) {
            const std::string& choice = d->choices[i];
            if (text_lower(choice) == entered) {
                // Should two choices differ only in case, both take the entered answer's value but
                // the first one is highlighted.
                if (!highlight) highlight = i;
                values.push_back(plotted_output_value(ctx.outputs, ref));
            } else {
                const std::uint64_t solves_before = budget.evaluations;
                auto answer = budgeted_solve(budget, inputs_with_text(ctx.request_inputs, e.name, choice));
                // An unchanged count means the solve was refused, and the flag means it ran into
                // its allowance. A solve that finished without a solved outcome is neither: it
                // counts as computed and simply has no value.
                cut[i] = budget.evaluations == solves_before || budget.last_hit_limit;
                if (cut[i])
                    ++not_computed;
                else
                    ++solved;
                values.push_back(cut[i] ? std::nullopt : value_of_answer(budget, answer, ref));
            }
        }
        // Bars of equal height would tell the reader nothing, so the next input gets its turn.
        if (!values_differ(values)) continue;
        const std::string out_label = plotted_output_label(ctx.outputs, ref);
        const std::string input_label = label_of(*d);
        FigurePiece piece;
        piece.body = choice_bars(d->choices, Series{ref_short_name(ref), values}, highlight,
                                 capitalise_first(shorten_text(input_label, 50)), out_label, ctx.answer_label);
        if (not_computed > 0) push_time_limit_note(piece.body);
        piece.title = shorten_text(drop_parenthetical(out_label), 60) + " for each choice of " +
                      lowercase_first(shorten_text(input_label, 50));
        piece.caption = capitalise_first(drop_parenthetical(out_label)) + " for every choice of " + e.name +
                        ", every other input as you entered it (highlighted: your choice). " +
                        join_texts(choice_value_texts(d->choices, values, 0, n, cut), "; ") + ".";
        // The totals leave out the entered choice, which was not computed here. With five choices,
        // one of them entered and one cut, the sentence reads "after 3 of the 4 computations".
        if (not_computed > 0)
            piece.caption +=
                " The work stopped at the time limit after " + std::to_string(solved) + " of the " +
                std::to_string(solved + not_computed) + " computations, and " +
                (not_computed == 1 ? std::string("the choice not computed has no bar")
                                   : "the " + std::to_string(not_computed) + " choices not computed have no bar") +
                ".";
        return piece;
    }
    return std::nullopt;
}

// Needs no solve: it compares the text inputs with the text outputs already in the answer and
// draws the first pair that fits. A pair fits when both have the same number of ASCII letters,
// from 2 to 400, and at least one letter differs apart from case.
std::optional<FigurePiece> letter_shifts_figure(const AnswerContext& ctx) {
    for (const TextInput& t : text_inputs(ctx)) {
        const std::string in = ascii_letters(t.text);
        for (const AnswerOutput& o : ctx.outputs) {
            if (!o.value.is_string()) continue;
            const std::string out = ascii_letters(o.value.text());
            if (out.size() != in.size() || in.size() < 2 || in.size() > 400) continue;
            bool differ = false;
            for (std::size_t i = 0; i < in.size(); ++i)
                if (lower_ascii(in[i]) != lower_ascii(out[i])) differ = true;
            if (!differ) continue;
            // The comparison above covers the whole text, while the chart stops at 40 letters; the
            // caption says so when letters were left out.
            const std::size_t shown = std::min<std::size_t>(in.size(), 40);
            std::vector<std::string> categories;
            Series series;
            for (std::size_t i = 0; i < shown; ++i) {
                categories.push_back(std::string{in[i], out[i]});
                // The remainder of a negative number is negative in C++, hence the added 26 and
                // the second remainder. From x to a the difference is -23, which becomes 3; from d
                // to b it is -2, which becomes 24.
                const int shift = ((lower_ascii(out[i]) - lower_ascii(in[i])) % 26 + 26) % 26;
                series.values.push_back(static_cast<double>(shift));
            }
            FigurePiece piece;
            piece.body = grouped_bar_chart(categories, {series}, {}, "Letter (in, out)", "Shift in the alphabet",
                                           ctx.answer_label);
            piece.title = "How far each letter of " + t.entry->name + " moves";
            piece.caption = "For each letter of " + t.entry->name + " and the same position of " + o.name +
                            ": how many places along the alphabet (A to Z, wrapping round) it moved" +
                            (in.size() > 40 ? " (first 40 letters)" : "") + ".";
            return piece;
        }
    }
    return std::nullopt;
}

// Plots the output against the length of a text input cut short, up to the full text. It declines
// when the plotted output is a single element, when there is no single fitting text input, or when
// the full answer has no value to end the curve on.
std::optional<FigurePiece> prefix_sweep_figure(EvalBudget& budget, const AnswerContext& ctx) {
    if (ctx.plotted.empty() || ctx.plotted.front().element) return std::nullopt;
    const std::vector<PrefixText> texts = prefix_text_inputs(ctx, 2);
    // Two text inputs get the grid of both prefixes instead.
    if (texts.empty() || texts.size() == 2) return std::nullopt;
    const PrefixText& t = texts.front();
    const OutputRef& ref = ctx.plotted.front();
    // Lengths are counted in characters, while substr counts bytes. Each length therefore goes
    // through text_byte_offset before the cut, so that a multi-byte character is not split.
    const std::size_t chars = utf8_char_count(t.text);
    const std::uint64_t r = remaining_evaluations(budget);
    const auto full = plotted_output_value(ctx.outputs, ref);
    if (!full) return std::nullopt;
    Curve curve;
    curve.name = ref_short_name(ref);
    std::vector<std::optional<double>> values;
    // The number of lengths asked for is held to the solves still left and to 40.
    for (std::size_t len : prefix_lengths(chars, static_cast<std::size_t>(std::min<std::uint64_t>(r, 40)))) {
        std::optional<double> y;
        // The full length is the request's own answer, so it costs no solve.
        if (len == chars)
            y = full;
        else
            y = value_of_answer(
                budget,
                budgeted_solve(budget, inputs_with_text(ctx.request_inputs, t.name,
                                                        t.text.substr(0, text_byte_offset(t.text, len)))),
                ref);
        values.push_back(y);
        // A prefix without an answer adds no point, so the curve is made of the lengths that gave
        // a value.
        if (y) curve.points.emplace_back(std::pair{static_cast<double>(len), *y});
    }
    // The three-point minimum also guarantees that the front of the curve, read below for the left
    // end of the axis, exists.
    if (curve.points.size() < 3 || !values_differ(values)) return std::nullopt;
    const std::string label = plotted_output_label(ctx.outputs, ref);
    const double x_lo = curve.points.front()->first;
    FigurePiece piece;
    piece.body =
        plot_panel({curve}, {}, "Length of the prefix of " + t.name, x_lo, static_cast<double>(chars), label,
                   std::pair{static_cast<double>(chars), *full}, "your full input", ctx.answer_label, true, false);
    piece.title = shorten_text(drop_parenthetical(label), 50) + " for growing prefixes of " + t.name;
    piece.caption = capitalise_first(drop_parenthetical(label)) + " for the first 1, 2, ... letters of " + t.name +
                    "; the last point is your full input (" + ref_short_name(ref) + " = " +
                    format_significant(*full, 4) + ").";
    return piece;
}

// The two-text counterpart of prefix_sweep_figure: it cuts both texts at once and shows the output
// as a grid, with prefixes of the first text as rows and of the second as columns.
std::optional<FigurePiece> prefix_grid_figure(EvalBudget& budget, const AnswerContext& ctx) {
    if (ctx.plotted.empty() || ctx.plotted.front().element) return std::nullopt;
    const std::vector<PrefixText> texts = prefix_text_inputs(ctx, 2);
    if (texts.size() != 2) return std::nullopt;
    const OutputRef& ref = ctx.plotted.front();
    const std::uint64_t r = remaining_evaluations(budget);
    // A square grid of side g takes up to g x g solves, so g is the whole part of the square root
    // of what is left, at most 10. With 50 solves left g is 7, for 49 cells; below 9 solves g is
    // under 3 and there is no figure.
    const std::size_t g = static_cast<std::size_t>(
        std::min<std::uint64_t>(static_cast<std::uint64_t>(std::sqrt(static_cast<double>(r))), 10));
    if (g < 3) return std::nullopt;
    const auto full = plotted_output_value(ctx.outputs, ref);
    const PrefixText& a = texts[0];
    const PrefixText& b = texts[1];
    const std::size_t na = utf8_char_count(a.text), nb = utf8_char_count(b.text);
    const auto la = prefix_lengths(na, g), lb = prefix_lengths(nb, g);
    auto prefix = [](const std::string& t, std::size_t len) { return t.substr(0, text_byte_offset(t, len)); };
    std::vector<std::vector<double>> rows;
    std::size_t finite = 0;
    for (std::size_t i : la) {
        std::vector<double> row;
        for (std::size_t j : lb) {
            std::optional<double> y;
            // The cell with both texts at full length is the entered case and reuses its value,
            // which may be missing.
            if (i == na && j == nb) {
                y = full;
            } else {
                auto both = inputs_with_text(ctx.request_inputs, a.name, prefix(a.text, i));
                // The second replacement starts from the result of the first, so one solve sees
                // both shortened texts.
                both = inputs_with_text(both, b.name, prefix(b.text, j));
                y = value_of_answer(budget, budgeted_solve(budget, both), ref);
            }
            if (y) ++finite;
            // The grid holds plain doubles, so NaN stands for a cell without a value.
            row.push_back(y ? *y : NAN);
        }
        rows.push_back(std::move(row));
    }
    // The solves are already spent by now, but fewer than four filled cells are not shown as a
    // grid.
    if (finite < 4) return std::nullopt;
    std::vector<std::string> row_labels, column_labels;
    row_labels = prefix_labels(la, a.text);
    column_labels = prefix_labels(lb, b.text);
    const std::string label = drop_parenthetical(plotted_output_label(ctx.outputs, ref));
    FigurePiece piece;
    piece.body = signed_heat_grid(rows, row_labels, column_labels, ctx.answer_label);
    piece.title = shorten_text(label, 50) + " for the prefixes of " + a.name + " and " + b.name;
    piece.caption = "Each cell: " + lowercase_first(label) + " for the first letters of " + a.name +
                    " (row, its last letters shown) and of " + b.name +
                    " (column); the bottom-right cell is your full input.";
    return piece;
}

// Needs no solve: it draws the first output that is a non-empty array of number arrays. Outputs
// with "edge" in their name are passed over.
std::optional<FigurePiece> matrix_output_figure(const AnswerContext& ctx) {
    for (const AnswerOutput& o : ctx.outputs) {
        if (o.name.find("edge") != std::string::npos || !o.value.is_array() || o.value.items().empty()) continue;
        std::vector<std::vector<double>> rows;
        bool numeric = true;
        // One row that is not an array of numbers rules out the whole output, and the scan goes on
        // to the next.
        for (const JsonValue& row : o.value.items()) {
            if (!row.is_array()) {
                numeric = false;
                break;
            }
            auto xs = json_number_list(row.items());
            if (!xs) {
                numeric = false;
                break;
            }
            rows.push_back(std::move(*xs));
        }
        // The output was checked to be non-empty, so rows has a front once numeric holds; the
        // numeric test must therefore come first. A 1 x 1 matrix is a single number and gets no
        // grid.
        if (!numeric || rows.front().empty() || rows.size() * rows.front().size() < 2) continue;
        std::vector<std::string> row_labels, column_labels;
        for (std::size_t i = 1; i <= rows.size(); ++i) row_labels.push_back(std::to_string(i));
        for (std::size_t j = 1; j <= rows.front().size(); ++j) column_labels.push_back(std::to_string(j));
        FigurePiece piece;
        piece.title = shorten_text(computed_value_phrase(o.meaning.empty() ? o.name : o.meaning), 60) + " (" +
                      std::to_string(rows.size()) + " x " + std::to_string(rows.front().size()) + ")";
        piece.body = signed_heat_grid(rows, row_labels, column_labels, ctx.answer_label);
        piece.caption =
            "Each cell is one entry of " + o.name + " for your inputs (row by row; shade by size and sign).";
        return piece;
    }
    return std::nullopt;
}

// ---- Genotypes ----

std::vector<FigurePiece> genotype_figure(EvalBudget& budget, const AnswerContext& ctx) {
    std::vector<FigurePiece> out;
    if (ctx.plotted.empty()) return out;
    const OutputRef& ref = ctx.plotted.front();
    // May be empty. The entered bar and cell then have no value, and the captions print empty text
    // after the equals sign.
    const auto y0 = plotted_output_value(ctx.outputs, ref);
    std::vector<GenotypeInput> inputs;
    // Carries the scan from one call to the next; the loop ends at the first call that finds no
    // further genotype input.
    std::size_t position = 0;
    while (auto g = next_genotype_input(ctx.request_inputs, ctx.inputs, position)) inputs.push_back(std::move(*g));
    if (inputs.size() < 2) return out;
    // The inputs must agree on their gene letters with the first one; a single mismatch means no
    // genotype figure.
    for (const GenotypeInput& g : inputs)
        if (gene_letters(g.pairs) != gene_letters(inputs.front().pairs)) return out;
    const std::string label = drop_parenthetical(plotted_output_label(ctx.outputs, ref));

    const GenotypeInput& last = inputs.back();
    // Two solves are reckoned for each gene, as the entered genotype takes its value from y0. An
    // input of three genes thus asks for six.
    if (remaining_evaluations(budget) >= 2 * last.pairs.size()) {
        std::vector<std::string> categories;
        Series series;
        std::vector<std::size_t> highlight;
        for (std::size_t gi = 0; gi < last.pairs.size(); ++gi) {
            const auto [first, second] = last.pairs[gi];
            for (const std::string& genotype : gene_genotypes(first, second)) {
                categories.push_back(genotype);
                if (genotype == std::string{first, second}) {
                    // The category was pushed just before, so its index is the size less one. The
                    // entered genotype comes up once per gene, which is why several bars can be
                    // highlighted.
                    highlight.push_back(categories.size() - 1);
                    series.values.push_back(y0);
                    continue;
                }
                // Only gene gi is replaced; the remaining pairs keep the letters that were
                // entered.
                series.values.push_back(value_of_answer(
                    budget,
                    budgeted_solve(budget, inputs_with_text(ctx.request_inputs, last.name,
                                                            genotype_with_gene(last.pairs, gi, genotype))),
                    ref));
            }
        }
        const auto present =
            std::count_if(series.values.begin(), series.values.end(), [](const auto& v) { return v.has_value(); });
        // A lone bar has nothing to be compared with, so at least two must have a value.
        if (present >= 2) {
            FigurePiece piece;
            piece.body = grouped_bar_chart(categories, {series}, highlight, "Genotype of one gene of " + last.name,
                                           plotted_output_label(ctx.outputs, ref), ctx.answer_label);
            piece.title = shorten_text(capitalise_first(label), 50) + " for each genotype of each gene of " + last.name;
            piece.caption = "Each bar: " + lowercase_first(label) + " with one gene of " + last.name +
                            " changed to the genotype under it, every other gene and input as you entered them. "
                            "Highlighted: your " +
                            last.name + " = " + last.text + ", which gives " + ref_short_name(ref) + " = " +
                            (y0 ? ctx.numbers.text(*y0) : std::string()) + ".";
            out.push_back(std::move(piece));
        }
    }

    // Asked afresh, because the bars above may have used solves. Eight is a three by three grid
    // less the entered cell. The two inputs indexed next exist because fewer than two returned
    // early.
    if (remaining_evaluations(budget) >= 8) {
        const GenotypeInput& a = inputs[0];
        const GenotypeInput& b = inputs[1];
        const auto row_types = gene_genotypes(a.pairs[0].first, a.pairs[0].second);
        const auto column_types = gene_genotypes(b.pairs[0].first, b.pairs[0].second);
        // The braces build a two-letter string from the two characters; parentheses would read the
        // first as a repeat count.
        const std::string a_gene{a.pairs[0].first, a.pairs[0].second};
        const std::string b_gene{b.pairs[0].first, b.pairs[0].second};
        std::vector<std::vector<double>> rows;
        std::size_t finite = 0;
        for (const std::string& rt : row_types) {
            std::vector<double> row;
            for (const std::string& ct : column_types) {
                std::optional<double> y;
                // Both genes as entered: the known value is used and no solve is spent.
                if (rt == a_gene && ct == b_gene) {
                    y = y0;
                } else {
                    auto both = inputs_with_text(ctx.request_inputs, a.name, genotype_with_gene(a.pairs, 0, rt));
                    // Built on the inputs that already hold the first change, so the solve sees
                    // both genes replaced.
                    both = inputs_with_text(both, b.name, genotype_with_gene(b.pairs, 0, ct));
                    y = value_of_answer(budget, budgeted_solve(budget, both), ref);
                }
                if (y) ++finite;
                row.push_back(y ? *y : NAN);
            }
            rows.push_back(std::move(row));
        }
        // At least four filled cells, the same minimum as in prefix_grid_figure.
        if (finite > 3) {
            std::vector<std::string> row_labels, column_labels;
            // Labels carry the input's name, since both sides of the grid may show the same
            // genotypes.
            for (const std::string& t : row_types) row_labels.push_back(a.name + " " + t);
            for (const std::string& t : column_types) column_labels.push_back(b.name + " " + t);
            FigurePiece piece;
            piece.body = signed_heat_grid(rows, row_labels, column_labels, ctx.answer_label);
            piece.title = shorten_text(capitalise_first(label), 40) + " for every genotype of the first gene of " +
                          a.name + " and " + b.name;
            piece.caption = "Each cell: " + lowercase_first(label) + " with the first gene of " + a.name +
                            " (row) and of " + b.name +
                            " (column) as labelled, every other gene and input as you entered them (your " + a.name +
                            " = " + a.text + ", " + b.name + " = " + b.text + "; " + ref_short_name(ref) + " = " +
                            (y0 ? ctx.numbers.text(*y0) : std::string()) + ").";
            out.push_back(std::move(piece));
        }
    }
    // Empty when neither figure fitted; otherwise the bars come before the grid.
    return out;
}

}  // namespace quorin
