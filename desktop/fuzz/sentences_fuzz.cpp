// libFuzzer target: any text is a sentence said to one of three capability pages (inputs of every
// kind, figures, a search, readings, a refused answer) with a search that always finds something.
// It gets a plan or a message, never a crash or a hang, and a planned setting of an input on screen
// is always a value that input can hold. Every word position also goes through the number-phrase
// reader and its display text.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/textspan.hpp"
#include "sentences/interpreter.hpp"
#include "sentences/numbers.hpp"
#include "sentences/words.hpp"

namespace {

using kalvor::JsonValue;

const JsonValue& parsed(const char* text) {
    static std::vector<std::unique_ptr<JsonValue>> kept;
    kept.push_back(std::make_unique<JsonValue>(quorin::json_parse(text).value));
    if (!kept.back()->is_object()) std::abort();  // a fixture that does not parse tests nothing
    return *kept.back();
}

// Three screens, picked by the sentence's length so that a corpus entry keeps its meaning: a page
// with a search, readings and an enlarged figure; a page of inputs with units, an integer, a list,
// a choice and a yes-or-no input; a refused answer on a page without figures.
const JsonValue& report(std::size_t size) {
    static const JsonValue* const reports[] = {
        &parsed(R"json({
      "view": "capability", "window": {"theme": "dark"}, "model": {"id": "bayesian_statistics"},
      "capability": {"open": "bayesian_statistics/beta_credible_interval", "name": "Credible interval", "tab": "inputs"},
      "inputs": {"find": {}, "fields": [
        {"symbol": "alpha", "meaning": "Beta alpha", "value": "1", "unit": "", "unit_default": "", "type": "number"},
        {"symbol": "R1", "meaning": "load resistance", "value": "120", "unit": "ohm", "unit_default": "ohm", "type": "number"},
        {"symbol": "kind", "meaning": "interval kind", "value": "equal", "type": "choice", "choices": ["equal", "hdi"]}]},
      "answer": {"state": "solved", "values": [{"symbol": "lower", "meaning": "lower bound", "value": "0.05", "unit": ""}]},
      "figures": {"items": [{"title": "Density"}, {"title": "Intervals"}], "shown": "one at a time", "current": 1},
      "enlarged": {"index": 2}, "about": {}, "reading": {"other_readings": [{"name": "x"}]},
      "search": {"text": "beta", "results": [{"name": "Beta", "open": "bayesian_statistics/beta_hdi"}]},
      "rects": {"figures": {}, "inputs": {}}, "app": {"version": "1.0.0"}, "path": [{"name": "Bayesian Statistics"}]
    })json"),
        &parsed(R"json({
      "view": "capability", "window": {"theme": "light"}, "model": {"id": "bayesian_statistics"},
      "capability": {"open": "bayesian_statistics/decision_criteria_under_uncertainty"},
      "inputs": {"fields": [
        {"symbol": "R1", "meaning": "load resistance", "value": "10", "unit": "kohm", "unit_default": "ohm", "type": "number"},
        {"symbol": "VCC", "meaning": "supply voltage", "value": "1e308", "unit": "V", "type": "number"},
        {"symbol": "m", "meaning": "mass", "value": "2", "unit": "kg", "type": "number"},
        {"symbol": "n", "meaning": "number of trials", "value": "9223372036854775807", "type": "integer"},
        {"symbol": "counts", "meaning": "category counts", "value": "1, 2", "type": "vector"},
        {"symbol": "criterion", "meaning": "maximin or hurwicz", "value": "maximin", "type": "choice",
         "choices": ["maximin", "minimax regret", "hurwicz", ""]},
        {"symbol": "flag", "meaning": "regret table", "value": "true", "type": "boolean"}]},
      "answer": {"state": "answer", "values": [{"symbol": "best", "meaning": "best action", "value": "2", "unit": ""},
                                              {"symbol": "mean", "meaning": "posterior mean", "value": "1", "unit": ""}]},
      "figures": {"items": [{"title": "Prior density"}, {"title": "Prior and posterior density"}], "shown": "all"},
      "explanation": {"text": "Because."}, "rects": {"answer": {}, "figure:1": {}}, "app": {"version": "1.5.0"}
    })json"),
        &parsed(R"json({
      "view": "capability", "model": {"id": "bayesian_statistics"},
      "capability": {"open": "bayesian_statistics/beta_credible_interval"},
      "inputs": {"fields": [{"symbol": "alpha", "meaning": "alpha (> 0)", "value": "-1", "type": "number"}]},
      "answer": {"state": "refused", "message": "alpha must be > 0"},
      "not_read": {"closest": [{"name": "Beta HDI"}, {"name": "Gamma HDI"}]}, "app": {"version": "1.5.0"}
    })json"),
    };
    return *reports[size % 3];
}

