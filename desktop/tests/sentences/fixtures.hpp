// Screen state reports and a small capability search for the interpreter's tests.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sentences/interpreter.hpp"

namespace kalvor::testing {

// Parses the text afresh on each call and moves the value out of the local parse result, so every
// caller owns its own report and no row can change the one another row uses.
inline JsonValue report_of(std::string_view json) {
    quorin::JsonParsed parsed = quorin::json_parse(json);
    return std::move(parsed.value);
}

// No capability is open here, so a setting has no input to go to: "set R9 to 5" is refused with
// "no capability is open, so there is no input "R9" (open one first)".
inline constexpr std::string_view kHomeReport =
    R"({"view": "home", "window": {"theme": "light"}, "app": {"version": "2.1.0"},
        "rects": {"navigation": {}, "search_box": {}}})";

// A model is open but no capability: the report has a model id and a path of one step, and no
// "capability" or "inputs" block.
inline constexpr std::string_view kModelReport =
    R"({"view": "model", "window": {"theme": "dark"}, "model": {"id": "bayesian_statistics"},
        "app": {"version": "2.1.0"}, "path": [{"name": "Bayesian Statistics"}]})";

// A capability page with inputs, one of them with a unit.
inline constexpr std::string_view kCapabilityReport =
    R"json({"view": "capability", "window": {"theme": "dark"}, "model": {"id": "bayesian_statistics"},
        "capability": {"open": "bayesian_statistics/beta_credible_interval",
                       "name": "Equal-tailed credible interval of a beta distribution", "tab": "inputs"},
        "inputs": {"fields": [
          {"symbol": "alpha", "meaning": "Beta alpha (> 0)", "value": "1", "unit": "", "unit_default": "", "type": "number"},
          {"symbol": "beta", "meaning": "Beta beta (> 0)", "value": "1", "unit": "", "unit_default": "", "type": "number"},
          {"symbol": "level", "meaning": "credibility level as a fraction", "value": "0.9", "type": "number"},
          {"symbol": "R1", "meaning": "load resistance", "value": "120", "unit": "", "unit_default": "ohm", "type": "number"}]},
        "answer": {"state": "solved", "values": [{"symbol": "lower", "meaning": "lower bound", "value": "0.05", "unit": ""}]},
        "figures": {"items": [{"title": "Equal-tailed credible interval of a Beta density"}], "current": 1},
        "rects": {"inputs": {}, "answer": {}, "figures": {}}, "app": {"version": "2.1.0"}})json";

// The same page with a figure enlarged, the About box and a question's banner.
inline constexpr std::string_view kBusyReport =
    R"({"view": "capability", "model": {"id": "bayesian_statistics"},
        "capability": {"open": "bayesian_statistics/beta_credible_interval"},
        "enlarged": {"index": 1}, "about": {}, "reading": {"other_readings": []}, "app": {"version": "2.1.0"}})";

// Still the home view, with a "not_read" block that lists a single closest name; kNotReadReport
// lists two.
inline constexpr std::string_view kBannerReport =
    R"({"view": "home", "not_read": {"closest": [{"name": "Beta HDI"}]}, "app": {"version": "2.1.0"}})";

