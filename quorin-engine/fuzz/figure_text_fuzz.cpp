// libFuzzer target: the readers of text inputs behind the generic figures (a number with its
// unit, truth assignments, boolean formulas, whole numbers inside a text) and the label and
// markup texts made from any input, with their invariants checked.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "figures/answer_texts.hpp"
#include "figures/boolean_text.hpp"
#include "figures/generic.hpp"
#include "figures/kit.hpp"
#include "figures/sweep.hpp"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

bool well_nested_escape(const std::string& escaped) {
    return escaped.find('<') == std::string::npos && escaped.find('>') == std::string::npos &&
           escaped.find('"') == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorin;
    const std::string text(reinterpret_cast<const char*>(data), size);

    if (auto nu = number_and_unit(text)) check(std::isfinite(nu->first));

    if (auto list = assignment_list(text)) {
        check(!list->empty() && list->size() <= kBooleanMaxVariables);
        for (const Assignment& a : *list) check(a.value_start < a.value_end && a.value_end <= text.size());
    }
    if (auto f = formula_variables(text)) {
        check(!f->variables.empty() && f->variables.size() <= kBooleanMaxVariables);
        check(std::is_sorted(f->variables.begin(), f->variables.end()));
        check(std::adjacent_find(f->variables.begin(), f->variables.end()) == f->variables.end());
        for (const VariableOccurrence& o : f->occurrences)
            check(o.start < o.end && o.end <= text.size() && text.substr(o.start, o.end - o.start) == o.name);
    }

    // A text input: every whole number in it is a candidate, and writing a value back keeps
    // the rest of the text.
    AnswerContext ctx;
    InputDecl decl;
    decl.symbol = "t";
    decl.type = "text";
    ctx.inputs.push_back(decl);
    ctx.input_units.push_back("");
    ctx.request_inputs.push_back(InputEntry{"t", InputValue::text(text)});
    static const Engine engine{};
    const EvalBudget budget = make_eval_budget(engine, "k", std::nullopt, std::nullopt, std::nullopt, false);
    for (const SweepSpec& s : sweep_candidates(ctx, budget)) {
        check(s.source && s.source_begin < s.source_end && s.source_end <= text.size());
        const auto written = inputs_with_sweep_value(ctx.request_inputs, s, s.value + 1);
        const std::string& out = written.at(0).value.text_value();
        check(out.compare(0, s.source_begin, text, 0, s.source_begin) == 0);
        check(out.size() >= text.size() - s.source_end &&
              out.compare(out.size() - (text.size() - s.source_end), std::string::npos, text, s.source_end) == 0);
    }

    check(well_nested_escape(xml_escape(text)));
    (void)capitalise_first(text);
    (void)lowercase_first(text);
    (void)drop_parenthetical(text);
    (void)computed_value_phrase(text);
    Plot plot = new_plot(text, text, text, 0, 1, 0, 1, false, true);
    plot_label(plot, "middle", "quorinp-lt", text, 0.5, 0.5, 0, 0);
    legend_entry(plot, {{text, "quorinp-b"}});
    check(!finish_plot(plot).empty());
    return 0;
}