const kalvor::SentenceServices& services() {
    static const kalvor::SentenceServices s = [] {
        // The real model's pages and figures, and a search that always finds five close hits.
        kalvor::SentenceServices b = kalvor::builtin_sentence_services();
        b.search_model = [](std::string_view query, std::size_t limit) {
            static const char* const kKeys[] = {"beta_credible_interval", "beta_hdi", "gamma_credible_interval",
                                                "normal_posterior", "jeffreys_interval"};
            std::vector<kalvor::SearchHit> hits;
            for (std::size_t i = 0; i < limit && i < 5; ++i)
                hits.push_back({"bayesian_statistics", "Bayesian Statistics", kKeys[i], std::string(query), "topic",
                                1.0f - 0.1f * static_cast<float>(i)});
            return hits;
        };
        return b;
    }();
    return s;
}

// The input is on screen, and the value is one its kind can hold.
void check_setting(const kalvor::Action::Set& set, std::size_t size) {
    const kalvor::PlannedScreen screen = kalvor::build_planned_screen(report(size));
    const kalvor::PlannedInput* input = nullptr;
    for (const kalvor::PlannedInput& in : screen.inputs)
        if (in.symbol == set.input) input = &in;
    if (!input || (set.value.empty() && input->type != "choice")) std::abort();
    if ((input->type == "number" || input->type == "integer") && !kalvor::is_plain_number(set.value)) std::abort();
    if (input->type == "boolean" && set.value != "true" && set.value != "false") std::abort();
    if (input->type == "choice" &&
        std::find(input->choices.begin(), input->choices.end(), set.value) == input->choices.end())
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const kalvor::Result<kalvor::SentencePlan> plan = kalvor::interpret_sentence(text, report(size), services());
    if (plan) {
        if (plan->actions.empty() && !plan->reply) std::abort();
        bool same_page = true;
        for (const kalvor::Action& action : plan->actions) {
            if (kalvor::action_text(action).empty()) std::abort();
            same_page = same_page && !action.is<kalvor::Action::Open>() && !action.is<kalvor::Action::Choose>() &&
                        !action.is<kalvor::Action::Home>() && !action.is<kalvor::Action::Reset>();
            if (const auto* set = action.get<kalvor::Action::Set>(); set && same_page) check_setting(*set, size);
        }
        (void)quorin::json_write(kalvor::plan_result(*plan, true));
    } else if (plan.error().message.empty()) {
        std::abort();
    }

    if (size > 2000) return 0;
    const std::vector<kalvor::SentenceWord> words = kalvor::sentence_words(quorin::trim_unicode_white_space(text));
    for (std::size_t p = 0; p < words.size(); ++p) {
        const std::optional<kalvor::NumberPhrase> phrase = kalvor::read_number_phrase(words, p);
        if (!phrase) continue;
        if (phrase->words == 0 || p + phrase->words > words.size() || phrase->text.empty()) std::abort();
        const std::string shown = kalvor::number_text(phrase->value);
        if (shown.empty() || shown.size() > 40) std::abort();
        if (std::isfinite(phrase->value) && !kalvor::is_plain_number(shown)) std::abort();
    }
    return 0;
}