// Inputs with units of the interpreter's unit table, one with a unit outside it, pure numbers,
// an integer and a number too large to double.
inline constexpr std::string_view kUnitsReport =
    R"json({"view": "capability", "window": {"theme": "light"}, "model": {"id": "bayesian_statistics"},
        "capability": {"open": "bayesian_statistics/circuit", "name": "Circuit"},
        "inputs": {"fields": [
          {"symbol": "R1", "meaning": "load resistance", "value": "10", "unit": "kohm", "unit_default": "ohm", "type": "number"},
          {"symbol": "R2", "meaning": "source resistance", "value": "2", "unit": "kohm", "unit_default": "ohm", "type": "number"},
          {"symbol": "VCC", "meaning": "supply voltage", "value": "12", "unit": "V", "unit_default": "V", "type": "number"},
          {"symbol": "Vm", "meaning": "signal level", "value": "5", "unit": "mV", "unit_default": "V", "type": "number"},
          {"symbol": "t", "meaning": "rise time", "value": "1", "unit": "ms", "unit_default": "s", "type": "number"},
          {"symbol": "th", "meaning": "phase angle", "value": "1", "unit": "rad", "unit_default": "rad", "type": "number"},
          {"symbol": "m", "meaning": "mass", "value": "2", "unit": "kg", "unit_default": "kg", "type": "number"},
          {"symbol": "n", "meaning": "number of trials", "value": "3", "unit": "", "unit_default": "", "type": "integer"},
          {"symbol": "w", "meaning": "prior weight", "value": "0.5", "unit": "", "unit_default": "", "type": "number"},
          {"symbol": "z", "meaning": "huge value", "value": "1e308", "unit": "", "unit_default": "", "type": "number"}]},
        "answer": {"state": "answer", "values": [{"symbol": "I", "meaning": "current", "value": "1.2", "unit": "mA"}]},
        "figures": {"items": [], "shown": "none"},
        "rects": {"inputs": {}, "answer": {}}, "app": {"version": "1.5.0"}})json";

// The decision criteria page: a matrix, a choice with five choices, a number; and a yes-or-no input.
inline constexpr std::string_view kChoiceReport =
    R"json({"view": "capability", "window": {"theme": "dark"}, "model": {"id": "bayesian_statistics"},
        "capability": {"open": "bayesian_statistics/decision_criteria_under_uncertainty",
                       "name": "Decision criteria under uncertainty"},
        "inputs": {"find": null, "fields": [
          {"symbol": "payoffs", "meaning": "payoff matrix: one row per action, one column per state",
           "value": "[[100, -20], [40, 30], [60, 10]]", "unit": "", "unit_default": "", "type": "matrix", "choices": []},
          {"symbol": "criterion", "meaning": "maximin, maximax, laplace, minimax regret or hurwicz", "value": "maximin",
           "unit": "", "unit_default": "", "type": "choice",
           "choices": ["maximin", "maximax", "laplace", "minimax regret", "hurwicz"]},
          {"symbol": "optimism", "meaning": "Hurwicz optimism coefficient alpha (Hurwicz only)", "value": "",
           "unit": "", "unit_default": "", "type": "number", "choices": []},
          {"symbol": "flag", "meaning": "show the regret table", "value": "false", "type": "boolean", "choices": []}]},
        "answer": {"state": "answer", "values": [
          {"symbol": "scores", "meaning": "criterion score of each action", "value": "[-20, 30, 10]", "unit": ""},
          {"symbol": "best_action", "meaning": "number of the chosen action (first if tied)", "value": "2", "unit": ""},
          {"symbol": "criterion_value", "meaning": "criterion value of the chosen action", "value": "30", "unit": ""}]},
        "rects": {"inputs": {}, "answer": {}}, "app": {"version": "1.5.0"}})json";

// A page whose inputs are lists.
inline constexpr std::string_view kListReport =
    R"json({"view": "capability", "window": {"theme": "dark"}, "model": {"id": "bayesian_statistics"},
        "capability": {"open": "bayesian_statistics/dirichlet_multinomial_posterior"},
        "inputs": {"fields": [
          {"symbol": "alpha", "meaning": "prior concentrations alpha_j (> 0)", "value": "1, 1, 1", "type": "vector"},
          {"symbol": "counts", "meaning": "observed category counts n_j (whole numbers >= 0)", "value": "10, 5, 3",
           "type": "vector"}]},
        "answer": {"state": "answer", "values": []}, "app": {"version": "1.5.0"}})json";

