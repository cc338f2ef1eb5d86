// The generic figures: the entry, the answer context, the candidates and their probing.
#include "figures/generic.hpp"

#include <algorithm>
#include <cmath>

#include "base/textspan.hpp"
#include "core/coerce.hpp"
#include "core/solve_context.hpp"
#include "figures/boolean_text.hpp"
#include "figures/shaped.hpp"
#include "runtime/number_text.hpp"

namespace quorin {

namespace {

// Callers rely on a result being finite and dereference it for size comparisons without a further
// check.
std::optional<double> finite_json(const JsonValue& v) {
    if (!v.is_number()) return std::nullopt;
    auto x = v.as_f64();
    if (!x || !std::isfinite(*x)) return std::nullopt;
    return x;
}

// The pointer refers into engine.procedures and is good only as long as that list is unchanged.
const Capability* procedure_of(const Engine& engine, std::string_view key) {
    for (const Capability& c : engine.procedures)
        if (c.key == key) return &c;
    return nullptr;
}

std::string slug_base_of(std::string_view key) {
    std::string s(key);
    for (char& c : s)
        if (c == '_') c = '-';
    return s;
}

// A model figure whose markup shows a number that is not finite says nothing true.
bool shows_non_finite(const std::string& svg) {
    // The quotes keep ordinary words such as "infinite" in running text from matching, while
    // cx="-inf" is caught by its end and points="inf,3" by its start.
    return svg.find("NaN") != std::string::npos || svg.find("inf\"") != std::string::npos ||
           svg.find("=\"inf") != std::string::npos;
}

}  // namespace

void push_generic_figure(std::string_view inputs_text, std::string_view slug_base, std::vector<Figure>& figures,
                         std::string_view kind, std::optional<FigurePiece> piece) {
    if (!piece) return;
    std::string caption = sentence_start(piece->caption);
    caption += inputs_text;
    piece->title = sentence_start(piece->title);
    // Once the limit is reached the piece is dropped without a sign to the caller.
    if (figures.size() >= kMaxGenericFigures) return;
    // Numbering follows the figures already filed, so the first is "-live-1". The svg id carries
    // the same number, which keeps ids apart within one answer.
    const std::string n = std::to_string(figures.size() + 1);
    Figure f;
    f.slug = std::string(slug_base) + "-live-" + n;
    // svg_head reads the title and the caption here, so both may be moved into the figure only
    // afterwards.
    f.svg = svg_head("quorinr-" + std::string(slug_base) + "-" + n, piece->title, caption, 340, piece->body);
    // The body has been copied into f.svg, so its memory can go now and not only when piece is
    // destroyed.
    piece->body.clear();
    piece->body.shrink_to_fit();
    f.kind = std::string(kind);
    f.title = std::move(piece->title);
    f.caption = std::move(caption);
    figures.push_back(std::move(f));
}

// Fills two parallel lists: units[i] belongs to decls[i]. Procedures are searched before formulas,
// the first match ends the search, and an unknown key leaves both lists empty.
void declared_inputs(const Engine& engine, std::string_view key, std::vector<InputDecl>& decls,
                     std::vector<std::string>& units) {
    decls.clear();
    units.clear();
    if (const Capability* cap = procedure_of(engine, key)) {
        for (const InputDecl& d : cap->inputs) {
            decls.push_back(d);
            units.push_back(unit_of_kind(engine, d.kind));
        }
        return;
    }
    for (const Relation& r : engine.formulas) {
        if (r.key != key) continue;
        for (const Quantity& q : r.quantities) {
            InputDecl d;
            d.symbol = q.name;
            d.kind = q.kind;
            d.meaning = q.desc;
            d.type = "number";
            // Both signs give the same lower bound 0, which sweeps later respect through
            // InputDecl::min.
            if (q.sign == "positive" || q.sign == "nonnegative") d.min = InputBound{0.0, "0"};
            decls.push_back(std::move(d));
            units.push_back(unit_of_kind(engine, q.kind));
        }
        return;
    }
}

// The steps build on each other: the number texts come from the outputs, the plotted outputs are
// chosen next, and the label falls back on the first plotted one. None is returned for an answer
// without outputs, which lets the later steps use outs.front().
std::optional<AnswerContext> make_answer_context(const Engine& engine, std::string_view key, const Answer& answer,
                                                 const std::vector<InputEntry>& request_inputs) {
    AnswerContext ctx;
    ctx.outputs = resolve_with_inputs(engine, key, answer);
    if (ctx.outputs.empty()) return std::nullopt;
    ctx.numbers = answer_number_texts(ctx.outputs);
    if (const Capability* cap = procedure_of(engine, key))
        ctx.primary = cap->primary;
    else
        ctx.primary = answer.solved_for.value_or("");
    declared_inputs(engine, key, ctx.inputs, ctx.input_units);
    ctx.request_inputs = clone_inputs(request_inputs);

    const auto& outs = ctx.outputs;
    // Plotted outputs.
    const AnswerOutput* head = nullptr;
    // The primary output leads if it is a finite number; otherwise the first finite number among
    // the outputs does.
    for (const AnswerOutput& o : outs)
        if (o.name == ctx.primary && finite_json(o.value)) {
            head = &o;
            break;
        }
    if (!head)
        for (const AnswerOutput& o : outs)
            if (finite_json(o.value)) {
                head = &o;
                break;
            }
    if (head) {
        ctx.plotted.push_back(OutputRef{head->name, std::nullopt});
        if (!head->unit.empty() && head->unit != "1") {
            // Up to two further outputs of the same unit join the head if they fit one scale. With
            // a head of 10, a value of 250 has ratio 25 and joins, while 400 has ratio 40 and
            // stays out. A zero on either side has no usable ratio and is left out too.
            const double a = std::fabs(*finite_json(head->value));
            for (const AnswerOutput& o : outs) {
                if (ctx.plotted.size() >= 3) break;
                if (&o == head || o.unit != head->unit) continue;
                auto v = finite_json(o.value);
                if (!v) continue;
                const double b = std::fabs(*v);
                if (a > 0 && b > 0 && std::max(a / b, b / a) <= 30)
                    ctx.plotted.push_back(OutputRef{o.name, std::nullopt});
            }
        }
    } else {
        // Without a single finite number a list may be plotted instead, with outputs named as the
        // primary tried first.
        std::vector<const AnswerOutput*> order;
        for (const AnswerOutput& o : outs)
            if (o.name == ctx.primary) order.push_back(&o);
        for (const AnswerOutput& o : outs)
            if (o.name != ctx.primary) order.push_back(&o);
        for (const AnswerOutput* o : order) {
            if (!o->value.is_array()) continue;
            const auto& items = o->value.items();
            // Lists of one to six numbers qualify, and at most the first four entries are plotted.
            // A list of seven is passed over and the next output is tried.
            if (items.empty() || items.size() > 6 || !json_number_list(items)) continue;
            for (std::size_t i = 0; i < std::min<std::size_t>(items.size(), 4); ++i)
                ctx.plotted.push_back(OutputRef{o->name, i});
            break;
        }
    }

    // Answer label.
    const AnswerOutput* label_head = nullptr;
    for (const AnswerOutput& o : outs)
        if (o.name == ctx.primary && output_line(o, ctx.numbers)) {
            label_head = &o;
            break;
        }
    // A set element means a list entry is plotted and there is no single head number to take the
    // label from.
    if (!label_head && !ctx.plotted.empty() && !ctx.plotted.front().element)
        for (const AnswerOutput& o : outs)
            if (o.name == ctx.plotted.front().name) {
                label_head = &o;
                break;
            }
    if (!label_head) label_head = &outs.front();
    std::string label = output_line(*label_head, ctx.numbers).value_or("");
    auto join = [](const std::string& a, const std::string& b) {
        if (a.empty()) return b;
        if (b.empty()) return a;
        return a + ";  " + b;
    };
    // A label that is not a number gets the first finite number beside it. The separator has three
    // characters, so texts of 61 together reach the 64 of the cut below; from there on the number
    // is put in front.
    if (!finite_json(label_head->value)) {
        for (const AnswerOutput& o : outs) {
            if (&o == label_head || !finite_json(o.value)) continue;
            const std::string other = output_line(o, ctx.numbers).value_or("");
            if (utf8_char_count(label) + utf8_char_count(other) >= 61)
                label = join(other, label);
            else
                label = join(label, other);
            break;
        }
    } else if (utf8_char_count(label) < 35) {
        // A short numeric label takes in one neighbour if the two have at most 55 characters
        // together. Only the first other output with a line is considered: if it is too long, no
        // later one is tried.
        for (const AnswerOutput& o : outs) {
            if (&o == label_head) continue;
            auto other = output_line(o, ctx.numbers);
            if (!other) continue;
            if (utf8_char_count(label) + utf8_char_count(*other) <= 55) label = join(label, *other);
            break;
        }
    }
    ctx.answer_label = shorten_text(label, 64);

    // Verdict.
    for (const AnswerOutput& o : outs) {
        if (!short_value_text(o.value)) continue;
        // The length test comes first because size() - 6 would wrap around for a shorter name.
        const bool exact = o.name.size() >= 6 && o.name.compare(o.name.size() - 6, 6, "_exact") == 0;
        if (exact || o.name.find("form") != std::string::npos) continue;
        ctx.verdict = o.name;
        break;
    }
    return ctx;
}

// ---- Sweep candidates ----

namespace {

const InputDecl* decl_named(const AnswerContext& ctx, std::string_view name, std::size_t* position = nullptr) {
    for (std::size_t i = 0; i < ctx.inputs.size(); ++i)
        if (ctx.inputs[i].symbol == name) {
            if (position) *position = i;
            return &ctx.inputs[i];
        }
    return nullptr;
}

std::string label_of(const InputDecl& d) { return d.meaning.empty() ? d.symbol : d.meaning; }

std::optional<double> bound_of(const std::optional<InputBound>& b) {
    if (!b) return std::nullopt;
    return b->value;
}

// Finds whole numbers inside a text so that each can be swept in place. In "12 of 3.5, 7" the 12
// and the 7 become candidates, while 3 and 5 are skipped as the two sides of a decimal. Assignment
// lists and formulas are not scanned at all.
void text_number_candidates(const InputEntry& e, const InputDecl& d, const std::string& text,
                            std::vector<SweepSpec>& list) {
    if (assignment_list(text) || formula_variables(text)) return;
    const std::size_t n = text.size();
    auto digit = [&](std::size_t i) { return i < n && text[i] >= '0' && text[i] <= '9'; };
    for (std::size_t i = 0; i < n;) {
        if (!digit(i)) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (digit(j)) ++j;
        const bool after_point = i > 0 && text[i - 1] == '.';
        const bool decimal = j < n && text[j] == '.' && digit(j + 1);
        // At most six digits, so the conversion below stays exact and cannot overflow.
        if (!after_point && !decimal && j - i <= 6) {
            const std::string digits = text.substr(i, j - i);
            const double v = std::stod(digits);
            SweepSpec s;
            s.input = e.name;
            s.integer = true;
            s.value = v;
            s.source = text;
            // Begin and end form a half-open byte range in source, marking the digits that a swept
            // value stands for.
            s.source_begin = i;
            s.source_end = j;
            s.label = "the number " + std::to_string(static_cast<long long>(v)) + " in " + label_of(d) + " (" +
                      shorten_text(text, 24) + ")";
            list.push_back(std::move(s));
        }
        i = j;
    }
}

}  // namespace

// Candidates are gathered in three groups: a for plain number inputs, b for numbers in texts and
// vector entries, c for matrix cells. The order in which they are joined is also the order in
// which the budget cuts them and in which probing breaks ties.
std::vector<SweepSpec> sweep_candidates(const AnswerContext& ctx, const EvalBudget& budget) {
    std::vector<SweepSpec> a, b, c;
    std::vector<std::string> node_names;
    for (const InputEntry& e : ctx.request_inputs) {
        std::size_t pos = 0;
        const InputDecl* d = decl_named(ctx, e.name, &pos);
        if (!d) continue;
        const std::string& unit = ctx.input_units[pos];
        if (d->type == "text") {
            auto text = display_text_of_input(e.value);
            if (text && text->size() <= 400) text_number_candidates(e, *d, *text, b);
        } else if (d->type == "integer" || d->type == "number") {
            auto text = display_text_of_input(e.value);
            if (!text) continue;
            // The inputs are read as the user wrote them, so a number may carry its own unit.
            auto nu = number_and_unit(*text);
            if (!nu) continue;
            SweepSpec s;
            s.input = e.name;
            s.label = label_of(*d);
            s.lower = bound_of(d->min);
            s.upper = bound_of(d->max);
            s.value = nu->first;
            if (d->type == "integer") {
                // An integer input must be whole and without a unit. Up to 1e15 a double still
                // holds each whole number exactly, so steps of 1 are not lost.
                if (!nu->second.empty() || nu->first != std::trunc(nu->first) || std::fabs(nu->first) > 1e15) continue;
                s.integer = true;
                s.unit = unit;
            } else {
                // request_unit keeps the unit as typed, empty if there was none, while unit falls
                // back on the declared one.
                s.request_unit = nu->second;
                s.unit = nu->second.empty() ? unit : nu->second;
            }
            a.push_back(std::move(s));
        } else if (d->type == "vector") {
            CoerceResult r = coerce_input(*d, e.value);
            if (!r || r.value().tag() != TypedInputTag::Vector) continue;
            const auto& v = std::get<std::vector<double>>(r.value().value);
            if (v.empty() || v.size() > 64) continue;
            for (std::size_t i = 0; i < v.size() && i < 6; ++i) {
                SweepSpec s;
                s.input = e.name;
                s.element = true;
                s.index = i;
                // The whole vector is kept with the index, so that one entry can vary while the
                // others stay.
                s.values = v;
                s.value = v[i];
                s.unit = unit;
                s.lower = bound_of(d->min);
                s.upper = bound_of(d->max);
                s.label = label_of(*d) + ", entry " + std::to_string(i + 1);
                b.push_back(std::move(s));
            }
        } else if (d->type == "matrix") {
            CoerceResult r = coerce_input(*d, e.value);
            if (!r || r.value().tag() != TypedInputTag::Matrix) continue;
            const auto& m = std::get<std::vector<std::vector<double>>>(r.value().value);
            if (m.empty() || m.front().empty()) continue;
            const std::size_t cols = m.front().size();
            if (m.size() * cols > 400) continue;
            std::vector<double> cells;
            bool rectangular = true;
            for (const auto& row : m) {
                if (row.size() != cols) rectangular = false;
                cells.insert(cells.end(), row.begin(), row.end());
            }
            // The index into cells is turned back into row and column by dividing by cols, which
            // works only if all rows have equal length. With three columns, index 3 is row 2,
            // column 1.
            if (!rectangular) continue;
            for (std::size_t i = 0; i < cells.size() && i < 4; ++i) {
                SweepSpec s;
                s.input = e.name;
                s.element = true;
                s.matrix = true;
                s.columns = cols;
                s.index = i;
                s.values = cells;
                s.value = cells[i];
                s.unit = unit;
                s.lower = bound_of(d->min);
                s.upper = bound_of(d->max);
                s.label =
                    label_of(*d) + ", row " + std::to_string(i / cols + 1) + " column " + std::to_string(i % cols + 1);
                c.push_back(std::move(s));
            }
        } else if (d->type == "edges") {
            CoerceResult r = coerce_input(*d, e.value);
            if (!r || r.value().tag() != TypedInputTag::Edges) continue;
            const auto& edges = std::get<std::vector<Edge>>(r.value().value);
            for (std::size_t i = 0; i < edges.size() && i < 200; ++i)
                for (const std::string* name : {&edges[i].first, &edges[i].second})
                    if (std::find(node_names.begin(), node_names.end(), *name) == node_names.end())
                        node_names.push_back(*name);
        }
    }
    std::vector<SweepSpec> out = std::move(a);
    if (out.size() < 10) {
        // Fills up to ten with at most eight from group b: three number inputs leave room for
        // seven, none leaves room for eight.
        const std::size_t take = std::min<std::size_t>(8, 10 - out.size());
        for (std::size_t i = 0; i < b.size() && i < take; ++i) out.push_back(std::move(b[i]));
    }
    if (out.size() > 10) out.resize(10);
    // Matrix cells are a last resort, used when neither of the other groups gave anything.
    if (out.empty())
        for (std::size_t i = 0; i < c.size() && i < 10; ++i) out.push_back(std::move(c[i]));
    if (!node_names.empty())
        std::erase_if(out, [&](const SweepSpec& s) { return !keep_sweep_candidate(node_names, ctx.inputs, s); });
    const std::uint64_t r = remaining_evaluations(budget);
    // Allows one candidate for each ten remaining evaluations and at least one: r = 35 keeps
    // three. This comes after the node filter, so refused candidates do not use up places.
    const std::size_t keep = static_cast<std::size_t>(std::max<std::uint64_t>(1, r / 10));
    if (out.size() > keep) out.resize(keep);
    return out;
}

// ---- Probing and ranking ----

namespace {

struct ProbeSet {
    // Copied into the sweep if this set is the one that shows a change; none leaves the sweep's
    // step as it is.
    std::optional<double> step;
    std::vector<double> values;
    int style = 0;  // 0 plain, 1 wide, 2 logarithmic, 3 integer scan
};

// Order is preference: probe_candidates stops at the first set that shows a change and takes its
// style. For v = 10 that means 6 and 14, then closer pairs, then the half and whole steps, then
// -10 and 30 as wide, and last 1 to 100 as logarithmic.
std::vector<ProbeSet> probe_sets(const SweepSpec& s) {
    const double v = s.value;
    std::vector<ProbeSet> sets;
    const bool text_number = s.source.has_value();
    if (!s.integer) {
        if (v != 0) {
            sets.push_back({std::nullopt, {0.6 * v, 1.4 * v}, 0});
            sets.push_back({std::nullopt, {0.9 * v, 1.1 * v}, 0});
            sets.push_back({std::nullopt, {0.99 * v, 1.01 * v}, 0});
        } else {
            sets.push_back({std::nullopt, {-0.5, 0.5}, 0});
            sets.push_back({std::nullopt, {-0.05, 0.05}, 0});
        }
        // Holds for whole and half values up to 50 in size: 2.5 doubles to 5 and passes, 2.3
        // doubles to 4.6 and does not.
        if (std::fabs(v) <= 50 && 2 * v == std::trunc(2 * v) && !s.element && !text_number) {
            sets.push_back({0.5, {v - 0.5, v + 0.5}, 0});
            sets.push_back({1.0, {v - 1, v + 1}, 0});
        }
        const double d = v == 0 ? 3.0 : 2 * std::fabs(v);
        sets.push_back({std::nullopt, {v - d, v + d}, 1});
        if (v > 0 && !text_number && !s.matrix) sets.push_back({std::nullopt, {v / 10, 10 * v, v / 3, 3 * v}, 2});
    } else {
        // The first distance is 40 percent of the value but at least 1, so 20 is probed at 12 and
        // 28 before the small distances follow.
        const double st = std::max(std::round(0.4 * std::fabs(v)), 1.0);
        for (double k : {st, 1.0, 2.0, 3.0, 4.0, 6.0}) sets.push_back({std::nullopt, {v - k, v + k}, 0});
        if (std::fabs(v) >= 10 && !s.element && !text_number) {
            ProbeSet scan{std::nullopt, {}, 3};
            // Values alternate around v from near to far, so a scan that is cut short has looked
            // at both sides.
            for (int k = 1; k <= 40; ++k) {
                scan.values.push_back(v - k);
                scan.values.push_back(v + k);
            }
            sets.push_back(std::move(scan));
        }
    }
    return sets;
}

// Texts of the outputs that have a short display text, by name.
std::vector<std::pair<std::string, std::string>> text_outputs(const std::vector<AnswerOutput>& outputs) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const AnswerOutput& o : outputs)
        if (auto t = short_value_text(o.value)) out.emplace_back(o.name, *t);
    return out;
}

}  // namespace

