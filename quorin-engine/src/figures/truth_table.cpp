// The truth table (or Karnaugh map) of an answer over the variables of an assignment list or
// of boolean formulas in text inputs.
#include <algorithm>
#include <cmath>

#include "base/textspan.hpp"
#include "core/solve_context.hpp"
#include "figures/boolean_text.hpp"
#include "figures/generic.hpp"
#include "figures/plot_panel.hpp"
#include "runtime/number_text.hpp"
#include "runtime/str_text.hpp"

namespace quorin {

namespace {

struct TextInput {
    std::string name;
    std::string text;
};

// Keeps the declared text inputs that have a display text, in request order. That order matters
// later: the first assignment list found is used, and formulas are taken from the front.
std::vector<TextInput> text_inputs(const AnswerContext& ctx) {
    std::vector<TextInput> out;
    for (const InputEntry& e : ctx.request_inputs) {
        const InputDecl* decl = nullptr;
        for (const InputDecl& d : ctx.inputs)
            if (d.symbol == e.name) decl = &d;
        if (!decl || decl->type != "text") continue;
        if (auto t = display_text_of_input(e.value)) out.push_back(TextInput{e.name, *t});
    }
    return out;
}

// A boolean as 1 or 0, a finite number as itself.
std::optional<double> truth_number(const JsonValue& v, bool numbers_too) {
    if (v.is_bool()) return v.as_bool() ? 1.0 : 0.0;
    if (numbers_too && v.is_number()) {
        auto x = v.as_f64();
        if (x && std::isfinite(*x)) return x;
    }
    return std::nullopt;
}

// Prefers the primary output and falls back to the first other one that truth_number can read. The
// pointer refers into ctx.outputs, so it is valid only as long as those outputs are.
const AnswerOutput* answer_output(const AnswerContext& ctx, bool numbers_too) {
    for (const AnswerOutput& o : ctx.outputs)
        if (o.name == ctx.primary && truth_number(o.value, numbers_too)) return &o;
    for (const AnswerOutput& o : ctx.outputs)
        if (truth_number(o.value, numbers_too)) return &o;
    return nullptr;
}

// Reads one named output of a trial solve. A failed solve, a missing output and a value that is no
// truth value all give nothing, which callers keep as an empty cell.
std::optional<double> output_value(const EvalBudget& budget, const std::optional<Answer>& answer,
                                   const std::string& name, bool numbers_too) {
    if (!answer) return std::nullopt;
    for (const AnswerOutput& o : resolve_with_inputs(*budget.engine, budget.key, *answer))
        if (o.name == name) return truth_number(o.value, numbers_too);
    return std::nullopt;
}

// The first variable is the highest bit, so rows run in binary counting order: with three
// variables row 5 is 1, 0, 1. Code that builds a row number must place its bits the same way.
bool row_bit(std::size_t row, std::size_t n, std::size_t j) { return (row >> (n - 1 - j)) & 1; }

bool all_capitals(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// The new value word in the style of the old one.
std::string styled_value(std::string_view old, bool value) {
    std::string word;
    if (old.size() == 1 && (old[0] == '0' || old[0] == '1')) return value ? "1" : "0";
    if (old.size() == 1 && (old[0] == 't' || old[0] == 'f' || old[0] == 'T' || old[0] == 'F'))
        word = value ? "t" : "f";
    else
        word = value ? "true" : "false";
    // All capitals must be tested before an initial capital, since "TRUE" meets both: it turns
    // into "FALSE", and "True" into "False". An empty old word also counts as all capitals and
    // returns here, before old[0] is read again.
    if (all_capitals(old)) return text_upper(word);
    if (old[0] >= 'A' && old[0] <= 'Z') return capitalise_first(word);
    return word;
}

// Empty cells are not counted, so a row whose solve failed is not reported as nonzero.
std::size_t present_nonzero(const std::vector<std::optional<double>>& values) {
    return static_cast<std::size_t>(
        std::count_if(values.begin(), values.end(), [](const auto& v) { return v && *v != 0; }));
}

// Up to four variables every column is drawn; beyond that the map has room for one, the last, so
// callers must put the answer column at the end. The ringed number follows the bit order of
// row_bit. A piece is returned in every case, which is why callers use it without a check.
std::optional<FigurePiece> draw(const std::vector<std::string>& variables, const std::vector<Series>& columns,
                                std::optional<std::size_t> ringed, const std::string& answer_label) {
    FigurePiece piece;
    if (variables.size() <= 4)
        piece.body = truth_table_grid(variables, columns, ringed, answer_label);
    else
        piece.body = karnaugh_grid(variables, columns.back().values, ringed, answer_label);
    return piece;
}

// Solves the request once for each combination of values in the list, rewriting only the value
// words of that one input. The entered combination is not solved again, as its answer is already
// in ctx.
std::optional<FigurePiece> assignment_mode(EvalBudget& budget, const AnswerContext& ctx, const TextInput& input,
                                           const std::vector<Assignment>& list) {
    const AnswerOutput* out = answer_output(ctx, true);
    if (!out) return std::nullopt;
    const std::size_t n = list.size();
    const std::size_t rows = std::size_t{1} << n;
    std::vector<std::string> variables;
    std::size_t user_row = 0;
    for (std::size_t j = 0; j < n; ++j) {
        variables.push_back(list[j].name);
        const std::string value = text_lower(
            std::string_view(input.text).substr(list[j].value_start, list[j].value_end - list[j].value_start));
        // The entered values become a row number: a = 1, b = 0, c = 1 gives 5. Any word other than
        // these three counts as false.
        if (value == "true" || value == "1" || value == "t") user_row |= std::size_t{1} << (n - 1 - j);
    }
    // The entered row costs nothing, so 8 rows need 7 evaluations. The check comes before the
    // first solve so that no budget is spent on a table that cannot be finished.
    if (remaining_evaluations(budget) + 1 < rows) return std::nullopt;
    const auto baseline = truth_number(out->value, true);
    Series column{out->name, {}};
    for (std::size_t r = 0; r < rows; ++r) {
        if (r == user_row) {
            column.values.push_back(baseline);
            continue;
        }
        std::string text;
        std::size_t pos = 0;
        for (std::size_t j = 0; j < n; ++j) {
            // Copies the text between two values as it stands, so names and separators survive:
            // row 1 of "a=1, b=0" becomes "a=0, b=1". This relies on the values being listed in
            // text order without overlap.
            text += input.text.substr(pos, list[j].value_start - pos);
            text += styled_value(
                std::string_view(input.text).substr(list[j].value_start, list[j].value_end - list[j].value_start),
                row_bit(r, n, j));
            pos = list[j].value_end;
        }
        // What follows the last value still belongs to the input.
        text += input.text.substr(pos);
        column.values.push_back(output_value(
            budget, budgeted_solve(budget, inputs_with_text(ctx.request_inputs, input.name, text)), out->name, true));
    }
    // With fewer than two filled cells there is nothing to compare, so no figure is made.
    if (std::count_if(column.values.begin(), column.values.end(), [](const auto& v) { return v.has_value(); }) < 2)
        return std::nullopt;
    const std::string rows_text = std::to_string(rows);
    const std::string vars = join_texts(variables, ", ");
    auto piece = draw(variables, {column}, user_row, ctx.answer_label);
    piece->title = "Truth table: " + out->name + " for every value of " + shorten_text(vars, 40);
    // The caption's limit of four variables has to match the one in draw, or the words would
    // describe a table where a map is shown.
    piece->caption =
        capitalise_first(drop_parenthetical(output_label_by_name(ctx.outputs, out->name))) + " for each of the " +
        rows_text + " assignments of 0 and 1 to " + vars + (n > 4 ? " (cells ordered as a Karnaugh map)" : "") +
        ", each computed with that assignment as " + input.name + " and your other inputs as entered; " +
        std::to_string(present_nonzero(column.values)) + " of " + rows_text + " give a nonzero value. " +
        (n <= 4 ? "Ringed row" : "Ringed cell") + ": your " + input.name + " (" + shorten_text(input.text, 40) +
        ") gives " + out->name + " = " + (baseline ? format_significant(*baseline, 4) : std::string()) + ".";
    return piece;
}

// The reading holds byte positions into the input's text, so the two are kept together and the
// text must not change after it was read.
struct Formula {
    TextInput input;
    FormulaReading reading;
};

// Replaces just the variables and leaves operators and brackets alone: "a and b" in row 2 of two
// variables becomes "1 and 0". The row refers to the shared variable list, not to the formula's
// own, so a row means the same for each formula.
std::string substituted(const Formula& f, const std::vector<std::string>& variables, std::size_t row,
                        const std::string& true_text, const std::string& false_text) {
    const std::size_t n = variables.size();
    std::string out;
    std::size_t pos = 0;
    for (const VariableOccurrence& o : f.reading.occurrences) {
        out += f.input.text.substr(pos, o.start - pos);
        const auto it = std::find(variables.begin(), variables.end(), o.name);
        // A name that is not in the list counts as false; testing that first keeps the index
        // passed to row_bit in range.
        const bool bit = it != variables.end() && row_bit(row, n, static_cast<std::size_t>(it - variables.begin()));
        out += bit ? true_text : false_text;
        pos = o.end;
    }
    out += f.input.text.substr(pos);
    return out;
}

// The row an output names: an object mapping some of the variables to truth values.
struct RingedRow {
    std::size_t row = 0;
    std::string by;     // the output
    std::string pairs;  // "a = 1, b = 0"
};

// Takes the first object output whose members are all known variables with readable truth values.
// Variables it leaves out count as 0: over a, b, c, an output with a and c true gives row 5 and "a
// = 1, b = 0, c = 1".
std::optional<RingedRow> ringed_row(const AnswerContext& ctx, const std::vector<std::string>& variables) {
    const std::size_t n = variables.size();
    for (const AnswerOutput& o : ctx.outputs) {
        if (!o.value.is_object()) continue;
        const auto& members = o.value.members();
        if (members.empty() || members.size() > n) continue;
        bool ok = true;
        std::size_t row = 0;
        for (const auto& [name, v] : members) {
            const auto it = std::find(variables.begin(), variables.end(), name);
            const auto x = truth_number(v, true);
            if (it == variables.end() || !x) {
                ok = false;
                break;
            }
            if (*x != 0) row |= std::size_t{1} << (n - 1 - static_cast<std::size_t>(it - variables.begin()));
        }
        // One unknown name or unreadable value disqualifies the whole object, and the search goes
        // on with the next output.
        if (!ok) continue;
        std::vector<std::string> pairs;
        for (std::size_t j = 0; j < n; ++j) pairs.push_back(variables[j] + " = " + (row_bit(row, n, j) ? "1" : "0"));
        return RingedRow{row, o.name, join_texts(pairs, ", ")};
    }
    return std::nullopt;
}

// How the formulas' texts spell truth, and the answer when every formula is true.
struct TruthSpelling {
    std::string true_text = "1", false_text = "0";
    double truth = 0;
};

// The truth table's columns: per formula whose falsehood changes the answer, whether the answer
// is its all-true one in each row (while the budget lasts); then, unless one formula stands
// alone, the answer in each row with every formula replaced.
struct TruthColumns {
    std::vector<Series> columns;
    std::vector<std::string> formula_columns;
    bool answer_column = false;
};

// A column for one formula is found through the answer: that formula alone is replaced while the
// other inputs stay as entered, and the result is compared with spelled.truth. The answer column
// then replaces the formulas together.
TruthColumns truth_columns(EvalBudget& budget, const AnswerContext& ctx, const std::vector<Formula>& formulas,
                           const std::vector<std::string>& variables, const AnswerOutput& out,
                           const TruthSpelling& spelled) {
    const std::size_t rows = std::size_t{1} << variables.size();
    TruthColumns t;
    for (const Formula& f : formulas) {
        // Makes sure the answer column can still be paid for. With 8 rows the first formula needs
        // 17 evaluations left: one for the probe, 8 for its own column and 8 for the answer's. The
        // demand grows by 8 with each column kept.
        const std::uint64_t need = (t.columns.size() + 2) * rows + 1;
        if (remaining_evaluations(budget) < need) continue;
        auto when_false = output_value(
            budget, budgeted_solve(budget, inputs_with_text(ctx.request_inputs, f.input.name, spelled.false_text)),
            out.name, false);
        // If making the formula false gives no answer, or the same one as truth, the answer cannot
        // show the formula's value and the column is left out.
        if (!when_false || *when_false == spelled.truth) continue;
        Series column{f.input.name, {}};
        for (std::size_t r = 0; r < rows; ++r) {
            auto v = output_value(
                budget,
                budgeted_solve(budget,
                               inputs_with_text(ctx.request_inputs, f.input.name,
                                                substituted(f, variables, r, spelled.true_text, spelled.false_text))),
                out.name, false);
            // A 1 means the answer equals the all-true one, not that the answer itself is true.
            if (v)
                column.values.push_back(*v == spelled.truth ? 1.0 : 0.0);
            else
                column.values.push_back(std::nullopt);
        }
        t.formula_columns.push_back(f.input.name);
        t.columns.push_back(std::move(column));
    }
    // With a single formula both columns would come from the same solves, so the second is
    // dropped. If that formula got no column of its own, the answer column is still needed.
    t.answer_column = !(formulas.size() == 1 && t.columns.size() == 1);
    if (t.answer_column) {
        Series column{out.name, {}};
        for (std::size_t r = 0; r < rows; ++r) {
            // The replacements build on one copy, so the formulas all see the values of row r in
            // the same solve.
            std::vector<InputEntry> inputs = clone_inputs(ctx.request_inputs);
            for (const Formula& f : formulas)
                inputs = inputs_with_text(inputs, f.input.name,
                                          substituted(f, variables, r, spelled.true_text, spelled.false_text));
            column.values.push_back(output_value(budget, budgeted_solve(budget, inputs), out.name, false));
        }
        t.columns.push_back(std::move(column));
    }
    return t;
}

// Gathers the formulas and their joint variables, finds a spelling of truth the request accepts,
// and only then spends evaluations on the columns.
std::optional<FigurePiece> formula_mode(EvalBudget& budget, const AnswerContext& ctx,
                                        const std::vector<TextInput>& texts) {
    std::vector<Formula> formulas;
    for (const TextInput& t : texts) {
        // At most three formulas are replaced; further texts stay as entered in the solves.
        if (formulas.size() == 3) break;
        if (auto r = formula_variables(t.text)) formulas.push_back(Formula{t, std::move(*r)});
    }
    if (formulas.empty()) return std::nullopt;
    // Only boolean outputs count here, unlike in assignment_mode, where a number will do.
    const AnswerOutput* out = answer_output(ctx, false);
    if (!out) return std::nullopt;
    std::vector<std::string> variables;
    for (const Formula& f : formulas)
        variables.insert(variables.end(), f.reading.variables.begin(), f.reading.variables.end());
    // Equal names must be adjacent for unique to remove them. Sorting also fixes the bit order:
    // variables b, a and a, c become a, b, c.
    std::sort(variables.begin(), variables.end());
    variables.erase(std::unique(variables.begin(), variables.end()), variables.end());
    const std::size_t n = variables.size();
    // Checked before the shift below, which would be undefined for a count as large as the type's
    // width.
    if (n == 0 || n > kBooleanMaxVariables) return std::nullopt;
    const std::size_t rows = std::size_t{1} << n;
    // One evaluation for the all-true probe and one per row are the least that this table takes.
    if (remaining_evaluations(budget) < rows + 1) return std::nullopt;

    auto all_set_to = [&](const std::string& text) {
        std::vector<InputEntry> inputs = clone_inputs(ctx.request_inputs);
        for (const Formula& f : formulas) inputs = inputs_with_text(inputs, f.input.name, text);
        return output_value(budget, budgeted_solve(budget, inputs), out->name, false);
    };
    TruthSpelling spelled;
    // Setting every formula to "1" tests the spelling and at the same time gives the reference
    // answer for the columns. If it yields no boolean answer, the words "true" and "false" are
    // tried instead.
    auto truth = all_set_to("1");
    if (!truth) {
        spelled.true_text = "true";
        spelled.false_text = "false";
        truth = all_set_to("true");
    }
    if (!truth) return std::nullopt;
    spelled.truth = *truth;

    const auto [columns, formula_columns, answer_column] =
        truth_columns(budget, ctx, formulas, variables, *out, spelled);
    // One column with two filled cells is enough to draw; empty cells elsewhere are accepted.
    const bool drawable = std::any_of(columns.begin(), columns.end(), [](const Series& s) {
        return std::count_if(s.values.begin(), s.values.end(), [](const auto& v) { return v.has_value(); }) >= 2;
    });
    if (!drawable) return std::nullopt;
    const std::optional<RingedRow> ringed = ringed_row(ctx, variables);

    std::vector<std::string> names;
    for (const Formula& f : formulas) names.push_back(f.input.name);
    const std::string rows_text = std::to_string(rows);
    auto piece =
        draw(variables, columns, ringed ? std::optional<std::size_t>(ringed->row) : std::nullopt, ctx.answer_label);
    piece->title = "Truth table of " + shorten_text(join_texts(names, " and "), 30) + " over " +
                   shorten_text(join_texts(variables, ", "), 30);
    std::string caption = "Every assignment of true (1) and false (0) to " + join_texts(variables, ", ") + " (" +
                          rows_text + " " + (n <= 4 ? "rows" : "cells, ordered as a Karnaugh map") +
                          "), each computed with the variables of " + join_texts(names, " and ") +
                          " replaced by those values. ";
    // Without an answer column the only column belongs to the formula, so the count is of rows
    // that make it true. Otherwise the last column is the answer, and the count is taken from
    // that.
    if (columns.size() == 1 && !answer_column) {
        caption += "Column " + columns.front().name + ": the formula's value in that row; " +
                   std::to_string(present_nonzero(columns.back().values)) + " of " + rows_text + " rows make it true.";
    } else {
        std::string part;
        // The map for more than four variables shows the last column alone, so the caption
        // mentions formula columns only for a table.
        if (n <= 4 && !formula_columns.empty())
            part = "Columns " + join_texts(formula_columns, ", ") + ": each formula's value in that row; ";
        part += "column " + out->name + " (" + lowercase_first(output_label_by_name(ctx.outputs, out->name)) +
                "): the answer for that row's values alone; " + std::to_string(present_nonzero(columns.back().values)) +
                " of " + rows_text + " rows give true.";
        caption += capitalise_first(part);
    }
    if (ringed) caption += " Ringed: " + ringed->by + " (" + ringed->pairs + ").";
    piece->caption = std::move(caption);
    return piece;
}

}  // namespace

// An assignment list takes precedence over formulas. The first text that reads as one settles the
// mode: if assignment_mode then gives no figure, the formulas are not tried.
std::optional<FigurePiece> truth_table_figure(EvalBudget& budget, const AnswerContext& ctx) {
    const std::vector<TextInput> texts = text_inputs(ctx);
    for (const TextInput& t : texts)
        if (auto list = assignment_list(t.text)) return assignment_mode(budget, ctx, t, *list);
    return formula_mode(budget, ctx, texts);
}

}  // namespace quorin