// An answer the capability refused.
inline constexpr std::string_view kRefusedReport =
    R"json({"view": "capability", "window": {"theme": "dark"}, "model": {"id": "bayesian_statistics"},
        "capability": {"open": "bayesian_statistics/beta_credible_interval", "name": "Beta credible interval"},
        "path": [{"name": "Bayesian Statistics"}, {"name": "credible intervals"}, {"name": "Beta credible interval"}],
        "inputs": {"fields": [
          {"symbol": "alpha", "meaning": "alpha, the first shape parameter (> 0)", "value": "-1", "type": "number"},
          {"symbol": "beta", "meaning": "beta, the second shape parameter (> 0)", "value": "1", "type": "number"},
          {"symbol": "level", "meaning": "credible level as a fraction", "value": "0.9", "type": "number"}]},
        "answer": {"state": "refused", "message": "alpha must be > 0"},
        "figures": {"items": [], "shown": "none"}, "app": {"version": "1.5.0"}})json";

// Answer values whose meanings share words, figures all shown, a search and other readings on screen.
inline constexpr std::string_view kFiguresReport =
    R"json({"view": "capability", "window": {"theme": "dark"}, "model": {"id": "bayesian_statistics"},
        "capability": {"open": "bayesian_statistics/beta_binomial_posterior", "name": "Beta-binomial posterior"},
        "path": [{"name": "Bayesian Statistics"}, {"name": "conjugate priors"}, {"name": "Beta-binomial posterior"}],
        "inputs": {"fields": [
          {"symbol": "alpha", "meaning": "prior alpha, the first shape parameter (> 0)", "value": "2", "type": "number"},
          {"symbol": "trials", "meaning": "number of trials n", "value": "10", "type": "integer"}]},
        "answer": {"state": "answer", "values": [
          {"symbol": "mu", "meaning": "posterior mean", "value": "0.642857", "unit": ""},
          {"symbol": "sd", "meaning": "posterior standard deviation", "value": "0.123", "unit": ""},
          {"symbol": "post", "meaning": "posterior", "value": "Beta(9, 5)", "unit": ""},
          {"symbol": "prior_mu", "meaning": "prior mean of mu", "value": "0.5", "unit": ""},
          {"symbol": "r", "meaning": "(adjusted) ratio", "value": "2.5", "unit": "1/s"}]},
        "figures": {"items": [{"title": "Prior density"}, {"title": "Prior and posterior density"},
                              {"title": "Credible interval"}], "shown": "all"},
        "search": {"text": "beta", "results": [{"name": "Beta HDI", "open": "bayesian_statistics/beta_hdi"},
                                                {"name": "Beta credible interval", "open": "bayesian_statistics/beta_credible_interval"}]},
        "reading": {"other_readings": [{"name": "Beta HDI"}, {"name": "Jeffreys interval"}, {"name": "Beta mode"}]},
        "explanation": {"text": "The posterior mean is 0.643."},
        "rects": {"inputs": {}, "answer": {}, "figures": {}, "figure:1": {}, "figure:2": {}, "navigation": {}},
        "app": {"version": "1.5.0"}})json";

// Figures one at a time, the second enlarged; two titles that the same words fit.
inline constexpr std::string_view kOneAtATimeReport =
    R"json({"view": "capability", "model": {"id": "bayesian_statistics"},
        "capability": {"open": "bayesian_statistics/beta_binomial_posterior"},
        "figures": {"items": [{"title": "Prior density A"}, {"title": "Prior density B"}, {"title": "Stems"}],
                    "shown": "one at a time", "current": 3},
        "enlarged": {"index": 2}, "rects": {"enlarged": {}, "enlarged_figure": {}, "figures": {}}, "app": {"version": "1.5.0"}})json";

// A question that was not read, with the closest capabilities.
inline constexpr std::string_view kNotReadReport =
    R"json({"view": "home", "not_read": {"closest": [{"name": "Beta HDI"}, {"name": "Gamma HDI"}]},
        "app": {"version": "1.5.0"}})json";