std::vector<SweepSpec> probe_candidates(const AnswerContext& ctx, EvalBudget& budget,
                                        std::vector<SweepSpec> candidates) {
    std::uint64_t r = remaining_evaluations(budget);
    // With nine or fewer evaluations left probing would use up what the curve needs. The
    // candidates go back unprobed in their given order, with the context's outputs and, where very
    // few solves remain, fixed positions to compute.
    if (r <= 9) {
        for (SweepSpec& s : candidates) {
            s.plotted = ctx.plotted;
            s.verdict = ctx.verdict;
            const double v = s.value;
            if (s.integer && !s.source && v >= 16 && r <= 2) {
                const double low = s.lower.value_or(0.0);
                std::vector<double> preset;
                // For v = 16 this gives 8, 4, 12, 2, 6, 1 and 14; the last factor rounds to 1
                // again and is skipped as a duplicate. The wide spread comes first, so the first
                // few positions already cover the range.
                for (double f : {0.5, 0.25, 0.75, 0.125, 0.375, 0.0625, 0.875, 0.03125}) {
                    const double x = std::round(v * f);
                    if (x >= low && x < v && std::find(preset.begin(), preset.end(), x) == preset.end())
                        preset.push_back(x);
                }
                s.preset = std::move(preset);
            } else if (!s.integer && v != 0 && r <= 5) {
                s.preset = std::vector<double>{0.7 * v, 1.3 * v};
            }
        }
        return candidates;
    }

    // A plotted output without a value takes NAN as its place holder, which keeps base[k] in step
    // with ctx.plotted[k]; the comparison below skips it.
    std::vector<double> base;
    for (const OutputRef& ref : ctx.plotted) base.push_back(plotted_output_value(ctx.outputs, ref).value_or(NAN));
    const auto base_texts = text_outputs(ctx.outputs);

    std::vector<std::pair<double, SweepSpec>> kept;
    for (SweepSpec& s : candidates) {
        r = remaining_evaluations(budget);
        // Probing stops while a few evaluations remain, so that figures drawn later still have
        // something to work with.
        if (r < 3) break;
        const double v = s.value;
        const auto [lo, hi] = sweep_range(s);
        // Gathers the largest change per plotted output over all sets of this candidate. Sets
        // before the deciding one added at most 1e-9, or they would have decided themselves.
        std::vector<double> change(ctx.plotted.size(), 0.0);
        std::optional<std::string> changed_text;
        std::size_t evaluations = 0;
        bool decided = false;
        bool out_of_budget = false;
        for (const ProbeSet& set : probe_sets(s)) {
            const bool scan = set.style == 3;
            std::size_t scan_evaluated = 0;
            double score = 0;
            bool text_changed = false;
            for (double x : set.values) {
                if ((s.lower && x < *s.lower) || (s.upper && x > *s.upper)) continue;
                if (s.integer && !scan && (x < lo || x > hi || x == v)) continue;
                if (remaining_evaluations(budget) < 3) {
                    out_of_budget = true;
                    break;
                }
                if (!scan && evaluations >= 14) break;
                // A scan has its own allowance of eight, so it can still run after the other sets
                // have used the shared fourteen.
                if (scan && scan_evaluated >= 8) break;
                // Counted before the solve, so a value that fails to solve uses up the allowance
                // as well.
                ++evaluations;
                if (scan) ++scan_evaluated;
                auto answer = budgeted_solve(budget, inputs_with_sweep_value(ctx.request_inputs, s, x));
                if (!answer) continue;
                const auto outs = resolve_with_inputs(*budget.engine, budget.key, *answer);
                for (std::size_t k = 0; k < ctx.plotted.size(); ++k) {
                    auto y = plotted_output_value(outs, ctx.plotted[k]);
                    if (!y || !std::isfinite(base[k])) continue;
                    // A relative change between 0 and 1: from 10 to 30 gives 20 / 40 = 0.5, and a
                    // change of sign gives 1. The tiny constant avoids 0 / 0 when both values are
                    // zero.
                    const double c = std::fabs(*y - base[k]) / (std::fabs(*y) + std::fabs(base[k]) + 1e-300);
                    change[k] = std::max(change[k], c);
                    score = std::max(score, c);
                }
                const auto texts = text_outputs(outs);
                for (const auto& base_text : base_texts) {
                    auto it = std::find_if(texts.begin(), texts.end(),
                                           [&](const auto& p) { return p.first == base_text.first; });
                    // A text that is gone from the new answer counts as changed, like one that
                    // reads differently.
                    if (it == texts.end() || it->second != base_text.second) {
                        text_changed = true;
                        if (!changed_text) changed_text = base_text.first;
                    }
                }
            }
            // Number changes reach at most 1, so adding 1 ranks a candidate that changes a text no
            // lower than one that moves numbers alone.
            if (text_changed) score += 1;
            if (score > 1e-9) {
                decided = true;
                if (set.step) s.step = set.step;
                s.wide = set.style == 1;
                s.log = set.style == 2;
                s.scan = set.style == 3;
                if (!ctx.plotted.empty() && change[0] > 1e-9) {
                    s.plotted = ctx.plotted;
                } else if (!ctx.plotted.empty()) {
                    // The leading output did not move, so the one that moved most is plotted
                    // alone. If no number moved and a text alone decided, s.plotted is left
                    // untouched.
                    const auto most = std::max_element(change.begin(), change.end());
                    if (*most > 1e-9) s.plotted = {ctx.plotted[static_cast<std::size_t>(most - change.begin())]};
                }
                s.verdict = changed_text ? changed_text : ctx.verdict;
                // s is moved from here; the break that follows ensures it is not read again.
                // Candidates that never get this far showed no change and are dropped.
                kept.emplace_back(score, std::move(s));
                break;
            }
            if (out_of_budget) break;
        }
        if (out_of_budget && !decided) break;
    }
    // Largest score first; a stable sort leaves equal scores in the order of sweep_candidates.
    std::stable_sort(kept.begin(), kept.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
    std::vector<SweepSpec> out;
    for (auto& [score, s] : kept) out.push_back(std::move(s));
    return out;
}

// Takes 40 percent of what is left, at least nine while that many remain, at most 41: r = 5 gives
// 5, r = 50 gives 20, r = 200 gives 41.
std::size_t first_curve_points(std::uint64_t r) {
    const std::uint64_t n = std::max<std::uint64_t>(std::min<std::uint64_t>(r, 9), (r * 4) / 10);
    return static_cast<std::size_t>(std::min<std::uint64_t>(41, n));
}

// Takes 60 percent with a cap of 29, so r = 20 gives 12. Below five remaining evaluations the
// result is under 5 and auto_figures skips the second curve.
std::size_t second_curve_points(std::uint64_t r) {
    const std::uint64_t n = std::max<std::uint64_t>(std::min<std::uint64_t>(r, 9), (r * 6) / 10);
    return static_cast<std::size_t>(std::min<std::uint64_t>(29, n));
}

// ---- The entry ----

std::vector<Figure> auto_figures(const Engine& engine, std::string_view key, const std::vector<InputEntry>& inputs,
                                 const std::optional<std::string>& target, std::optional<std::uint64_t> budget_count,
                                 std::optional<double> ms, bool clock, std::optional<CachedSolve> solved,
                                 const FigureWork& work) {
    EvalBudget budget = make_eval_budget(engine, std::string(key), target, budget_count, ms, clock);
    budget.stopped = work.stopped;
    // Kept separately because the budget's clock is restarted after the model figures, while their
    // limit is measured from the start of the request.
    const EvalBudget::Clock::time_point request_started = budget.started;
    std::optional<Answer> answer;
    // Only a solved answer is reused; with any other outcome the request is solved again under the
    // budget.
    if (solved && solved->answer.outcome == outcome::kSolved) {
        answer = std::move(solved->answer);
        reuse_first_solve(budget, solved->work);
    } else {
        answer = budgeted_solve(budget, inputs);
        if (!answer) return {};
    }
    auto context = make_answer_context(engine, key, *answer, inputs);
    if (!context) return {};
    const AnswerContext& ctx = *context;

    std::vector<Figure> model;
    if (engine.figures) {
        std::optional<std::string_view> target_view;
        if (target) target_view = *target;
        SolveContext sc(engine, key, inputs, *answer, target_view, kFigureSolveCap);
        // The stop callback is asked first and works even with the clock switched off; the time
        // limit applies only when clock is true.
        sc.refuse_more = [&] {
            if (work.stopped && work.stopped()) return true;
            if (!clock) return false;
            const auto spent = std::chrono::duration_cast<std::chrono::microseconds>(budget.now() - request_started);
            return std::max<std::int64_t>(spent.count(), 0) >= work.model_clock_micros;
        };
        for (Figure& f : engine.figures(sc)) {
            if (model.size() == kMaxModelFigures) break;
            // Figures with numbers that are not finite are skipped without counting towards the
            // limit.
            if (!shows_non_finite(f.svg)) model.push_back(std::move(f));
        }
    }

    // Figures nobody wants any more are not drawn, also those that make no solve.
    if (work.stopped && work.stopped()) return model;
    // The generic figures start on a fresh clock, so time spent on the model's figures is not
    // taken from theirs.
    restart_clock(budget);
    const std::string inputs_text = your_inputs_text(inputs);
    const std::string slug_base = slug_base_of(key);
    std::vector<Figure> generic;
    auto push = [&](std::string_view kind, std::optional<FigurePiece> piece) {
        // A drawing that places something at a coordinate that is not finite shows nothing true.
        if (piece && shows_non_finite(piece->body)) return;
        push_generic_figure(inputs_text, slug_base, generic, kind, std::move(piece));
    };

    const std::vector<SweepSpec> ranked = probe_candidates(ctx, budget, sweep_candidates(ctx, budget));
    auto curve_kind = [](const SweepSpec& s) { return s.element ? "sensitivity" : "curve"; };

    // 1. The answer curve of the best candidate.
    std::size_t curves_drawn = 0;
    if (!ranked.empty() && !budget_refuses(budget)) {
        auto piece = answer_curve_figure(budget, ctx, ranked[0], first_curve_points(remaining_evaluations(budget)));
        if (piece) {
            push(curve_kind(ranked[0]), std::move(piece));
            // This count doubles as the index of the candidate for step 7. If no curve could be
            // made it stays 0, and step 7 tries the best candidate once more with its own number
            // of points.
            curves_drawn = 1;
        }
    }
    // 2. Bars for each choice.
    push("bars", choice_bars_figure(budget, ctx));
    // 3. The truth table.
    push("truth", truth_table_figure(budget, ctx));
    // 4. Genotype pieces.
    for (FigurePiece& p : genotype_figure(budget, ctx)) push("punnett", std::move(p));
    // 5. At most two figures of shaped inputs and outputs, the first two that exist in this
    // order. The complex plane sweeps even when it is not filed, so every candidate is made.
    {
        // The builders run while this array is initialised, from top to bottom, so
        // complex_candidate spends its solves whichever pieces are filed afterwards.
        std::pair<std::string_view, std::optional<FigurePiece>> shaped[] = {
            {"graph", graph_figure(ctx)},
            {"points", vectors_figure(ctx)},
            {"complex", complex_candidate(budget, ctx, ranked)},
            {"series", value_against_figure(ctx)},
            {"matrix", matrix_output_figure(ctx)},
            {"bars", named_numbers_figure(ctx, 2)},
            {"series", letter_shifts_figure(ctx)},
        };
        std::size_t filed = 0;
        for (auto& [kind, piece] : shaped) {
            if (!piece || filed == 2) continue;
            ++filed;
            push(kind, std::move(piece));
        }
    }
    // 6. A category answer over the two best-ranked quantities.
    if (ranked.size() >= 2 && ranked[0].verdict && !ranked[0].element && !ranked[0].source && !ranked[1].element &&
        !ranked[1].source)
        push("decision", answer_map_figure(budget, ctx, ranked[0], ranked[1]));
    // 7. The answer curve of the next candidate.
    if (ranked.size() > curves_drawn && generic.size() <= 2) {
        const SweepSpec& next = ranked[curves_drawn];
        const std::size_t n = second_curve_points(remaining_evaluations(budget));
        if (n >= 5) push(curve_kind(next), answer_curve_figure(budget, ctx, next, n));
    }
    // 8. Prefixes of one text input, or of two.
    if (generic.size() < 2 && !ctx.plotted.empty() && !ctx.plotted.front().element) {
        // The prefix sweep runs only when there is no grid, so the two do not both spend
        // evaluations.
        auto grid = prefix_grid_figure(budget, ctx);
        push("series", grid ? std::move(grid) : prefix_sweep_figure(budget, ctx));
    }

    // 9. Plain numbers of one unit side by side, while fewer than two figures are filed.
    if (generic.size() < 2) push("bars", side_by_side_figure(ctx, 2));
    // 10. Something for every answer: its numbered members, or its single numbers.
    if (generic.empty() && model.empty()) {
        auto named = named_numbers_figure(ctx, 1);
        push("bars", named ? std::move(named) : side_by_side_figure(ctx, 1));
    }

    // Model figures come first and the generic ones follow in the order they were filed.
    std::vector<Figure> out = std::move(model);
    for (Figure& f : generic) out.push_back(std::move(f));
    return out;
}

}  // namespace quorin