// A table row: the sentence said to a screen and the plan, reply or refusal expected.
struct SentenceCase {
    // Interpreted word for word, and printed by every failed check so that the failing row of a
    // table can be found.
    const char* sentence;
    // A view, not a copy, so the JSON text must outlive the row. The report constants above do,
    // because they view string literals.
    std::string_view report;
    // Expected actions in order, in the text form of action_lines: "set R1 to 4.7 kohm and double
    // it" expects {"set R1 4.7 kohm", "set R1 9.4 kohm"}. Unless a refusal is set, an empty list
    // means that the plan must hold no action, not that the actions go unchecked.
    std::vector<std::string> plan;
    // Without a value the plan must carry no reply, so an unexpected reply fails the row just as a
    // wrong one does.
    std::optional<std::string> say;
    // When set, this decides the whole check: the interpretation must fail with exactly this
    // message, and plan and say are not looked at.
    std::optional<std::string> refusal;
};

// For a sentence that leads to actions. Leaving out say still checks the reply: it must then be
// absent. Pass it when the plan both acts and answers.
inline SentenceCase planned(const char* sentence, std::string_view report, std::vector<std::string> plan,
                            std::optional<std::string> say = std::nullopt) {
    return {sentence, report, std::move(plan), std::move(say), std::nullopt};
}
// The empty plan is part of the expectation: a sentence that gets the right reply but also plans
// an action fails.
inline SentenceCase said(const char* sentence, std::string_view report, std::string say) {
    return {sentence, report, {}, std::move(say), std::nullopt};
}
// The message is compared whole, so a change in its wording, punctuation or list of inputs breaks
// the row.
inline SentenceCase refused(const char* sentence, std::string_view report, std::string message) {
    return {sentence, report, {}, std::nullopt, std::move(message)};
}

// Interprets one row and checks it by one of two paths: a refusal compares the error message
// alone, anything else compares both actions and reply. The ASSERT checks return from this
// function only, so a caller that loops over a table goes on with the next row after a failure.
// They also need this function to return void.
inline void expect_sentence(const SentenceCase& c, const SentenceServices& services) {
    // The parsed report is a temporary that is gone after this statement, so the checks below read
    // only the result and the row.
    const Result<SentencePlan> result = interpret_sentence(c.sentence, report_of(c.report), services);
    if (c.refusal) {
        // The streamed text is built only when the check fails, which is when a plan exists, so
        // reading result->actions and result->reply here has something to read.
        ASSERT_FALSE(result) << c.sentence << " planned " << ::testing::PrintToString(action_lines(result->actions))
                             << " saying " << result->reply.value_or("nothing");
        EXPECT_EQ(result.error().message, *c.refusal) << c.sentence;
        // Leaving here keeps a refused row away from the checks below, which read a plan it does
        // not have.
        return;
    }
    // This has to be an ASSERT: the next two checks read the plan, so they must not run when there
    // is none. The error message is read only on failure, when there is an error.
    ASSERT_TRUE(result) << c.sentence << ": " << result.error().message;
    EXPECT_EQ(action_lines(result->actions), c.plan) << c.sentence;
    // Compares two optionals, so both must be empty or both must hold the same text.
    EXPECT_EQ(result->reply, c.say) << c.sentence;
}

// A capability page as the fake model opens it.
struct FakePage {
    std::string name;
    // Takes the place of the screen's inputs when the page opens, and also decides which symbols
    // hits_with_inputs finds on this page.
    std::vector<PlannedInput> inputs;
    bool find = false;
};

// A search that gives the hits set for a query, whatever the limit, and capability pages by id.
struct FakeModel {
    // Keyed by the exact query text, so case and spacing must match what the interpreter asks for.
    // The order within a list is the order returned: nothing here sorts by score.
    std::map<std::string, std::vector<SearchHit>> hits;
    // Keyed by capability id alone, without the model. A search hit leads to its page only if its
    // key equals the key used here.
    std::map<std::string, FakePage> pages;
    // Looked up apart from pages, so a capability can have outputs here without having a page.
    std::map<std::string, std::vector<PlannedValue>> outputs;  // by capability id
    // Every query in the order asked, including those without hits. It is mutable because
    // services() is const, so its search function sees a const FakeModel and could not add to the
    // list otherwise.
    mutable std::vector<std::string> queries;

    // The one place where a page is looked up, used both for opening a capability and for
    // filtering hits. Gives null for another model or an unknown id; otherwise the pointer leads
    // into the map and stays valid until that page is erased.
    const FakePage* page(std::string_view model, std::string_view capability) const {
        if (model != "bayesian_statistics") return nullptr;
        // The map's default ordering does not accept a string_view for a lookup, so the id is
        // copied into a string first.
        const auto it = pages.find(std::string(capability));
        return it == pages.end() ? nullptr : &it->second;
    }

    // The functions keep a pointer to this FakeModel, so it must stay alive and in place while the
    // services are in use; in a full expression such as expect_sentence(c, model.services()) a
    // local model does. They read the maps when called, so hits or pages added after this call are
    // seen too.
    SentenceServices services() const {
        SentenceServices s;
        s.search_model = [this](std::string_view query, std::size_t limit) {
            // Recorded before the lookup, so that a query without hits leaves a trace as well.
            queries.emplace_back(query);
            const auto it = hits.find(std::string(query));
            // A copy, so that cutting it to the limit leaves the stored list whole: of three hits
            // a limit of 2 gives the first two, and a later call with a limit of 5 still gives all
            // three.
            std::vector<SearchHit> out = it == hits.end() ? std::vector<SearchHit>{} : it->second;
            if (out.size() > limit) out.resize(limit);
            return out;
        };
        s.open_capability = [this](PlannedScreen& screen, std::string_view model, std::string_view capability) {
            // Runs first, so that the page's own name, inputs and find flag overwrite whatever it
            // leaves in those fields. It gets fresh services instead of s, so it cannot come back
            // into this function. For an unknown page its result stands as it is.
            plan_open_capability(screen, model, capability, SentenceServices{});
            if (const FakePage* p = page(model, capability)) {
                screen.capability_name = p->name;
                screen.inputs = p->inputs;
                screen.find = p->find;
            }
        };
        // Keeps the hits whose page has every symbol asked for, in the order found. With the
        // symbols "r1" and "N", a page with inputs R1 and n stays, and a page with R1 alone is
        // dropped.
        s.hits_with_inputs = [this](std::span<const SearchHit> found, std::span<const std::string> symbols) {
            std::vector<SearchHit> out;
            for (const SearchHit& h : found) {
                const FakePage* p = page(h.model_id, h.key);
                // A hit without a page is dropped even when no symbols are asked for, since its
                // inputs are unknown.
                if (!p) continue;
                // Starts true, so an empty list of symbols keeps each hit that has a page.
                bool all = true;
                for (const std::string& symbol : symbols) {
                    bool has = false;
                    // Both sides are lowered, so ASCII case does not count here, and one match
                    // among the page's inputs is enough.
                    for (const PlannedInput& in : p->inputs) has = has || ascii_lower(in.symbol) == ascii_lower(symbol);
                    all = all && has;
                }
                if (all) out.push_back(h);
            }
            return out;
        };
        s.capability_outputs = [this](std::string_view model, std::string_view capability) {
            const auto it = outputs.find(std::string(capability));
            // Another model or an unknown capability gives an empty list. The type is spelled out
            // because both returns of the lambda must deduce the same one; the list found is
            // returned as a copy.
            if (model != "bayesian_statistics" || it == outputs.end()) return std::vector<PlannedValue>{};
            return it->second;
        };
        return s;
    }
};

// Builds a hit of the one model that page() accepts. For hits_with_inputs to keep it, key must
// also be in FakeModel::pages. The score is only stored: the fake search neither orders nor
// filters by it.
inline SearchHit hit(std::string key, std::string name, float score, std::string topic = "credible intervals") {
    SearchHit h;
    h.model_id = "bayesian_statistics";
    h.model_display = "Bayesian Statistics";
    h.key = std::move(key);
    h.name = std::move(name);
    h.topic = std::move(topic);
    h.score = score;
    return h;
}

}  // namespace kalvor::testing
